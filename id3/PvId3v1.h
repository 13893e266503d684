#pragma once
// TPvID3v1: the ID3v1 tag of one file as fields. The file is opened only while the tag is
// read, written or removed; the fields are what was read last (or set since).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "id3/PvId3v1Tag.h"

// The tag's byte-string fields, in the tag's order.
enum TPvID3v1Field : uint8_t { v1fSongName, v1fArtist, v1fAlbum, v1fYear, v1fComment };

class TPvID3v1 {
public:
  static constexpr uint8_t NoGenre = 255;

  // The fields as stored: byte strings in the 8-bit code page, not checked when set.
  const std::string& SongName() const { return FFields[v1fSongName]; }
  void SetSongName(std::string AValue) { FFields[v1fSongName] = std::move(AValue); }
  const std::string& Artist() const { return FFields[v1fArtist]; }
  void SetArtist(std::string AValue) { FFields[v1fArtist] = std::move(AValue); }
  const std::string& Album() const { return FFields[v1fAlbum]; }
  void SetAlbum(std::string AValue) { FFields[v1fAlbum] = std::move(AValue); }
  const std::string& Year() const { return FFields[v1fYear]; }
  void SetYear(std::string AValue) { FFields[v1fYear] = std::move(AValue); }
  const std::string& Comment() const { return FFields[v1fComment]; }
  void SetComment(std::string AValue) { FFields[v1fComment] = std::move(AValue); }
  uint8_t Genre() const { return FGenre; }
  void SetGenre(uint8_t AValue) { FGenre = AValue; }
  uint8_t AlbumTrack() const { return FAlbumTrack; }
  void SetAlbumTrack(uint8_t AValue) { FAlbumTrack = AValue; }

  const std::string& Field(TPvID3v1Field AField) const { return FFields[AField]; }
  void SetField(TPvID3v1Field AField, std::string AValue) { FFields[AField] = std::move(AValue); }
  // A field as text through the 8-bit code page; setting keeps the first 30 characters.
  // These serve the copies to and from an ID3v2 tag.
  std::u16string FieldText(TPvID3v1Field AField) const;
  void SetFieldText(TPvID3v1Field AField, std::u16string_view AText);

  // The genre's name with the Winamp extension, empty for no genre; an unknown or empty
  // name sets no genre (255).
  std::u16string GenreAsString() const;
  void SetGenreAsString(std::u16string_view AText);

  // A path in the file system's own encoding.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& AFileName);
  bool Active() const { return FActive; }
  void SetActive(bool AValue);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  // Both raise EPvException "Not active" on an inactive component.
  void Refresh();
  // Writes the fields into the file; true when the 128 bytes were written.
  bool Commit();
  // Removes the tag from the file; an active component reads the file again afterwards,
  // also when the removal failed (the error then propagates).
  void Erase();
  // Whether the file ends in a tag; asks the file again after a name change, Commit or Erase.
  bool HasTag();

  // The fields laid out as a tag: texts cut to their slots, the track only where the
  // comment leaves offset 125 zero.
  TPvID3v1Buffer ToBuffer() const;
  // The fields from a tag's 128 bytes (that start with "TAG"), as reading the file sets them;
  // for callers that have the bytes already. The file is not touched.
  void SetFromBuffer(const TPvID3v1Buffer& ABuffer);
  // The text fields of a tag as stored, joined by NUL bytes: what code page detection reads
  // beside the ID3v2 frames.
  static std::string TextOf(const TPvID3v1Buffer& ABuffer);

private:
  void ReadTag();
  void ClearFields();
  void CheckActive() const;

  std::array<std::string, 5> FFields;
  uint8_t FGenre = NoGenre;
  std::string FFileName;
  bool FActive = false;
  uint8_t FAlbumTrack = 0;
  bool FHasTag = false;
  bool FNeedUpdateHasTag = true;
};
