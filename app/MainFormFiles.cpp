// The file list: adding rows in every way, the row-count caption and the commands on a row.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QAction>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/PvIcons.h"
#include "app/PvPaths.h"
#include "app/PvTexts.h"
#include "id3/PvId3Tag.h"
#include "platform/PvException.h"
#include "platform/PvFileSystem.h"
#include "platform/PvInOrder.h"

namespace {

// Paths named on the command line or dropped: a folder stands for its audio files.
QStringList ExpandFolders(const QStringList& APaths, bool ASubFolders) {
  std::vector<std::string> Paths;
  for (const QString& Path : APaths) Paths.push_back(NativePath(Path));
  QStringList Result;
  for (const std::string& Path : PvExpandFolders(Paths, ASubFolders)) Result << PathFromNative(Path);
  return Result;
}

}  // namespace

int TForm1::RowState(const QTreeWidgetItem* ARow) { return ARow->data(0, rrState).toInt(); }

void TForm1::SetRowState(QTreeWidgetItem* ARow, int AImageIndex) {
  ARow->setData(0, rrState, AImageIndex);
  ARow->setIcon(0, PvIcon(AImageIndex));
}

void TForm1::SetGauge(int AProgress, int AMaximum) {
  sGauge1->setRange(0, std::max(AMaximum, 1));
  sGauge1->setValue(AProgress);
}

// The current row when it is selected (the one the user clicked last), else the first.
QTreeWidgetItem* TForm1::SelectedRow() const {
  QTreeWidgetItem* Current = sListView1->currentItem();
  if (Current && Current->isSelected()) return Current;
  const QList<QTreeWidgetItem*> Selected = SelectedRows();
  return Selected.isEmpty() ? nullptr : Selected.first();
}

// In the order the list shows them.
QList<QTreeWidgetItem*> TForm1::SelectedRows() const {
  QList<QTreeWidgetItem*> Selected;
  for (int I = 0; I < sListView1->topLevelItemCount(); ++I)
    if (QTreeWidgetItem* Row = sListView1->topLevelItem(I); Row->isSelected()) Selected << Row;
  return Selected;
}

void TForm1::SetFileListCaption() {
  sGroupBox2->setTitle(PvTexts::FileListCaption.arg(sListView1->topLevelItemCount()));
}

void TForm1::SortByColumn(int AColumn) {
  if (FRunning) return;
  QHeaderView* Header = sListView1->header();
  const Qt::SortOrder Order = Header->isSortIndicatorShown() && Header->sortIndicatorSection() == AColumn &&
                                      Header->sortIndicatorOrder() == Qt::AscendingOrder
                                  ? Qt::DescendingOrder
                                  : Qt::AscendingOrder;
  sListView1->sortItems(AColumn, Order);
  Header->setSortIndicator(AColumn, Order);
  Header->setSortIndicatorShown(true);
  // The editor's row moved with its file.
  for (int I = 0; I < sListView1->topLevelItemCount(); ++I)
    if (sListView1->topLevelItem(I)->text(0) == FEditorFile) FEditorRow = I;
}

QTreeWidgetItem* TForm1::AddRow(const QString& FN) {
  auto* Row = new QTreeWidgetItem(QStringList{FN, QString(), QString(), QString(), QString()});
  sListView1->addTopLevelItem(Row);
  sListView1->header()->setSortIndicatorShown(false);  // the new row is not in sorted order
  SetRowState(Row, iiNote);
  return Row;
}

void TForm1::AddFile(const QString& FN) {
  QTreeWidgetItem* Row = AddRow(FN);
  if (sCheckBox1->isChecked()) ReadRowTags(Row, FN);
}

void TForm1::PerformFileOpen(const QString& AFileName) { AddFile(AFileName); }

// A file manager's "Open with" passes every file of a selection, the context-menu entry one.
void TForm1::FormShow() {
  QStringList Paths;
  for (const QString& Argument : FArguments)
    if (!Argument.isEmpty()) Paths << QFileInfo(Argument).absoluteFilePath();
  // What is neither a file nor a folder is ignored without a message.
  QStringList Files;
  for (const QString& FileName : ExpandFolders(Paths, chAddSubFolders->isChecked()))
    if (PvFileExists(NativePath(FileName))) Files << FileName;
  if (!Files.isEmpty()) AddFiles(Files);
}

void TForm1::WMDropFiles(const QMimeData& AData) {
  if (FRunning) return;
  QStringList Paths;
  for (const QUrl& Url : AData.urls())
    if (Url.isLocalFile()) Paths << Url.toLocalFile();
  const QStringList Files = ExpandFolders(Paths, chAddSubFolders->isChecked());
  if (!Files.isEmpty()) AddFiles(Files);
}

// While a long command runs, the caption follows at its breaths.
void TForm1::sListView1Change() {
  if (!FRunning) SetFileListCaption();
}

