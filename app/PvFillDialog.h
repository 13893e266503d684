#pragma once
// "Заполнить теги из имён": a name pattern (typed, or taken from a menu of common ones) and a
// table of the files with the fields each name gives; a name that does not match is marked and
// its file left alone. The table follows the pattern as it is typed.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

#include "naming/run/RunFill.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TPvFillDialog : public QDialog {
  Q_OBJECT

public:
  // AFiles as the rows show them.
  TPvFillDialog(const QStringList& AFiles, const QString& APattern, QWidget* AParent);
  QString Pattern() const;
  // The files whose names match, with their fields.
  std::vector<TPvFillItem> Planned() const;

private:
  void Replan();

  QStringList FFiles;
  std::vector<TPvFillItem> FItems;
  QLineEdit* FPattern;
  QLabel* FSummary;
  QTableWidget* FTable;
  QPushButton* FWrite;
};
