/*
 * Keeps one file's ID3v1 tag as five byte-string fields plus genre and track, and converts them to
 * and from the 128-byte layout through the slot table below. Activating reads the tag from the
 * file and deactivating clears the fields, so SetFileName and Erase work by closing and reopening.
 * HasTag caches its answer, which a name change, Commit or Erase marks stale.
 */
#include "id3/PvId3v1.h"

#include <algorithm>
#include <cstring>

#include "id3/PvId3Genres.h"
#include "platform/PvCodePage.h"
#include "platform/PvException.h"

namespace {

const char* const CNotActive = "Not active";

// A field's byte offset and length in the tag; the comment slot 97-126 overlaps the zero marker at
// 125 and the track byte at 126.
struct TPvSlot {
  int Offset;
  int Size;
};
// By TPvID3v1Field.
constexpr TPvSlot CSlots[] = {{3, 30}, {33, 30}, {63, 30}, {93, 4}, {97, 30}};
// Counted in UTF-16 units, before the code page conversion.
constexpr size_t CMaxTextChars = 30;

}  // namespace

std::u16string TPvID3v1::FieldText(TPvID3v1Field AField) const {
  return AnsiToUnicode(FFields[AField]);
}

void TPvID3v1::SetFieldText(TPvID3v1Field AField, std::u16string_view AText) {
  FFields[AField] = UnicodeToAnsi(AText.substr(0, CMaxTextChars));
}

std::u16string TPvID3v1::GenreAsString() const { return GenreIDToText(FGenre, true); }

void TPvID3v1::SetGenreAsString(std::u16string_view AText) {
  const int ID = GenreTextToID(AText);
  // Any ID outside 0-254 becomes NoGenre.
  FGenre = ID >= 0 && ID < NoGenre ? static_cast<uint8_t>(ID) : NoGenre;
}

void TPvID3v1::SetFileName(const std::string& AFileName) {
  if (AFileName == FFileName) return;
  const bool WasActive = FActive;
  // Closing clears the fields, and reopening reads them from the new file.
  Close();
  FFileName = AFileName;
  FNeedUpdateHasTag = true;
  if (WasActive) Open();
}

void TPvID3v1::SetActive(bool AValue) {
  if (AValue == FActive) return;
  FActive = AValue;
  if (AValue)
    ReadTag();
  else
    ClearFields();
}

void TPvID3v1::Refresh() {
  CheckActive();
  ReadTag();
}

bool TPvID3v1::Commit() {
  CheckActive();
  FNeedUpdateHasTag = true;
  return WriteID3v1Tag(FFileName, ToBuffer());
}

void TPvID3v1::Erase() {
  FNeedUpdateHasTag = true;
  const bool WasActive = FActive;
  Close();
  try {
    RemoveID3v1Tag(FFileName);
  } catch (...) {
    if (WasActive) Open();
    throw;
  }
  if (WasActive) Open();
}

bool TPvID3v1::HasTag() {
  if (FNeedUpdateHasTag) {
    FHasTag = FileHasID3v1Tag(FFileName);
    FNeedUpdateHasTag = false;
  }
  return FHasTag;
}

TPvID3v1Buffer TPvID3v1::ToBuffer() const {
  TPvID3v1Buffer Buffer{};
  std::memcpy(Buffer.data(), "TAG", 3);
  for (size_t I = 0; I < FFields.size(); ++I) {
    const std::string& Text = FFields[I];
    std::memcpy(Buffer.data() + CSlots[I].Offset, Text.data(),
                std::min(Text.size(), static_cast<size_t>(CSlots[I].Size)));
  }
  // The buffer starts zeroed, so a comment of 28 bytes or fewer leaves byte 125 at 0 and the track
  // goes into byte 126.
  Buffer[ID3v1GenreAt] = static_cast<char>(FGenre);
  // A comment of 29 or 30 bytes keeps its bytes; the track is then lost.
  if (Buffer[ID3v1CommentEnd] == 0) Buffer[ID3v1TrackAt] = static_cast<char>(FAlbumTrack);
  return Buffer;
}

void TPvID3v1::ReadTag() {
  CheckActive();
  TPvID3v1Buffer Buffer;
  // Sets the cache directly, so a following HasTag does not open the file again.
  FHasTag = ReadID3v1Tag(FFileName, Buffer);
  FNeedUpdateHasTag = false;
  if (FHasTag)
    SetFromBuffer(Buffer);
  else
    ClearFields();
}

void TPvID3v1::SetFromBuffer(const TPvID3v1Buffer& ABuffer) {
  for (size_t I = 0; I < FFields.size(); ++I) {
    const char* Slot = ABuffer.data() + CSlots[I].Offset;
    // strnlen stops at the slot's end, so a full 30-byte field without a terminator is taken
    // whole.
    FFields[I].assign(Slot, strnlen(Slot, static_cast<size_t>(CSlots[I].Size)));
  }
  FGenre = static_cast<uint8_t>(ABuffer[ID3v1GenreAt]);
  FAlbumTrack = ABuffer[ID3v1CommentEnd] == 0 ? static_cast<uint8_t>(ABuffer[ID3v1TrackAt]) : 0;
}

std::string TPvID3v1::TextOf(const TPvID3v1Buffer& ABuffer) {
  TPvID3v1 Tag;
  Tag.SetFromBuffer(ABuffer);
  std::string Result;
  // Every field, the last one included, is followed by a NUL.
  for (const std::string& Field : Tag.FFields) (Result += Field) += '\0';
  return Result;
}

void TPvID3v1::ClearFields() {
  for (std::string& Text : FFields) Text.clear();
  FGenre = NoGenre;
  FAlbumTrack = 0;
}

void TPvID3v1::CheckActive() const {
  if (!FActive) throw EPvException(CNotActive);
}
