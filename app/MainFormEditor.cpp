// The tag editor: load a row's tag, change the letter case of the edits, fill artist and title
// in from the file name, save.
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "app/MainForm.h"
#include "app/PvFillIn.h"
#include "app/PvPaths.h"
#include "app/PvQtGraphics.h"
#include "app/PvSpeedButton.h"
#include "app/PvTexts.h"
#include "id3/PvId3EditorSave.h"
#include "id3/PvId3Tag.h"
#include "naming/pattern/PvTextTransforms.h"
#include "platform/PvFileSystem.h"

namespace {

// The grey that hints are drawn in; the fill-in's preview shows its texts in it.
const QColor clGrayText(0x6D, 0x6D, 0x6D);

QColor FontColor(const QLineEdit* AEdit) { return AEdit->palette().color(QPalette::Text); }

void SetFontColor(QLineEdit* AEdit, const QColor& AColor) {
  QPalette Palette = AEdit->palette();
  Palette.setColor(QPalette::Text, AColor);
  AEdit->setPalette(Palette);
}

std::u16string EditText(const QLineEdit* AEdit) { return AEdit->text().toStdU16String(); }

}  // namespace

void TForm1::sListView1DblClick() {
  if (FRunning) return;
  QTreeWidgetItem* Row = SelectedRow();
  if (!Row) return;
  const QString FileName = Row->text(0);
  // Whatever happens next, the editor shows no values of another file.
  ClearEditor();
  if (!PvFileExists(NativePath(FileName))) {
    FServices.MessageBox(this, QMessageBox::NoIcon, PvTexts::AppName, PvTexts::FileNotFound,
                         QMessageBox::Ok);
    return;
  }
  OpenTag(FileName);
  Edit1->setText(GetArtistText());
  Edit2->setText(QString::fromStdU16String(PvID3v21->Texts().Title()));
  Edit3->setText(QString::fromStdU16String(PvID3v21->Texts().Album()));
  for (int I = 0; I < 3; ++I) FEditorLoaded[I] = EditorEdits()[I]->text();
  FEditorRow = sListView1->indexOfTopLevelItem(Row);
  SetEditorFile(FileName);
  ShowCover();
}

