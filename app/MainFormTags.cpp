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
#include "naming/run/RenameId3Source.h"
#include "platform/PvException.h"

namespace {

// Wraps QString::fromStdU16String so the tag fields below read on one line.
QString Text(const std::u16string& AText) { return QString::fromStdU16String(AText); }

// Only EditorArtistText's EPvException is caught here, so an unreadable artist shows
// PvTexts::UnknownArtist while ReadTagsOf goes on and can still mark the row tsRead.
QString ArtistText(TPvID3v2& ATag) {
  try {
    return Text(EditorArtistText(ATag));
  } catch (const EPvException&) {
    return PvTexts::UnknownArtist;
  }
}

// Works on the tag object it is given, so ReadTagsOf can read through any TPvID3v2 and not only
// the form's PvID3v21.
void OpenTagOn(TPvID3v2& ATag, const QString& AFileName) {
  ATag.SetFileName(NativePath(AFileName));
  ATag.SetActive(true);
}

}  // namespace

// GetArtistText, OpenTag, ReadRowTags and N6Click all dereference PvID3v21, so this must run
// before any of them.
void TForm1::CreateTagComponent() {
  PvID3v21 = std::make_unique<TPvID3v2>(nullptr, PvQtPictureFactory());
  PvID3v21->SetName("PvID3v21");
  PvID3v21->SetProcessPictures(true);
}

QString TForm1::GetArtistText() const { return ArtistText(*PvID3v21); }

void TForm1::OpenTag(const QString& AFileName) { OpenTagOn(*PvID3v21, AFileName); }

// A tag that cannot be read no longer ends the command: the row says why and the others go on.
TForm1::TRowTags TForm1::ReadTagsOf(TPvID3v2& ATag, const QString& FN) {
  TRowTags Tags;
  try {
    OpenTagOn(ATag, FN);
    TPvID3Text& Texts = ATag.Texts();
    Tags.Artist = ArtistText(ATag);
    Tags.Title = Text(Texts.Title());
    Tags.Album = Text(Texts.Album());
    Tags.Year = QString::number(Texts.Year());
    const TPvRenameTags Named = RenameTagsOf(ATag);
    Tags.Track = Text(Named.Track);
    Tags.Disc = Text(Named.Disc);
    Tags.AlbumArtist = Text(Named.AlbumArtist);
    Tags.Genre = Text(Named.Genre);
    Tags.State = tsRead;
  } catch (const EPvException& E) {
    // Fields read before the throw are dropped, so an error row shows empty tag columns rather
    // than half a tag.
    Tags = {};
    Tags.State = tsError;
    // The raw message is kept here; ShowRowTags turns it into the shown text with PvRussianReason.
    Tags.Message = QString::fromUtf8(E.what());
  }
  return Tags;
}

// An unread result leaves the row as it was. An error result blanks the tag columns and stores the
// message but leaves rrYear untouched. rrTagState is written last.
void TForm1::ShowRowTags(QTreeWidgetItem* ARow, const TRowTags& ATags) {
  if (ATags.State == tsUnread) return;
  ARow->setText(lcArtist, ATags.Artist);
  ARow->setText(lcTitle, ATags.Title);
  ARow->setText(lcAlbum, ATags.Album);
  ARow->setData(lcFile, rrTrack, ATags.Track);
  ARow->setData(lcFile, rrDisc, ATags.Disc);
  ARow->setData(lcFile, rrAlbumArtist, ATags.AlbumArtist);
  ARow->setData(lcFile, rrGenre, ATags.Genre);
  if (ATags.State == tsRead) ARow->setData(lcFile, rrYear, ATags.Year);
  else ARow->setData(lcFile, rrTagMessage, PvRussianReason(ATags.Message));
  ARow->setData(lcFile, rrTagState, ATags.State);
}

void TForm1::ReadRowTags(QTreeWidgetItem* ARow, const QString& FN) { ShowRowTags(ARow, ReadTagsOf(*PvID3v21, FN)); }

// The file the tag component read last, which need not be the selected row's.
void TForm1::N6Click() {
  // The failure report names the folder that holds this file, not the file itself.
  const QString FileName = PathFromNative(PvID3v21->FileName());
  FServices.ShowInFolder(FileName,
                         OpenFailureReport(QDir::toNativeSeparators(QFileInfo(FileName).absolutePath())));
}
