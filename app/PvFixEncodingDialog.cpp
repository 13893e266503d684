/*
 * Shows one table row per candidate file: a tickable file name, and a combo box of code pages
 * preset to the detected one. The row also shows the confidence and the frame texts before and
 * after. Changing a row's page calls the planner for that file and page, stores the new plan in
 * FRows and refreshes the row through ShowRow. Chosen reads the ticks and current combo selections
 * straight from the table.
 */
#include "app/PvFixEncodingDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indices; tcCount is the number of columns, so a new column goes before it.
enum TColumn { tcFile, tcPage, tcConfidence, tcBefore, tcAfter, tcCount };

// A file's frames in one cell: "TIT2: text; TPE1: text".
QString FramesText(const TPvFixEncodingPlan& APlan, std::u16string TPvFixEncodingFrame::*AText) {
  // AText picks the Before or After text of each frame, so one function fills both columns.
  QStringList Parts;
  for (const TPvFixEncodingFrame& F : APlan.Frames)
    Parts << QString::fromStdString(F.ID) + QStringLiteral(": ") + QString::fromStdU16String(F.*AText);
  return Parts.join(QStringLiteral("; "));
}

}  // namespace

TPvFixEncodingDialog::TPvFixEncodingDialog(std::vector<TPvFixEncodingRow> ARows, TPlanner APlanner,
                                           QWidget* AParent)
    : QDialog(AParent), FRows(std::move(ARows)), FPlanner(std::move(APlanner)) {
  setObjectName(QStringLiteral("FixEncodingDialog"));
  setWindowTitle(QStringLiteral("Исправить кодировку тегов"));
  // Table rows match FRows indices one to one; the page lambdas and Chosen rely on that.
  FTable = new QTableWidget(static_cast<int>(FRows.size()), tcCount, this);
  FTable->setObjectName(QStringLiteral("FixEncodingTable"));
  FTable->setHorizontalHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Кодировка"),
                                     QStringLiteral("Уверенность"), QStringLiteral("Было"),
                                     QStringLiteral("Станет")});
  FTable->horizontalHeader()->setStretchLastSection(true);
  FTable->verticalHeader()->hide();
  for (int R = 0; R < static_cast<int>(FRows.size()); ++R) {
    auto* File = new QTableWidgetItem(FRows[static_cast<size_t>(R)].File);
    File->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    File->setCheckState(Qt::Checked);
    FTable->setItem(R, tcFile, File);
    auto* Page = new QComboBox(FTable);
    Page->setObjectName(QStringLiteral("FixEncodingPage%1").arg(R));
    for (TPvAnsiCodePage P : CPvCodePages)
      Page->addItem(QString::fromLatin1(CodePageName(P).data()), static_cast<int>(P));
    // Dereferences the plan's Page, so every row passed in must carry a detected page.
    Page->setCurrentIndex(Page->findData(static_cast<int>(FRows[static_cast<size_t>(R)].Plan.Page->Page)));
    FTable->setCellWidget(R, tcPage, Page);
    // Connected after the current index is set, so presetting the detected page does not call the
    // planner.
    connect(Page, &QComboBox::currentIndexChanged, this, [this, R] { PageChanged(R); });
    for (int C : {tcConfidence, tcBefore, tcAfter}) {
      auto* Cell = new QTableWidgetItem;
      Cell->setFlags(Qt::ItemIsEnabled);
      FTable->setItem(R, C, Cell);
    }
    ShowRow(R);
  }
  FTable->resizeColumnsToContents();
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Преобразовать"));
  Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("FixEncodingConvert"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FTable);
  Layout->addWidget(Buttons);
  resize(900, 400);
}

void TPvFixEncodingDialog::ShowRow(int ARow) {
  const TPvFixEncodingPlan& Plan = FRows[static_cast<size_t>(ARow)].Plan;
  // Confidence is a fraction rounded to a whole percent: 0.876 gives 88. A plan without a page
  // shows 0 %.
  const int Percent = Plan.Page ? static_cast<int>(Plan.Page->Confidence * 100 + 0.5) : 0;
  FTable->item(ARow, tcConfidence)->setText(QStringLiteral("%1 %").arg(Percent));
  FTable->item(ARow, tcBefore)->setText(FramesText(Plan, &TPvFixEncodingFrame::Before));
  FTable->item(ARow, tcAfter)->setText(FramesText(Plan, &TPvFixEncodingFrame::After));
}

void TPvFixEncodingDialog::PageChanged(int ARow) {
  auto* Page = static_cast<QComboBox*>(FTable->cellWidget(ARow, tcPage));
  TPvFixEncodingRow& Row = FRows[static_cast<size_t>(ARow)];
  // Replaces the whole plan, so the before and after texts follow the newly chosen page.
  Row.Plan = FPlanner(Row.File, static_cast<TPvAnsiCodePage>(Page->currentData().toInt()));
  ShowRow(ARow);
}

std::vector<std::pair<QString, TPvAnsiCodePage>> TPvFixEncodingDialog::Chosen() const {
  std::vector<std::pair<QString, TPvAnsiCodePage>> Result;
  for (int R = 0; R < FTable->rowCount(); ++R) {
    // Unticked rows are left out; the page comes from the combo box, not from the stored plan.
    if (FTable->item(R, tcFile)->checkState() != Qt::Checked) continue;
    const auto* Page = static_cast<QComboBox*>(FTable->cellWidget(R, tcPage));
    Result.emplace_back(FRows[static_cast<size_t>(R)].File, static_cast<TPvAnsiCodePage>(Page->currentData().toInt()));
  }
  return Result;
}
