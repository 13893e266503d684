// The rename plan in the list: the column "Новое имя", the marks of rows that will not be renamed
// and the summary in the status line, kept current as the pattern, the modes and the rows change.
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "app/MainForm.h"
#include "app/PvPaths.h"
#include "app/PvTexts.h"

namespace {

// A name a row would keep if its tags were read, so its folder's other rows still see it taken.
bool IsUnread(const QTreeWidgetItem* ARow) {
  return ARow->data(TForm1::lcFile, TForm1::rrTagState).toInt() == TForm1::tsUnread;
}

const QBrush& RefusedBrush() {
  static const QBrush Brush(QColor(0xB0, 0x20, 0x20));
  return Brush;
}

const QBrush& QuietBrush() {
  static const QBrush Brush(QColor(0x6D, 0x6D, 0x6D));
  return Brush;
}

}  // namespace

void TForm1::SchedulePlan() {
  FPlanRowsStale = true;
  FPlanTimer->start();
}

TPvRenameSettings TForm1::PlanSettings() const {
  TPvRenameSettings Settings;
  Settings.Pattern = eTargetFileName->text().toStdU16String();
  Settings.Options = PatternOptions();
  return Settings;
}

// The tag columns are what the file is named from, so a save in the editor shows at once.
const std::vector<TPvRenameRow>& TForm1::PlanRows() {
  if (!FPlanRowsStale) return FPlanRows;
  FPlanRowsStale = false;
  const int Count = sListView1->topLevelItemCount();
  std::vector<TPvRenameRow>& Rows = FPlanRows;
  Rows.assign(static_cast<size_t>(Count), TPvRenameRow());
  for (int I = 0; I < Count; ++I) {
    const QTreeWidgetItem* Item = sListView1->topLevelItem(I);
    TPvRenameRow& Row = Rows[static_cast<size_t>(I)];
    Row.Path = NativePath(Item->text(lcFile));
    Row.Tags.Artist = Item->text(lcArtist).toStdU16String();
    Row.Tags.Title = Item->text(lcTitle).toStdU16String();
    Row.Tags.Album = Item->text(lcAlbum).toStdU16String();
    const QString Year = Item->data(lcFile, rrYear).toString();
    if (!Year.isEmpty()) Row.Tags.Year = Year.toStdU16String();
    Row.Tags.Track = Item->data(lcFile, rrTrack).toString().toStdU16String();
    Row.Tags.Disc = Item->data(lcFile, rrDisc).toString().toStdU16String();
    Row.Tags.AlbumArtist = Item->data(lcFile, rrAlbumArtist).toString().toStdU16String();
    Row.Tags.Genre = Item->data(lcFile, rrGenre).toString().toStdU16String();
    Row.TagError = Item->data(lcFile, rrTagState).toInt() == tsError;
    if (Row.TagError) Row.TagMessage = Item->data(lcFile, rrTagMessage).toString().toStdU16String();
  }
  return FPlanRows;
}

void TForm1::UpdatePlan() {
  FPlanTimer->stop();
  if (FRunning) return;
  ShowPlan(FPlanner->Plan(PlanRows(), PlanSettings()));
}

// Texts are set only where they change: typing replans thousands of rows, most of which keep
// their line.
void TForm1::ShowPlan(const TPvRenamePlan& APlan) {
  size_t Planned = 0, Skipped = 0, Unread = 0;

  for (size_t I = 0; I < APlan.size(); ++I) {
    QTreeWidgetItem* Row = sListView1->topLevelItem(static_cast<int>(I));
    if (!Row) break;
    const TPvRenameOutcome& O = APlan[I];
    // The path below the row's own folder.
    const QString Name = PathFromNative(O.Target.substr(std::min(O.Target.size(), O.Source.rfind('/') + 1)));
    QString Text, Tip;
    const QBrush* Brush = nullptr;
    if (IsUnread(Row) && O.Status == TPvRenameStatus::rsNoTagValues) {
      ++Unread;
      Text = PvTexts::TargetUnread;
      Brush = &QuietBrush();
    } else if (O.Status == TPvRenameStatus::rsPlanned) {
      ++Planned;
      Text = Name;
    } else if (O.Status == TPvRenameStatus::rsUnchanged) {
      Text = PvTexts::TargetUnchanged.arg(Name);
      Brush = &QuietBrush();
    } else {
      ++Skipped;
      Tip = QString::fromStdU16String(O.Reason);
      Text = Name.isEmpty() ? Tip : Name + QStringLiteral(" — ") + Tip;
      Brush = &RefusedBrush();
    }
    if (Row->text(lcTarget) != Text) Row->setText(lcTarget, Text);
    if (Row->toolTip(lcTarget) != Tip) Row->setToolTip(lcTarget, Tip);
    const QBrush Wanted = Brush ? *Brush : QBrush();
    if (Row->foreground(lcTarget) != Wanted) Row->setForeground(lcTarget, Wanted);
  }
  if (APlan.empty() || FKeepStatus) return;
  QString Summary = PvTexts::PlanSummary.arg(static_cast<qulonglong>(Planned)).arg(static_cast<qulonglong>(Skipped));
  if (Unread > 0) Summary += PvTexts::PlanUnread.arg(static_cast<qulonglong>(Unread));
  sLabel1->setText(Summary);
}
