// The file list: adding rows in every way, the row-count caption and the commands on a row.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QAction>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/PvIcons.h"
#include "app/PvPaths.h"
#include "app/PvTexts.h"
#include "platform/PvFileSystem.h"

int TForm1::RowState(const QTreeWidgetItem* ARow) { return ARow->data(0, rrState).toInt(); }

void TForm1::SetRowState(QTreeWidgetItem* ARow, int AImageIndex) {
  ARow->setData(0, rrState, AImageIndex);
  ARow->setIcon(0, PvIcon(AImageIndex));
}

void TForm1::SetGauge(int AProgress, int AMaximum) {
  sGauge1->setRange(0, std::max(AMaximum, 1));
  sGauge1->setValue(AProgress);
}

QTreeWidgetItem* TForm1::SelectedRow() const {
  const QList<QTreeWidgetItem*> Selected = sListView1->selectedItems();
  return Selected.isEmpty() ? nullptr : Selected.first();
}

void TForm1::SetFileListCaption() {
  sGroupBox2->setTitle(PvTexts::FileListCaption.arg(sListView1->topLevelItemCount()));
}

void TForm1::AddFile(const QString& FN) {
  auto* Row = new QTreeWidgetItem(QStringList{FN, QString(), QString(), QString(), QString()});
  sListView1->addTopLevelItem(Row);
  if (sCheckBox1->isChecked()) ReadRowTags(Row, FN);
  SetRowState(Row, iiNote);
}

void TForm1::PerformFileOpen(const QString& AFileName) { AddFile(AFileName); }

void TForm1::FormShow() {
  if (FArguments.isEmpty()) return;
  const QString FileName = QFileInfo(FArguments.first()).absoluteFilePath();
  if (PvFileExists(NativePath(FileName))) PerformFileOpen(FileName);
}

void TForm1::WMDropFiles(const QMimeData& AData) {
  if (FRunning) return;
  const QList<QUrl> Urls = AData.urls();
  if (!Urls.isEmpty() && Urls.first().isLocalFile()) AddFile(Urls.first().toLocalFile());
}

void TForm1::sListView1Change() { SetFileListCaption(); }

void TForm1::N21Click() {
  const QStringList Files = FServices.OpenFileNames(this, PvTexts::AudioFilter);
  if (Files.isEmpty()) return;
  const int Maximum = static_cast<int>(Files.size()) - 1;
  SetGauge(0, Maximum);
  int Progress = 0;
  for (int I = 0; I < Files.size(); ++I) {
    AddFile(Files[I]);
    QCoreApplication::processEvents();
    sLabel1->setText(PvTexts::StatusAdding);
    Progress = I;
    SetGauge(Progress, Maximum);
  }
  sLabel1->setText(PvTexts::StatusAdded.arg(Progress + 1));
}

void TForm1::N35Click() {
  const QString Folder = FServices.ExistingDirectory(this);
  if (Folder.isEmpty()) return;
  std::vector<std::string> Found;
  FindAllFiles(NativePath(Folder), PvTexts::AudioMasks.toStdString(), chAddSubFolders->isChecked(), Found);
  for (const std::string& FileName : Found) AddFile(PathFromNative(FileName));
}

void TForm1::Del1Click() {
  QTreeWidgetItem* Row = SelectedRow();
  if (!Row) return;
  const int Index = sListView1->indexOfTopLevelItem(Row);
  delete Row;
  // Removing a row must not select its neighbour on its own: only the row above is selected.
  sListView1->clearSelection();
  if (Index - 1 >= 0 && sListView1->topLevelItemCount() > 0) {
    sListView1->setCurrentItem(sListView1->topLevelItem(Index - 1));
    sListView1->setFocus();
  }
  SetFileListCaption();
}

void TForm1::Clear1Click() {
  sListView1->clear();
  SetFileListCaption();
}

void TForm1::Del2Click() {
  QTreeWidgetItem* Row = SelectedRow();
  if (!Row) return;
  if (FServices.MessageBox(this, QMessageBox::Information, PvTexts::ConfirmTitle,
                           PvTexts::ConfirmDelete, QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  // A file that stays on disk keeps its row; the error tells the user why.
  PvDeleteFile(NativePath(Row->text(0)));
  delete Row;
  SetFileListCaption();
}

void TForm1::play1Click() {
  const QTreeWidgetItem* Row = SelectedRow();
  if (Row && PvFileExists(NativePath(Row->text(0))))
    FServices.OpenUrl(QUrl::fromLocalFile(Row->text(0)));
}

void TForm1::N12Click() {
  if (const QTreeWidgetItem* Row = SelectedRow()) FServices.ShowProperties(this, Row->text(0));
}
