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
#include "naming/RenameId3Source.h"
#include "naming/RenameRun.h"
#include "naming/RunJournal.h"
#include "naming/RunTagRestore.h"
#include "naming/RunUndo.h"
#include "platform/PvUtf8.h"

namespace {

// Thrown from a row's callback when the user stopped the run: the run ends after that row.
struct TRunStopped {};

}  // namespace

void TForm1::Button2Click() {
  const int Count = sListView1->topLevelItemCount();
  if (Count == 0) return;
  TBusy Busy(*this);
  if (!Busy) return;
  SetGauge(0, Count - 1);
  std::vector<std::string> Paths;
  Paths.reserve(static_cast<size_t>(Count));
  for (int I = 0; I < Count; ++I) Paths.push_back(NativePath(sListView1->topLevelItem(I)->text(0)));

  TPvRenameId3Source Tags(*PvID3v21);
  TPvRenameRun Rename(Tags, eTargetFileName->text().toStdU16String(), PatternOptions());
  TPvRunJournal Journal(TPvRunKind::rkRename);
  Rename.SetJournal(&Journal);
  sLabel1->setToolTip(QString());
  // A tag that cannot be read ends the run there: Execute raises its error after the rows
  // above it, and the error box shows it.
  size_t Renamed = 0;
  try {
    Rename.Plan(Paths, [this](size_t, const TPvRenameItem&) {
      Breathe();
      if (StopRequested()) throw TRunStopped();
    });
    Rename.Execute([this, Count, &Renamed](size_t ARow, const TPvRenameItem& AItem) {
      ShowRenamedRow(static_cast<int>(ARow), Count - 1, AItem);
      if (AItem.CountsAsRenamed()) ++Renamed;
      if (StopRequested()) throw TRunStopped();
    });
  } catch (const TRunStopped&) {
    // What moved before the stop is a whole run of its own, to be taken back like any other.
    Journal.End();
    QString Stopped = PvTexts::StatusRenameStopped.arg(static_cast<qulonglong>(Renamed));
    if (!Journal.RunId().empty()) Stopped = PvTexts::StatusUndoNote.arg(Stopped);
    sLabel1->setText(Stopped);
    return;
  }

  SetGauge(Count - 1, Count - 1);
  const size_t Failed = Rename.Count(TPvRenameResult::rrFailed);
  QString Done = Failed == 0 ? PvTexts::StatusDone
                             : PvTexts::StatusDoneWithFailures.arg(static_cast<qulonglong>(Failed));
  if (!Journal.RunId().empty()) Done = PvTexts::StatusUndoNote.arg(Done);
  sLabel1->setText(Done);
  if (Failed > 0) sLabel1->setToolTip(PvTexts::FailuresHint);
  if (CheckBox1->isChecked()) close();
}

void TForm1::ShowRenamedRow(int ARow, int AMaximum, const TPvRenameItem& AItem) {
  QTreeWidgetItem* Row = sListView1->topLevelItem(ARow);
  const bool Missing = AItem.Result == TPvRenameResult::rrMissing;
  const QString Reason = Missing ? PvTexts::FileNotFound : QString::fromStdU16String(AItem.Reason);
  for (int Column = 0; Column < sListView1->columnCount(); ++Column) Row->setToolTip(Column, Reason);
  if (Missing) {
    SetRowState(Row, iiCross);
    return;
  }
  FRunIndex = ARow + 1;
  const QString OldPath = Row->text(0);
  Row->setText(0, PathFromNative(AItem.RowPath()));
  // The editor's file goes on being the one it loaded.
  if (OldPath == FEditorFile) SetEditorFile(Row->text(0));
  SetRowState(Row, AItem.CountsAsRenamed() ? iiTick : iiCross);
  Breathe([&] {
    sLabel1->setText(PvTexts::StatusRenaming.arg(QFileInfo(Row->text(0)).fileName()));
    SetGauge(ARow, AMaximum);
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
