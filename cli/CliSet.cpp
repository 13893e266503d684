#include "cli/CliSet.h"

#include <exception>

#include "cli/CliInfoFields.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliTag.h"
#include "cli/CliTexts.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3EditorSave.h"
#include "id3/PvId3Frames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3v2.h"
#include "platform/PvFileLock.h"
#include "platform/PvFormat.h"

namespace {

void SetText(TPvID3v2& ATag, const TPvCliTextChange& AChange) {
  const TPvID3FrameID ID = AChange.FrameID;
  const std::u16string& Value = AChange.Value;
  if (Value.empty()) {
    // Dropped now rather than left for the commit: a number frame cannot hold "nothing".
    while (TPvID3Frame* Frame = ATag.Frames().FindFrame(ID)) delete Frame;
    return;
  }
  TPvID3Text& Texts = ATag.Texts();
  switch (FrameClassKind(ID)) {
    case fckNumber:
      Texts.SetNumber(ID, static_cast<uint32_t>(TextToIntDef(Value, 0)));
      break;
    case fckTimestamp:
      Texts.SetDateTime(ID, ParseTimestamp(Value));
      break;
    case fckSimpleList: {
      TPvID3SimpleListFrame& Frame = *TPvID3SimpleListFrame::FindOrCreate(&ATag, ID);
      Frame.List().BeginUpdate();
      Frame.List().Clear();
      Frame.SetText(Value);
      Frame.List().EndUpdate();
      break;
    }
    default:
      Texts.SetText(ID, Value);
      break;
  }
}

// A frame the written version lacks would be left out of the file without a word, so such a
// change fails the file before anything is changed. Years reach 2.4 through the timestamps.
void CheckTextsFitVersion(const TPvID3v2& ATag, const TPvCliSetOptions& ASet) {
  const TPvID3Version Version = ATag.WriteVersion();
  for (const TPvCliTextChange& Change : ASet.Texts) {
    const bool Year = Change.FrameID == fiYear || Change.FrameID == fiOrigYear;
    if (Change.Value.empty() || FrameKeptInVersion(Change.FrameID, Version) || (Year && Version == ive2_4))
      continue;
    throw EPvException(PvFormat(PvCliMsg::FrameNotInVersion,
                                {CliVersionName(Version), FrameIDToText(Change.FrameID, 4)}));
  }
}

// The version first, so that the changes are made in the version that is written.
void ApplyChanges(TPvID3v2& ATag, const TPvCliSetOptions& ASet) {
  if (ASet.Version) ATag.SetVersion(*ASet.Version);
  CheckTextsFitVersion(ATag, ASet);
  for (const TPvCliTextChange& Change : ASet.Texts) SetText(ATag, Change);
  if (ASet.Artist) SaveEditorArtist(ATag, *ASet.Artist);
  if (ASet.Title) ATag.Texts().SetTitle(*ASet.Title);
  if (ASet.Album) ATag.Texts().SetAlbum(*ASet.Album);
  if (ASet.Year) ATag.Texts().SetYear(*ASet.Year);
}

}  // namespace

void RunSet(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  TPvID3v2 Tag(nullptr);
  for (const std::string& File : AOptions.Files) {
    try {
      // Held from the read to the end of the write: another Parvolin process changing the
      // same file waits, then reads what this one wrote.
      const TPvFileLock Lock(File);
      if (AOptions.Set.Erase) {
        Tag.Close();
        Tag.SetFileName(File);
        Tag.Erase();
      } else {
        ActivateAfresh(Tag, File);
        ApplyChanges(Tag, AOptions.Set);
        Tag.Commit();
      }
    } catch (const std::exception& E) {
      AOutput.FileError(File, E.what());
    }
  }
}