void TForm1::AddFiles(const QStringList& AFiles) {
  TBusy Busy(*this);
  if (!Busy) return;
  sLabel1->setToolTip(QString());
  sLabel1->setText(PvTexts::StatusAdding);
  const int Maximum = static_cast<int>(AFiles.size()) - 1;
  SetGauge(0, Maximum);
  int Added = 0;
  const auto Show = [&] {
    sLabel1->setText(PvTexts::StatusAdding);
    SetGauge(Added - 1, Maximum);
  };
  // The tags are read many files at once, on threads with components of their own; the rows
  // are made here, in the files' order, and the window breathes between them and while a slow
  // file keeps the next row waiting.
  const bool ReadTags = sCheckBox1->isChecked();
  TPvInOrderOptions Options;
  if (!ReadTags) Options.Threads = 1;
  Options.Stop = [this] { return StopRequested(); };
  Options.Waiting = [&] { Breathe(Show); };
  PvReadInOrder(
      static_cast<size_t>(AFiles.size()), [] { return std::make_unique<TPvID3v2>(nullptr); },
      [&](std::unique_ptr<TPvID3v2>& ATag, size_t AIndex) {
        return ReadTags ? ReadTagsOf(*ATag, AFiles[static_cast<qsizetype>(AIndex)]) : TRowTags{};
      },
      [&](size_t AIndex, TRowTags&& ATags) {
        ShowRowTags(AddRow(AFiles[static_cast<qsizetype>(AIndex)]), ATags);
        ++Added;
        Breathe(Show);
      },
      Options);
  // As after a single file: the component is on the file added last.
  if (ReadTags && Added > 0) {
    try {
      OpenTag(AFiles[Added - 1]);
    } catch (const EPvException&) {
      // Its row says why already.
    }
  }
  SetGauge(Added - 1, Maximum);
  sLabel1->setText((Added < AFiles.size() ? PvTexts::StatusAddStopped : PvTexts::StatusAdded).arg(Added));
}

void TForm1::N21Click() {
  if (FRunning) return;
  const QStringList Files = FServices.OpenFileNames(this, PvTexts::AudioFilter);
  if (!Files.isEmpty()) AddFiles(Files);
}

void TForm1::N35Click() {
  if (FRunning) return;
  const QString Folder = FServices.ExistingDirectory(this);
  if (Folder.isEmpty()) return;
  std::vector<std::string> Found;
  FindAllFiles(NativePath(Folder), PvTexts::AudioMasks.toStdString(), chAddSubFolders->isChecked(), Found);
  QStringList Files;
  Files.reserve(static_cast<qsizetype>(Found.size()));
  for (const std::string& FileName : Found) Files << PathFromNative(FileName);
  AddFiles(Files);
}

void TForm1::Del1Click() {
  const QList<QTreeWidgetItem*> Rows = SelectedRows();
  if (Rows.isEmpty()) return;
  const int Index = sListView1->indexOfTopLevelItem(Rows.first());
  qDeleteAll(Rows);
  // Removing a row must not select its neighbour on its own: only the row above is selected.
  sListView1->clearSelection();
  if (Index - 1 >= 0 && sListView1->topLevelItemCount() > 0) {
    sListView1->setCurrentItem(sListView1->topLevelItem(Index - 1));
    sListView1->setFocus();
  }
  SetFileListCaption();
}

// A new list starts with a fresh status line.
void TForm1::Clear1Click() {
  sListView1->clear();
  SetFileListCaption();
  ResetStatus();
}

void TForm1::ResetStatus() {
  sLabel1->setText(PvTexts::StatusInitial);
  sLabel1->setToolTip(QString());
  SetGauge(0, 0);
}

// The question names what goes; a hasty Enter keeps the files.
void TForm1::Del2Click() {
  const QList<QTreeWidgetItem*> Rows = SelectedRows();
  if (Rows.isEmpty()) return;
  if (FServices.MessageBox(this, QMessageBox::Information, PvTexts::ConfirmTitle, DeleteQuestion(Rows),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  // A file that stays on disk keeps its row; the error tells the user why.
  QStringList Failures;
  for (QTreeWidgetItem* Row : Rows) {
    try {
      PvDeleteFile(NativePath(Row->text(0)));
      delete Row;
    } catch (const std::exception& E) {
      Failures << QString::fromUtf8(E.what());
    }
  }
  SetFileListCaption();
  if (!Failures.isEmpty()) ReportError(Failures.join(u'\n'));
}

QString TForm1::DeleteQuestion(const QList<QTreeWidgetItem*>& ARows) {
  if (ARows.size() == 1) return PvTexts::ConfirmDelete.arg(QDir::toNativeSeparators(ARows.first()->text(0)));
  constexpr qsizetype Named = 10;
  QStringList Names;
  for (const QTreeWidgetItem* Row : ARows.first(std::min(Named, ARows.size())))
    Names << QFileInfo(Row->text(0)).fileName();
  if (ARows.size() > Named) Names << PvTexts::ConfirmDeleteMore.arg(ARows.size() - Named);
  return PvTexts::ConfirmDeleteMany.arg(ARows.size()).arg(Names.join(u'\n'));
}

void TForm1::play1Click() {
  const QTreeWidgetItem* Row = SelectedRow();
  if (Row && PvFileExists(NativePath(Row->text(0))))
    FServices.OpenUrl(QUrl::fromLocalFile(Row->text(0)), OpenFailureReport(QFileInfo(Row->text(0)).fileName()));
}

void TForm1::N12Click() {
  if (const QTreeWidgetItem* Row = SelectedRow()) FServices.ShowProperties(this, Row->text(0));
}
