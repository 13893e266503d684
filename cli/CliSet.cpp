#include "cli/CliSet.h"

#include <exception>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliTag.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3EditorSave.h"
#include "id3/PvId3Frames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3v2.h"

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

void ApplyChanges(TPvID3v2& ATag, const TPvCliSetOptions& ASet) {
  for (const TPvCliTextChange& Change : ASet.Texts) SetText(ATag, Change);
  if (ASet.Artist) SaveEditorArtist(ATag, *ASet.Artist);
  if (ASet.Title) ATag.Texts().SetTitle(*ASet.Title);
  if (ASet.Album) ATag.Texts().SetAlbum(*ASet.Album);
  if (ASet.Year) ATag.Texts().SetYear(*ASet.Year);
  if (ASet.Version) ATag.SetVersion(*ASet.Version);
}

}  // namespace

void RunSet(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  TPvID3v2 Tag(nullptr);
  for (const std::string& File : AOptions.Files) {
    try {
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
