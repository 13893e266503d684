// The copies between the ID3v2 tag a controller holds and the ID3v1 tag of its file.
#include <string>

#include "id3/PvId3Accessors.h"
#include "id3/PvId3ContentFrames.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Genres.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3TextFrames.h"
#include "id3/PvId3v1.h"
#include "platform/PvFormat.h"

namespace {

std::u16string Digits(int AValue) {
  const std::string Text = std::to_string(AValue);
  return {Text.begin(), Text.end()};
}

// A text frame's text; a list frame's entries replace its list, as its SetText splits them.
void SetFrameText(TPvID3CustomTextFrame& AFrame, const std::u16string& AText) {
  auto* ListFrame = dynamic_cast<TPvID3SimpleListFrame*>(&AFrame);
  if (ListFrame == nullptr) return AFrame.SetText(AText);
  TPvID3StringList& List = ListFrame->List();
  List.BeginUpdate();
  List.Clear();
  ListFrame->SetText(AText);
  List.EndUpdate();
}

// The frame of AFrameID to copy into: none when one exists and is not to be overwritten.
template <class TFrame>
TFrame* Target(TPvID3Controller& AController, TPvID3FrameID AFrameID, bool ADoOverwrite) {
  if (AController.HasFrame(AFrameID) && !ADoOverwrite) return nullptr;
  return TFrame::FindOrCreate(&AController, AFrameID);
}

template <class TFrame>
void CopyText(TPvID3Controller& AController, TPvID3FrameID AFrameID, const std::u16string& AText, bool ADoOverwrite) {
  if (TFrame* Frame = Target<TFrame>(AController, AFrameID, ADoOverwrite)) SetFrameText(*Frame, AText);
}

// Years an ID3v1 tag can carry: 4 digits, and 0 is none.
bool IsYear(int AYear) { return AYear > 0 && AYear <= 9999; }

// The genre of a content type entry: a reference "(17)" or "17" as ID3v2 writes it, else
// the name that begins the entry.
int GenreOfEntry(std::u16string_view AEntry) {
  std::u16string_view Number = AEntry;
  if (Number.starts_with(u'(')) Number = Number.substr(1, Number.find(u')') - 1);
  const int32_t ID = TextToIntDef(Number, -1);
  if (!Number.empty() && Number.front() >= u'0' && Number.front() <= u'9' && ID >= 0 && ID <= GenreIDBound(true))
    return ID;
  return LongGenreTextToID(AEntry, true);
}

// The genre of a content type frame: that of its first entry.
int GenreOfFrame(const TPvID3CustomTextFrame& AFrame) {
  const auto* ListFrame = dynamic_cast<const TPvID3SimpleListFrame*>(&AFrame);
  if (ListFrame != nullptr && ListFrame->List().Count() > 0) return GenreOfEntry(ListFrame->List().Strings(0));
  return GenreOfEntry(AFrame.Text());
}

// The year of a year or recording time frame; 0 for none.
int YearOfFrame(const TPvID3Frame& AFrame) {
  if (const auto* Number = dynamic_cast<const TPvID3NumberFrame*>(&AFrame)) return Number->Value();
  const auto* Stamp = dynamic_cast<const TPvID3TimestampFrame*>(&AFrame);
  return Stamp != nullptr ? TimestampYear(Stamp->Value()) : 0;
}

// The number before "/" of a track text; 0 unless it is one from 0 to 255.
uint8_t TrackOf(std::u16string_view AText) {
  const int32_t Track = TextToIntDef(AText.substr(0, AText.find(u'/')), 0);
  return Track >= 0 && Track <= 255 ? static_cast<uint8_t>(Track) : 0;
}

}  // namespace

bool TPvID3Controller::CopyFromID3v1(bool ADoOverwrite) {
  if (!Active()) Error(this, PvID3Msg::ControllerNotActive);
  TPvID3v1 ID3v1;
  ID3v1.SetFileName(FileName());
  ID3v1.Open();
  if (!ID3v1.HasTag()) return false;
  CopyFromID3v1Ctrl(&ID3v1, ADoOverwrite);
  return true;
}

bool TPvID3Controller::CopyToID3v1(bool ADoOverwrite) {
  if (!Active()) Error(this, PvID3Msg::ControllerNotActive);
  TPvID3v1 ID3v1;
  ID3v1.SetFileName(FileName());
  ID3v1.Open();
  CopyToID3v1Ctrl(&ID3v1, ADoOverwrite);
  return ID3v1.Commit();
}

