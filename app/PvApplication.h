#pragma once
#include <QApplication>

#include "app/PvErrors.h"

// The application object; its event dispatch is the last stop for an exception that a
// command handler let through.
class TPvApplication : public QApplication {
public:
  TPvApplication(int& argc, char** argv);
  // Without a report of its own, errors go to a plain error box.
  void SetErrorReport(TPvErrorReport AReport) { FReport = std::move(AReport); }
  bool notify(QObject* AReceiver, QEvent* AEvent) override;

private:
  TPvErrorReport FReport;
};
