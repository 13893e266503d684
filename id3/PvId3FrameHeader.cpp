// The frame header in the 2.2, 2.3 and 2.4 layouts: the size, the flag bytes and the additions
// the flags announce after them.
#include <algorithm>
#include <iterator>
#include <limits>
#include <span>

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Frame.h"
#include "id3/PvId3Stream.h"

namespace {

// Header flag bits: {flag, bit in the 2.3 layout, bit in the 2.4 layout}; status byte first.
struct TFlagBit {
  TPvID3FrameHeaderFlag Flag;
  bool InFormatByte;
  uint8_t Bit2_3;
  uint8_t Bit2_4;
};
constexpr TFlagBit FlagBits[] = {
    {fhfOnTagAlterDiscardFrame, false, 0x80, 0x40},
    {fhfOnFileAlterDiscardFrame, false, 0x40, 0x20},
    {fhfReadOnly, false, 0x20, 0x10},
    {fhfIsCompressed, true, 0x80, 0x08},
    {fhfIsEncrypted, true, 0x40, 0x04},
    {fhfContainsGroupInformation, true, 0x20, 0x40},
    {fhfUnsynchronisationApplied, true, 0x00, 0x02},
    {fhfDataLengthIndicator, true, 0x00, 0x01},
};

// The additions after a 2.3 or 2.4 frame header, in stored order, each with the flag that
// announces it. They are described once here; reading, writing and their size all walk this.
enum TAdditionField : uint8_t { afDecompressedSize, afEncryptionID, afGroupID, afDataLength };
struct TAddition {
  TPvID3FrameHeaderFlag Flag;
  TAdditionField Field;
};
constexpr TAddition Additions2_3[] = {
    {fhfIsCompressed, afDecompressedSize}, {fhfIsEncrypted, afEncryptionID}, {fhfContainsGroupInformation, afGroupID}};
constexpr TAddition Additions2_4[] = {
    {fhfContainsGroupInformation, afGroupID}, {fhfIsEncrypted, afEncryptionID}, {fhfDataLengthIndicator, afDataLength}};
static_assert(std::size(Additions2_3) == std::size(Additions2_4));

// The values the additions carry.
struct TAdditionValues {
  uint32_t DecompressedSize = 0;
  uint8_t EncryptionID = 0;
  uint8_t GroupID = 0;
  uint32_t DataLength = 0;
};

// Reads, writes or only counts the additions AFlags announce; the answer is their size.
enum TAdditionsMode : uint8_t { amRead, amWrite, amSize };
int32_t VisitAdditions(TPvID3Version AVersion, TPvID3FrameHeaderFlags AFlags, TAdditionValues& AValues,
                       TAdditionsMode AMode, TPvID3Stream* AStream = nullptr) {
  int32_t Size = 0;
  const auto Byte = [&](uint8_t& AValue) {
    if (AMode == amRead) AStream->ReadByte(AValue);
    if (AMode == amWrite) AStream->WriteByte(AValue);
    Size += 1;
  };
  const auto Number = [&](uint32_t& AValue, bool ASyncSafe) {
    if (AMode == amRead) ASyncSafe ? AStream->ReadSyncSafeInteger(AValue) : AStream->ReadFixedNumber(AValue);
    if (AMode == amWrite) ASyncSafe ? AStream->WriteSyncSafeInteger(AValue) : AStream->WriteFixedNumber(AValue);
    Size += 4;
  };
  for (const TAddition& A : AVersion == ive2_3 ? std::span(Additions2_3) : std::span(Additions2_4)) {
    if (!AFlags.Contains(A.Flag)) continue;
    switch (A.Field) {
      case afDecompressedSize: Number(AValues.DecompressedSize, false); break;
      case afEncryptionID: Byte(AValues.EncryptionID); break;
      case afGroupID: Byte(AValues.GroupID); break;
      case afDataLength: Number(AValues.DataLength, true); break;
    }
  }
  return Size;
}

int32_t AdditionsSize(TPvID3Version AVersion, TPvID3FrameHeaderFlags AFlags) {
  TAdditionValues None;
  return VisitAdditions(AVersion, AFlags, None, amSize);
}

}  // namespace

