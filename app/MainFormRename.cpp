// The rename run: the shared run renames the listed files; the window shows each row as it is
// done.
#include <QAction>
#include <QCheckBox>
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
#include "naming/run/RenameRun.h"
#include "naming/run/RunJournal.h"
#include "naming/run/RunTagRestore.h"
#include "naming/run/RunUndo.h"
#include "platform/PvUtf8.h"

// The run moves exactly what the column shows: the plan is made once more with the folders
// listed afresh (and the tags of rows added with tag reading off read now), shown, then run.
void TForm1::Button2Click() {
  const int Count = sListView1->topLevelItemCount();
  if (Count == 0) return;
  TBusy Busy(*this);
  if (!Busy) return;
  SetGauge(0, Count - 1);
  TPvRunJournal Journal(TPvRunKind::rkRename);
  size_t Renamed = 0;
  bool Stopped = false;
  for (int I = 0; I < Count && !Stopped; ++I) {
    QTreeWidgetItem* Row = sListView1->topLevelItem(I);
    if (Row->data(lcFile, rrTagState).toInt() != tsUnread) continue;
    ReadRowTags(Row, Row->text(lcFile));
    Breathe();
    Stopped = StopRequested();
  }
  FPlanner->Forget();
  FPlanRowsStale = true;
  TPvRenamePlan Plan = FPlanner->Plan(PlanRows(), PlanSettings());
  FKeepStatus = false;
  ShowPlan(Plan);
  sLabel1->setToolTip(QString());
  Breathe();
  // The stop is asked for between files only: a file of a cycle never stays at its temporary name.
  if (!Stopped && !StopRequested())
    ExecuteRenamePlan(
        Plan,
        [&](size_t ARow, const TPvRenameOutcome& AOutcome) {
          ShowRenamedRow(static_cast<int>(ARow), AOutcome);
          if (AOutcome.Status == TPvRenameStatus::rsRenamed) ++Renamed;
        },
        &Journal, [this] { return StopRequested(); });
  FPlanner->Forget();
  FPlanRowsStale = true;
  FKeepStatus = true;

  if (Stopped || StopRequested()) {
    QString Text = PvTexts::StatusRenameStopped.arg(static_cast<qulonglong>(Renamed));
    if (!Journal.RunId().empty()) Text = PvTexts::StatusUndoNote.arg(Text);
    sLabel1->setText(Text);
    return;
  }
  SetGauge(Count - 1, Count - 1);
  // A missing file only gets its cross, as it always did.
  size_t Failed = 0;
  for (const TPvRenameOutcome& O : Plan)
    Failed += RenameStatusFails(O.Status) && O.Status != TPvRenameStatus::rsMissing ? 1 : 0;
  QString Done = Failed == 0 ? PvTexts::StatusDone
                             : PvTexts::StatusDoneWithFailures.arg(static_cast<qulonglong>(Failed));
  if (!Journal.RunId().empty()) Done = PvTexts::StatusUndoNote.arg(Done);
  sLabel1->setText(Done);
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
  if (OldPath == FEditorFile) SetEditorFile(Row->text(lcFile));
  SetRowState(Row, RenameStatusFails(AOutcome.Status) ? iiCross : iiTick);
  Breathe([&] {
    sLabel1->setText(PvTexts::StatusRenaming.arg(QFileInfo(Row->text(lcFile)).fileName()));
    SetGauge(ARow, sListView1->topLevelItemCount() - 1);
  });
}

void TForm1::Undo1Click() {
  if (Busy()) return;
  const std::vector<TPvJournalRun> Runs = ReadJournal();
  const TPvJournalRun* Newest = RunToUndo(Runs);
  if (Newest == nullptr) {
    FServices.MessageBox(this, QMessageBox::Information, PvTexts::UndoTitle, PvTexts::UndoNothing,
                         QMessageBox::Ok);
    return;
  }
  const QString* Confirm[] = {&PvTexts::UndoConfirm, &PvTexts::UndoConfirmFixEncoding, &PvTexts::UndoConfirmFill};
  static_assert(std::size(Confirm) == static_cast<size_t>(TPvRunKind::rkFill) + 1);
  const QString Question = Confirm[static_cast<size_t>(Newest->Kind)]
                               ->arg(PathFromNative(Newest->Folder()))
                               .arg(static_cast<qulonglong>(Newest->FileCount()));
  if (FServices.MessageBox(this, QMessageBox::Question, PvTexts::UndoTitle, Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  TBusy Busy(*this);
  if (!Busy) return;
  sLabel1->setToolTip(QString());
  size_t Restored = 0, Stayed = 0;
  TPvId3TagRestorer Tags;
  for (const TPvUndoItem& Item : UndoRun(*Newest, false, &Tags)) {
    ShowUndoneFile(Item);
    ++(Item.Stays() ? Stayed : Restored);
  }
  // Restored tags show in the rows as the tags of a conversion do.
  if (!Newest->Tags.empty() && sCheckBox1->isChecked()) ReadAllRowTags();
  if (Stayed == 0) {
    sLabel1->setText(PvTexts::StatusUndone.arg(static_cast<qulonglong>(Restored)));
  } else {
    sLabel1->setText(PvTexts::StatusUndoneWithFailures.arg(static_cast<qulonglong>(Restored))
                         .arg(static_cast<qulonglong>(Restored + Stayed)));
    sLabel1->setToolTip(PvTexts::FailuresHint);
  }
  // The rows' paths changed under the plan.
  FPlanner->Forget();
  FPlanRowsStale = true;
  SchedulePlan();
}

void TForm1::ShowUndoneFile(const TPvUndoItem& AItem) {
  // Undo works on the journal: the list may show the file in any number of rows, or in none.
  const QString Now = PathFromNative(AItem.File);
  const QString Back = PathFromNative(AItem.Target);
  const QString Reason = QString::fromStdU16String(AItem.Reason);
  for (int I = 0; I < sListView1->topLevelItemCount(); ++I) {
    QTreeWidgetItem* Row = sListView1->topLevelItem(I);
    if (Row->text(0) != Now) continue;
    for (int Column = 0; Column < sListView1->columnCount(); ++Column) Row->setToolTip(Column, Reason);
    if (AItem.Stays()) {
      SetRowState(Row, iiCross);
      continue;
    }
    Row->setText(0, Back);
    if (FEditorFile == Now) FEditorFile = Back;
    SetRowState(Row, iiNote);
  }
}