// The ID3v1 fields are read and written in this file's code page, like its 8-bit frames.
void TPvID3Controller::CopyFromID3v1Ctrl(const TPvID3v1* AID3v1, bool ADoOverwrite) {
  if (AID3v1 == nullptr) return;
  const TPvCodePageScope Page(TextCodePage());
  CopyText<TPvID3TextFrame>(*this, fiTitle, AID3v1->FieldText(v1fSongName), ADoOverwrite);
  CopyText<TPvID3SimpleListFrame>(*this, fiLeadArtist, AID3v1->FieldText(v1fArtist), ADoOverwrite);
  CopyText<TPvID3TextFrame>(*this, fiAlbum, AID3v1->FieldText(v1fAlbum), ADoOverwrite);
  if (const int Year = TextToIntDef(AID3v1->FieldText(v1fYear), 0); IsYear(Year)) {
    // By the version the tag is written in: a 2.4 tag would leave a year frame out.
    if (WriteVersion() != ive2_4) {
      if (auto* Frame = Target<TPvID3NumberFrame>(*this, fiYear, ADoOverwrite)) Frame->SetValue(Year);
    } else if (auto* Frame = Target<TPvID3TimestampFrame>(*this, fiRecordingTime, ADoOverwrite)) {
      TPvDateTime Date = 0;
      TryEncodeDate(Year, 1, 1, Date);
      Frame->SetValue(Date);
    }
  }
  if (auto* Frame = Target<TPvID3ContentFrame>(*this, fiComment, ADoOverwrite))
    Frame->SetText(AID3v1->FieldText(v1fComment));
  const uint8_t Genre = AID3v1->Genre();
  CopyText<TPvID3SimpleListFrame>(*this, fiContentType,
                                  Genre == TPvID3v1::NoGenre ? std::u16string() : u"(" + Digits(Genre) + u")",
                                  ADoOverwrite);
  if (AID3v1->AlbumTrack() != 0)
    CopyText<TPvID3TextFrame>(*this, fiTrackNum, Digits(AID3v1->AlbumTrack()), ADoOverwrite);
}

void TPvID3Controller::CopyToID3v1Ctrl(TPvID3v1* AID3v1, bool ADoOverwrite) {
  if (AID3v1 == nullptr) return;
  const TPvCodePageScope Page(TextCodePage());
  const auto Fill = [&](TPvID3v1Field AField, const std::u16string& AText) {
    if (ADoOverwrite || AID3v1->Field(AField).empty()) AID3v1->SetFieldText(AField, AText);
  };
  bool CommentSeen = false, YearCopied = false;
  for (int I = 0; I < FrameCount(); ++I) {
    const TPvID3Frame* Frame = Frames().Frames(I);
    const auto* TextFrame = dynamic_cast<const TPvID3CustomTextFrame*>(Frame);
    const auto FillText = [&](TPvID3v1Field AField) {
      if (TextFrame != nullptr) Fill(AField, TextFrame->Text());
    };
    switch (Frame->FrameID()) {
      case fiTitle: FillText(v1fSongName); break;
      case fiLeadArtist: FillText(v1fArtist); break;
      case fiAlbum: FillText(v1fAlbum); break;
      case fiComment:
        if (const auto* Comment = dynamic_cast<const TPvID3ContentFrame*>(Frame); Comment != nullptr && !CommentSeen) {
          Fill(v1fComment, Comment->Text());
          CommentSeen = true;
        }
        break;
      case fiContentType:
        if (TextFrame != nullptr && (ADoOverwrite || AID3v1->Genre() == TPvID3v1::NoGenre))
          AID3v1->SetGenre(static_cast<uint8_t>(GenreOfFrame(*TextFrame)));
        break;
      case fiRecordingTime:
      case fiYear:
        if (const int Year = YearOfFrame(*Frame); !YearCopied && IsYear(Year)) {
          if (ADoOverwrite || AID3v1->Year().empty()) AID3v1->SetYear(PvFormat("%.4d", {Year}));
          YearCopied = true;
        }
        break;
      case fiTrackNum:
        if (TextFrame != nullptr && (ADoOverwrite || AID3v1->AlbumTrack() == 0))
          AID3v1->SetAlbumTrack(TrackOf(TextFrame->Text()));
        break;
      default:
        break;
    }
  }
}
