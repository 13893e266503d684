// The rename run: the shared run renames the listed files; the window shows each row as it is
// done.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/MainForm.h"
#include "app/PvIcons.h"
#include "app/PvPaths.h"
#include "app/PvSpeedButton.h"
#include "app/PvTexts.h"
#include "naming/RenameRun.h"

namespace {

// Commands stay off while the guard lives, also when the run ends with an error.
class TRunningGuard {
public:
  explicit TRunningGuard(const std::function<void(bool)>& ASetRunning) : FSetRunning(ASetRunning) {
    FSetRunning(true);
  }
  ~TRunningGuard() { FSetRunning(false); }
  TRunningGuard(const TRunningGuard&) = delete;
  TRunningGuard& operator=(const TRunningGuard&) = delete;

private:
  std::function<void(bool)> FSetRunning;
};

}  // namespace

void TForm1::SetRunning(bool ARunning) {
  FRunning = ARunning;
  for (QWidget* Control : std::initializer_list<QWidget*>{Button2, sSpeedButton2, sSpeedButton3,
                                                          sGroupBox1})
    Control->setEnabled(!ARunning);
  for (const char* Name : {"Add1", "Del1", "Del2", "Clear1", "N21", "N35", "N9", "N10", "N17", "ID31"})
    findChild<QAction*>(QString::fromLatin1(Name))->setEnabled(!ARunning);
}

// The run moves exactly what the column shows: the plan is made once more with the folders
// listed afresh (and the tags of rows added with tag reading off read now), shown, then run.
void TForm1::Button2Click() {
  const int Count = sListView1->topLevelItemCount();
  if (Count == 0 || FRunning) return;
  TRunningGuard Running([this](bool ARunning) { SetRunning(ARunning); });
  SetGauge(0, Count - 1);
  for (int I = 0; I < Count; ++I) {
    QTreeWidgetItem* Row = sListView1->topLevelItem(I);
    if (Row->data(lcFile, rrTagState).toInt() != tsUnread) continue;
    ReadRowTags(Row, Row->text(lcFile));
    QCoreApplication::processEvents();
  }
  FPlanner->Forget();
  FPlanRowsStale = true;
  TPvRenamePlan Plan = FPlanner->Plan(PlanRows(), PlanSettings());
  FKeepStatus = false;
  ShowPlan(Plan);
  sLabel1->setToolTip(QString());
  QCoreApplication::processEvents();

  int Done = 0;
  ExecuteRenamePlan(Plan, [&](size_t ARow, const TPvRenameOutcome& AOutcome) {
    ShowRenamedRow(static_cast<int>(ARow), AOutcome);
    SetGauge(Done++, Count - 1);
  });
  FPlanner->Forget();
  FPlanRowsStale = true;

  // A missing file only gets its cross, as it always did.
  size_t Failed = 0;
  for (const TPvRenameOutcome& O : Plan)
    Failed += RenameStatusFails(O.Status) && O.Status != TPvRenameStatus::rsMissing ? 1 : 0;
  sLabel1->setText(Failed == 0 ? PvTexts::StatusDone
                               : PvTexts::StatusDoneWithFailures.arg(static_cast<qulonglong>(Failed)));
  if (Failed > 0) sLabel1->setToolTip(PvTexts::FailuresHint);
  FKeepStatus = true;
  if (CheckBox1->isChecked()) close();
}

void TForm1::ShowRenamedRow(int ARow, const TPvRenameOutcome& AOutcome) {
  QTreeWidgetItem* Row = sListView1->topLevelItem(ARow);
  const QString Reason = QString::fromStdU16String(AOutcome.Reason);
  for (int Column = 0; Column < sListView1->columnCount(); ++Column) Row->setToolTip(Column, Reason);
  if (AOutcome.Status == TPvRenameStatus::rsMissing) {
    SetRowState(Row, iiCross);
    return;
  }
  FRunIndex = ARow + 1;
  const QString OldPath = Row->text(lcFile);
  Row->setText(lcFile, PathFromNative(AOutcome.RowPath()));
  // The editor's file goes on being the one it loaded.
  if (OldPath == FEditorFile) FEditorFile = Row->text(lcFile);
  SetRowState(Row, RenameStatusFails(AOutcome.Status) ? iiCross : iiTick);
  QCoreApplication::processEvents();
  sLabel1->setText(PvTexts::StatusRenaming.arg(QFileInfo(Row->text(lcFile)).fileName()));
}
