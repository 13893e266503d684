#pragma once
// "Исправить кодировку тегов": the files whose 8-bit text is not plain ASCII, each with its
// detected page, the confidence and its text before and after; the user may pick another page
// per file or untick files before converting.
#include <QDialog>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "id3/PvId3FixEncoding.h"

class QTableWidget;

struct TPvFixEncodingRow {
  QString File;
  TPvFixEncodingPlan Plan;  // its frame objects are not kept
};

class TPvFixEncodingDialog : public QDialog {
  Q_OBJECT

public:
  // The plan of a file read in another page.
  using TPlanner = std::function<TPvFixEncodingPlan(const QString& AFile, TPvAnsiCodePage APage)>;

  TPvFixEncodingDialog(std::vector<TPvFixEncodingRow> ARows, TPlanner APlanner, QWidget* AParent);
  // The ticked files with the page each is to be converted from.
  std::vector<std::pair<QString, TPvAnsiCodePage>> Chosen() const;

private:
  void ShowRow(int ARow);
  void PageChanged(int ARow);

  std::vector<TPvFixEncodingRow> FRows;
  TPlanner FPlanner;
  QTableWidget* FTable;
};
