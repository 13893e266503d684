#pragma once
// The 10-byte tag header and the optional extended header of ID3v2.3 and ID3v2.4.
#include <cstdint>

#include "id3/PvId3Base.h"
#include "id3/PvId3Enums.h"

// Header version byte -> version: 0 and 1 lower than 2.2, 5 and above higher than 2.4.
TPvID3Version VersionFromMajor(uint8_t AMajorVersion);
// The version byte written for a version (2 below 2.2, 4 above 2.4).
uint8_t MajorFromVersion(TPvID3Version AVersion);

class TPvID3Header : public TPvID3Base {
public:
  explicit TPvID3Header(TPvID3Controller* AController);

  void Read() override;
  // Written twice per tag by the controller: with the old size as a placeholder, then with
  // the final size. The footer bit is never written: no footer bytes are ever written.
  void Write() override;
  void Reset() override;
  void ChangeToVersion(TPvID3Version ANewVersion) override;
  void Assign(const TPvPersistent* ASource) override;

  bool HasTag() const { return FHasTag; }
  uint8_t MajorVersion() const { return FMajorVersion; }
  uint8_t RevisionNumber() const { return FRevisionNumber; }
  // Bytes of the tag after this header: extended header, frames and padding.
  uint32_t Size() const { return FSize; }
  TPvID3HeaderFlags Flags() const { return FFlags; }
  // Refuses to add hfFooterPresent ("Controller does not support footer").
  void SetFlags(TPvID3HeaderFlags AValue);

private:
  friend class TPvID3Controller;  // sets the size when it writes a tag
  void SetSize(uint32_t ASize) { FSize = ASize; }

  TPvID3HeaderFlags FFlags;
  bool FHasTag = false;
  uint8_t FMajorVersion = 0;
  uint8_t FRevisionNumber = 0;
  uint32_t FSize = 0;
};

class TPvID3ExtendedHeader : public TPvID3Base {
public:
  explicit TPvID3ExtendedHeader(TPvID3Controller* AController);

  // Called by the controller only when the tag header has hfExtendedHeader.
  void Read() override;
  // Writes 0 in the 2.3 padding-size field (WritePaddingSize fills in the real value later)
  // and never a CRC: the engine computes none, and one read from the file would be stale
  // after any change, so the CRC flag is dropped on writing.
  void Write() override;
  void Reset() override;
  void ChangeToVersion(TPvID3Version ANewVersion) override;
  void Assign(const TPvPersistent* ASource) override;

  // For the controller once it knows the padding of the tag it writes: puts APadding into the
  // padding-size field of the 2.3 extended header written at offset 10 of the current stream.
  // Without unsynchronisation only; with it the field stays 0 (the bytes are already
  // unsynchronised and a new value could need other bytes).
  void WritePaddingSize(uint32_t APadding);

  // Byte size for the controller's Version (the tag as read).
  uint32_t Size() const;
  // Byte size for a version: 0 for 2.2; "Unknown version" outside 2.2 to 2.4.
  uint32_t SizeFor(TPvID3Version AVersion) const;
  TPvID3HeaderExtendedFlags Flags() const { return FFlags; }
  // Refuses to add hefCRCDataPresent ("Controller does not support CRC").
  void SetFlags(TPvID3HeaderExtendedFlags AValue);
  uint32_t SizeOfPadding() const { return FSizeOfPadding; }
  uint32_t TotalFrameCRC() const { return FTotalFrameCRC; }
  void SetTotalFrameCRC(uint32_t AValue) { FTotalFrameCRC = AValue; }
  const TPvID3Restrictions& Restrictions() const { return FRestrictions; }
  void SetRestrictions(const TPvID3Restrictions& AValue) { FRestrictions = AValue; }

private:
  void Read2_3();
  void Read2_4();

  TPvID3HeaderExtendedFlags FFlags;
  TPvID3Restrictions FRestrictions;
  uint32_t FSizeOfPadding = 0;
  uint32_t FTotalFrameCRC = 0;
};
