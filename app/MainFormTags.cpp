// The tag component and the tag columns of the file list.
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include "app/MainForm.h"
#include "app/PvMessages.h"
#include "app/PvPaths.h"
#include "app/PvQtGraphics.h"
#include "app/PvTexts.h"
#include "id3/PvId3EditorSave.h"
#include "id3/PvId3Tag.h"
#include "naming/RenameId3Source.h"
#include "platform/PvException.h"

namespace {

QString Text(const std::u16string& AText) { return QString::fromStdU16String(AText); }

}  // namespace

void TForm1::CreateTagComponent() {
  PvID3v21 = std::make_unique<TPvID3v2>(nullptr, PvQtPictureFactory());
  PvID3v21->SetName("PvID3v21");
  PvID3v21->SetProcessPictures(true);
}

QString TForm1::GetArtistText() const {
  try {
    return Text(EditorArtistText(*PvID3v21));
  } catch (const EPvException&) {
    return PvTexts::UnknownArtist;
  }
}

void TForm1::OpenTag(const QString& AFileName) {
  PvID3v21->SetFileName(NativePath(AFileName));
  PvID3v21->SetActive(true);
}

// A tag that cannot be read no longer ends the command: the row says why and the others go on.
void TForm1::ReadRowTags(QTreeWidgetItem* ARow, const QString& FN) {
  try {
    OpenTag(FN);
    TPvID3Text& Texts = PvID3v21->Texts();
    ARow->setText(lcArtist, GetArtistText());
    ARow->setText(lcTitle, Text(Texts.Title()));
    ARow->setText(lcAlbum, Text(Texts.Album()));
    ARow->setData(lcFile, rrYear, QString::number(Texts.Year()));
    const TPvRenameTags Tags = RenameTagsOf(*PvID3v21);
    ARow->setData(lcFile, rrTrack, Text(Tags.Track));
    ARow->setData(lcFile, rrDisc, Text(Tags.Disc));
    ARow->setData(lcFile, rrAlbumArtist, Text(Tags.AlbumArtist));
    ARow->setData(lcFile, rrGenre, Text(Tags.Genre));
    ARow->setData(lcFile, rrTagState, tsRead);
  } catch (const EPvException& E) {
    for (const int Column : {lcArtist, lcTitle, lcAlbum}) ARow->setText(Column, QString());
    ARow->setData(lcFile, rrTagState, tsError);
    ARow->setData(lcFile, rrTagMessage, PvRussianReason(QString::fromUtf8(E.what())));
  }
}

// The file the tag component read last, which need not be the selected row's.
void TForm1::N6Click() {
  const QString FileName = PathFromNative(PvID3v21->FileName());
  FServices.ShowInFolder(FileName,
                         OpenFailureReport(QDir::toNativeSeparators(QFileInfo(FileName).absolutePath())));
}
