// Tags from file names over the selected rows (all without a selection): the dialog shows what
// each name gives, the shared fill run writes it, journalled, and the rows read their tags again.
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTreeWidget>
#include <set>
#include <string>

#include "app/MainForm.h"
#include "app/PvFillDialog.h"
#include "app/PvMessages.h"
#include "app/PvPaths.h"
#include "app/PvSettings.h"
#include "app/PvTexts.h"
#include "id3/PvId3v2.h"
#include "naming/run/RunFill.h"
#include "naming/run/RunJournal.h"
#include "platform/PvFileSystem.h"

void TForm1::FillFromNames1Click() {
  if (Busy()) return;
  QList<QTreeWidgetItem*> Rows = sListView1->selectedItems();
  if (Rows.isEmpty())
    for (int I = 0; I < sListView1->topLevelItemCount(); ++I) Rows << sListView1->topLevelItem(I);
  QStringList Files;
  for (QTreeWidgetItem* Row : Rows)
    if (PvFileExists(NativePath(Row->text(lcFile)))) Files << Row->text(lcFile);
  if (Files.isEmpty()) return;
  const QString Stored = PvSettingsFile().value(PvSettingsKey::FillPattern).toString();
  TPvFillDialog Dialog(Files, Stored.isEmpty() ? QStringLiteral("%track%. %artist% - %title%") : Stored, this);
  if (Dialog.exec() != QDialog::Accepted) return;
  PvSettingsFile().setValue(PvSettingsKey::FillPattern, Dialog.Pattern());
  const QString Failure = RunFill(Dialog.Planned());
  // Told once the window takes commands again.
  if (!Failure.isEmpty()) ReportError(Failure);
}

QString TForm1::RunFill(std::vector<TPvFillItem> AItems) {
  TBusy Busy(*this);
  if (!Busy) return {};
  sLabel1->setToolTip(QString());
  SetGauge(0, static_cast<int>(AItems.size()));
  TPvRunJournal Journal(TPvRunKind::rkFill);
  std::set<std::string> Filled;
  QString Failure;
  ExecuteFill(
      AItems, *PvID3v21, &Journal,
      [&](size_t AItem, const TPvFillItem& AOutcome) {
        if (AOutcome.Status == TPvFillStatus::fsFilled) Filled.insert(AOutcome.File);
        else if (Failure.isEmpty())
          Failure = PvFileFailure(PathFromNative(AOutcome.File), QString::fromUtf8(AOutcome.Error));
        Breathe([&] {
          sLabel1->setText(PvTexts::StatusFillingTags.arg(PathFromNative(AOutcome.File).section(u'/', -1)));
          SetGauge(static_cast<int>(AItem) + 1, static_cast<int>(AItems.size()));
        });
      },
      [this] { return StopRequested(); });
  // A file that failed may leave its unwritten changes in the component: read afresh from here on.
  PvID3v21->SetActive(false);
  // The rows show what the files now hold, and the plan follows.
  for (int I = 0; I < sListView1->topLevelItemCount(); ++I) {
    QTreeWidgetItem* Row = sListView1->topLevelItem(I);
    if (Filled.count(NativePath(Row->text(lcFile))) != 0) ReadRowTags(Row, Row->text(lcFile));
  }
  FPlanner->Forget();
  FPlanRowsStale = true;
  SchedulePlan();
  QString Done = (StopRequested() ? PvTexts::StatusFillStopped : PvTexts::StatusTagsFilled)
                     .arg(static_cast<qulonglong>(Filled.size()));
  if (!Journal.RunId().empty()) Done = PvTexts::StatusUndoNote.arg(Done);
  FKeepStatus = true;
  sLabel1->setText(Done);
  SetGauge(static_cast<int>(AItems.size()), static_cast<int>(AItems.size()));
  return Failure;
}