void TForm1::ShowCover() {
  const TPvID3Pictures& Pictures = PvID3v21->Images().Pictures();
  QImage Cover = PvGraphicImage(Pictures.CoverFront().Graphic());
  for (int I = 0; I < PvID3PictureTypeCount && Cover.isNull(); ++I)
    Cover = PvGraphicImage(Pictures.Picture(static_cast<TPvID3PictureType>(I)).Graphic());
  if (Cover.isNull()) {
    imgCover->clear();
    imgCover->setToolTip(QString());
    return;
  }
  const qreal Scale = devicePixelRatioF();
  QPixmap Shown = QPixmap::fromImage(Cover.scaled(imgCover->size() * Scale, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  Shown.setDevicePixelRatio(Scale);
  imgCover->setPixmap(Shown);
  imgCover->setToolTip(PvTexts::CoverSize.arg(Cover.width()).arg(Cover.height()));
}

std::array<QLineEdit*, 3> TForm1::EditorEdits() const { return {Edit1, Edit2, Edit3}; }

void TForm1::ClearEditor() {
  for (QLineEdit* Edit : EditorEdits()) Edit->clear();
  for (QString& Loaded : FEditorLoaded) Loaded.clear();
  imgCover->clear();
  imgCover->setToolTip(QString());
  SetEditorFile(QString());
}

// The group names the file the editor holds; with none, there is nothing to fill in or save.
void TForm1::SetEditorFile(const QString& AFileName) {
  FEditorFile = AFileName;
  const QString Caption = QStringLiteral("ID3v2");
  if (AFileName.isEmpty()) {
    sGroupBox1->setTitle(Caption);
  } else {
    const QString Name = QFileInfo(AFileName).fileName();
    const int Room = FRightColumn->maximumWidth() - 4 * sGroupBox1->fontMetrics().averageCharWidth() -
                     sGroupBox1->fontMetrics().horizontalAdvance(Caption + QStringLiteral(": "));
    sGroupBox1->setTitle(Caption + QStringLiteral(": ") +
                         sGroupBox1->fontMetrics().elidedText(Name, Qt::ElideMiddle, Room));
  }
  sGroupBox1->setToolTip(QDir::toNativeSeparators(AFileName));
  for (QPushButton* Button : {sBitBtn1, sBitBtn4}) Button->setEnabled(!AFileName.isEmpty());
}

void TForm1::sSpeedButton5MouseMove(QWidget* ASender) {
  if (ASender == sSpeedButton5) FTargetEdit = Edit1;
  if (ASender == sSpeedButton6) FTargetEdit = Edit2;
  if (ASender == sSpeedButton7) FTargetEdit = Edit3;
}

// The selection, or the whole text without one; the edit's undo takes it back.
void TForm1::ApplyCase(std::u16string (*ATransform)(const std::u16string&)) {
  if (!FTargetEdit) return;
  if (!FTargetEdit->hasSelectedText()) FTargetEdit->selectAll();
  FTargetEdit->insert(
      QString::fromStdU16String(ATransform(FTargetEdit->selectedText().toStdU16String())));
}

void TForm1::N22Click() { ApplyCase(CapitalizeWords); }
void TForm1::N19Click() { ApplyCase(PvUpperCase); }
void TForm1::N20Click() { ApplyCase(PvLowerCase); }
void TForm1::T1Click() { ApplyCase(TranslitToLatin); }
void TForm1::D1Click() { ApplyCase(TranslitToCyrillic); }

// The name of the file the editor loaded, so that what is filled in is saved into that file.
void TForm1::sBitBtn1Click() {
  if (FEditorFile.isEmpty()) return;
  const TPvFillIn Fill = FillInFromFileName(QFileInfo(FEditorFile).fileName());
  if (Fill.Artist) Edit1->setText(*Fill.Artist);
  Edit2->setText(Fill.Title);
  for (QLineEdit* Edit : {Edit1, Edit2}) SetFontColor(Edit, Qt::black);
}

// Shows in grey what a click would put into the empty artist and title edits.
void TForm1::sBitBtn1MouseMove() {
  if (FEditorFile.isEmpty()) return;
  const TPvFillIn Fill = FillInFromFileName(QFileInfo(FEditorFile).fileName());
  if (Fill.Artist) Edit1->setPlaceholderText(*Fill.Artist);
  Edit2->setPlaceholderText(Fill.Title);
  for (QLineEdit* Edit : {Edit1, Edit2}) {
    if (!Edit->text().isEmpty()) continue;
    Edit->setText(Edit->placeholderText());
    Edit->setPlaceholderText(QString());
    SetFontColor(Edit, clGrayText);
  }
  for (QLineEdit* Edit : {Edit1, Edit2}) Edit->repaint();
}

void TForm1::sBitBtn1MouseLeave() {
  for (QLineEdit* Edit : {Edit1, Edit2}) {
    Edit->setPlaceholderText(QString());
    if (FontColor(Edit) == clGrayText) Edit->clear();
    SetFontColor(Edit, Qt::black);
  }
  for (QLineEdit* Edit : {Edit1, Edit2}) Edit->repaint();
}

// Writes into the file that was loaded, read again when the component moved on to another one.
// Only the fields the user changed are written: the others keep their frames as they are.
void TForm1::sBitBtn4Click() {
  if (FEditorFile.isEmpty()) return;
  if (!PvFileExists(NativePath(FEditorFile))) {
    FServices.MessageBox(this, QMessageBox::NoIcon, PvTexts::AppName, PvTexts::FileNotFound,
                         QMessageBox::Ok);
    return;
  }
  const std::array<QLineEdit*, 3> Edits = EditorEdits();
  std::array<std::optional<std::u16string>, 3> Changed;
  for (size_t I = 0; I < Edits.size(); ++I)
    if (Edits[I]->text() != FEditorLoaded[I]) Changed[I] = EditText(Edits[I]);
  const QString Name = QFileInfo(FEditorFile).fileName();
  if (std::none_of(Changed.begin(), Changed.end(), [](const auto& AField) { return AField.has_value(); })) {
    sLabel1->setText(PvTexts::StatusNothingToSave.arg(Name));
    return;
  }
  OpenTag(FEditorFile);
  SaveEditorTags(*PvID3v21, Changed[0], Changed[1], Changed[2]);
  PvID3v21->Commit();
  for (size_t I = 0; I < Edits.size(); ++I) FEditorLoaded[I] = Edits[I]->text();
  sLabel1->setToolTip(QString());
  sLabel1->setText(PvTexts::StatusTagsSaved.arg(Name));
  QTreeWidgetItem* Row = sListView1->topLevelItem(FEditorRow);
  if (!Row || Row->text(0) != FEditorFile) return;
  for (int I = 0; I < 3; ++I) Row->setText(I + 1, Edits[static_cast<size_t>(I)]->text());
}