void TPvID3Frame::ReadHeader(TPvID3Version AVersion, bool APlainSize) {
  TPvID3Stream& S = CurrentStream();
  FFlags = {};
  uint32_t SizeField = 0;
  if (AVersion == ive2_2) {
    S.ReadFixedNumber3(SizeField);
  } else {
    if (AVersion == ive2_3 || APlainSize)
      S.ReadFixedNumber(SizeField);
    else
      S.ReadSyncSafeInteger(SizeField);
    uint8_t Status = 0, Format = 0;
    S.ReadByte(Status);
    S.ReadByte(Format);
    for (const TFlagBit& F : FlagBits) {
      const uint8_t Bit = AVersion == ive2_3 ? F.Bit2_3 : F.Bit2_4;
      if (Bit != 0 && ((F.InFormatByte ? Format : Status) & Bit)) FFlags.Include(F.Flag);
    }
  }
  const int64_t Announced = AdditionsSize(AVersion, FFlags);
  if (Announced > 0) {
    // The additions are read inside the frame; a size that cannot hold them leaves no body,
    // and the next frame still starts where the size field says.
    const auto Window = static_cast<int32_t>(std::min<uint64_t>(SizeField, std::numeric_limits<int32_t>::max()));
    TPvID3FrameWindow W(S, Window, TPvID3FrameWindow::fwRead);
    TAdditionValues Values{FDecompressedSize, FEncryptionID, FGroupID, FDataLengthIndicator};
    VisitAdditions(AVersion, FFlags, Values, amRead, &S);
    FDecompressedSize = Values.DecompressedSize;
    FEncryptionID = Values.EncryptionID;
    FGroupID = Values.GroupID;
    FDataLengthIndicator = Values.DataLength;
    if (SizeField < Announced) {
      W.Close();
      FFrameSize = 0;
      return;
    }
    S.CancelFrame();
  }
  FFrameSize = static_cast<int32_t>(std::min<int64_t>(int64_t{SizeField} - Announced, std::numeric_limits<int32_t>::max()));
}

void TPvID3Frame::WriteHeader(TPvID3Version AVersion, TPvID3FrameHeaderFlags AFlags, int32_t ABodySize) {
  TPvID3Stream& S = CurrentStream();
  if (AVersion == ive2_2) {
    if (ABodySize > 0xFFFFFF) RaiseNamed(this, PvID3Msg::FrameSizeTooBig);
    S.WriteFixedNumber3(static_cast<uint32_t>(ABodySize));
    return;
  }
  if (!FHasStoredBody) AFlags -= OpaqueFlags;
  TAdditionValues Values{FDecompressedSize, FEncryptionID, FGroupID, FDataLengthIndicator};
  // A compressed body carries its decompressed size: in 2.3 after the flags, in 2.4 as the
  // data length indicator.
  if (AFlags.Contains(fhfIsCompressed)) {
    if (AVersion == ive2_4 && !AFlags.Contains(fhfDataLengthIndicator)) {
      AFlags.Include(fhfDataLengthIndicator);
      Values.DataLength = FDecompressedSize;
    }
    if (AVersion == ive2_3 && Values.DecompressedSize == 0) Values.DecompressedSize = FDataLengthIndicator;
  }
  const uint32_t SizeField = static_cast<uint32_t>(ABodySize) + AdditionsSize(AVersion, AFlags);
  uint8_t Status = 0, Format = 0;
  for (const TFlagBit& F : FlagBits) {
    const uint8_t Bit = AVersion == ive2_3 ? F.Bit2_3 : F.Bit2_4;
    if (AFlags.Contains(F.Flag)) (F.InFormatByte ? Format : Status) |= Bit;
  }
  if (AVersion == ive2_3)
    S.WriteFixedNumber(SizeField);
  else
    S.WriteSyncSafeInteger(SizeField);
  S.WriteByte(Status);
  S.WriteByte(Format);
  VisitAdditions(AVersion, AFlags, Values, amWrite, &S);
}
