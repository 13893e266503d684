/*
 * Makes the application's event dispatch catch exceptions: notify runs inside PvGuard and hands
 * each message to the report set by SetErrorReport, or else shows a critical message box.
 */
#include "app/PvApplication.h"

#include <QMessageBox>

TPvApplication::TPvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TPvApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  bool Result = false;
  PvGuard([&] { Result = QApplication::notify(AReceiver, AEvent); },
          [this](const QString& AMessage) {
            if (FReport)
              FReport(AMessage);
            else
              QMessageBox::critical(nullptr, applicationName(), AMessage);
          });
  return Result;
}
