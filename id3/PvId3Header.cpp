/*
 * Reads and writes the 10-byte ID3v2 tag header and the optional 2.3/2.4 extended header through
 * the controller's current stream. Each layout is fenced by a frame window of its declared size.
 * Versions map to major numbers both ways. ChangeToVersion drops the flags the target layout
 * cannot carry. After the frames are written, WritePaddingSize patches the padding size into a 2.3
 * extended header that was first written with zero padding, so it must run after Write.
 */
#include "id3/PvId3Header.h"

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Stream.h"
#include "id3/PvId3SyncSafe.h"

namespace {

// The largest value four sync-safe bytes (7 bits each, 28 bits) can carry.
constexpr uint32_t MaxTagSize = 0x0FFFFFFF;
constexpr int32_t HeaderSize = 10;
// 10 header bytes, then the 4-byte extended size and 2 flag bytes: the 2.3 padding size sits at
// byte 16.
constexpr uint32_t PaddingSizeOffset2_3 = HeaderSize + 6;

constexpr uint8_t hbUnsync = 0x80, hbExtended = 0x40, hbExperimental = 0x20, hbFooter = 0x10;
constexpr uint8_t eb3CRC = 0x80;
constexpr uint8_t eb4Update = 0x40, eb4CRC = 0x20, eb4Restrictions = 0x10;

}  // namespace

// Majors 0 and 1 are below 2.2, and 5 or more are above 2.4.
TPvID3Version VersionFromMajor(uint8_t AMajorVersion) {
  switch (AMajorVersion) {
    case 0: case 1: return iveLowerThan2_2;
    case 2: return ive2_2;
    case 3: return ive2_3;
    case 4: return ive2_4;
    default: return iveHigherThan2_4;
  }
}

// Versions outside the three known layouts are written as 2 (below 2.2) or 4 (above 2.4).
uint8_t MajorFromVersion(TPvID3Version AVersion) {
  switch (AVersion) {
    case iveLowerThan2_2: case ive2_2: return 2;
    case ive2_3: return 3;
    default: return 4;
  }
}

// --- TPvID3Header ----------------------------------------------------------------------------

TPvID3Header::TPvID3Header(TPvID3Controller* AController) : TPvID3Base(AController) { Reset(); }

void TPvID3Header::Reset() {
  FHasTag = false;
  FMajorVersion = 0;
  FRevisionNumber = 0;
  FSize = 0;
  FFlags = {};
}

void TPvID3Header::Read() {
  Reset();
  TPvID3Stream& S = CurrentStream();
  TPvID3FrameWindow Window(S, HeaderSize, TPvID3FrameWindow::fwRead);
  std::string B;
  // A stream shorter than 10 bytes leaves the header reset, with no tag.
  if (S.ReadBytes(B, HeaderSize) < HeaderSize) return;
  FHasTag = B.compare(0, 3, "ID3") == 0;
  if (!FHasTag) return;
  FMajorVersion = static_cast<uint8_t>(B[3]);
  FRevisionNumber = static_cast<uint8_t>(B[4]);
  const auto Bits = static_cast<uint8_t>(B[5]);
  if (Bits & hbUnsync) FFlags.Include(hfUnsynchronisation);
  // The extended-header bit is ignored for a 2.2 major.
  if ((Bits & hbExtended) && VersionFromMajor(FMajorVersion) != ive2_2) FFlags.Include(hfExtendedHeader);
  if (Bits & hbExperimental) FFlags.Include(hfExperimentalIndicator);
  if (Bits & hbFooter) FFlags.Include(hfFooterPresent);
  // Bytes 6 to 9 hold the tag size as a sync-safe integer.
  FSize = static_cast<uint32_t>(PvDecodeSyncSafe(reinterpret_cast<const uint8_t*>(B.data()) + 6, 4));
}

void TPvID3Header::Write() {
  TPvID3Controller* C = Controller();
  // A size above this limit cannot be encoded in the four sync-safe bytes written below.
  if (FSize > MaxTagSize) C->Error(C, PvID3Msg::TagTooBig);
  const TPvID3Version V = C->WriteVersion();
  TPvID3Stream& S = CurrentStream();
  TPvID3FrameWindow Window(S, HeaderSize, TPvID3FrameWindow::fwWrite);
  uint8_t Bits = FFlags.Contains(hfUnsynchronisation) ? hbUnsync : 0;
  // The extended and experimental bits are set only for 2.3 and 2.4. The footer bit is never
  // written, and the revision is always written as 0.
  if (V == ive2_3 || V == ive2_4) {
    if (FFlags.Contains(hfExtendedHeader)) Bits |= hbExtended;
    if (FFlags.Contains(hfExperimentalIndicator)) Bits |= hbExperimental;
  }
  S.WriteBytes("ID3");
  S.WriteByte(MajorFromVersion(V));
  S.WriteByte(0);
  S.WriteByte(Bits);
  S.WriteSyncSafeInteger(FSize);
  Window.Close();
}

void TPvID3Header::ChangeToVersion(TPvID3Version ANewVersion) {
  switch (ANewVersion) {
    case ive2_2:
      // 2.2 keeps only the unsynchronisation flag.
      FFlags &= TPvID3HeaderFlags{hfUnsynchronisation};
      break;
    case ive2_3:
      FFlags.Exclude(hfFooterPresent);
      break;
    case ive2_4:
      break;
    default:
      throw EPvID3Error(PvID3Msg::VersionNotSupported);
  }
  FMajorVersion = MajorFromVersion(ANewVersion);
  FRevisionNumber = 0;
}

void TPvID3Header::SetFlags(TPvID3HeaderFlags AValue) {
  if (AValue == FFlags) return;
  // Only switching the footer on is refused; a footer flag that was already read may stay.
  if (AValue.Contains(hfFooterPresent) && !FFlags.Contains(hfFooterPresent))
    Controller()->Error(Controller(), PvID3Msg::NoFooterSupport);
  FFlags = AValue;
}

void TPvID3Header::Assign(const TPvPersistent* ASource) {
  if (const auto* H = dynamic_cast<const TPvID3Header*>(ASource)) {
    FHasTag = H->FHasTag;
    FMajorVersion = H->FMajorVersion;
    FRevisionNumber = H->FRevisionNumber;
    FSize = H->FSize;
    FFlags = H->FFlags;
  } else {
    TPvID3Base::Assign(ASource);
  }
}

// --- TPvID3ExtendedHeader --------------------------------------------------------------------

TPvID3ExtendedHeader::TPvID3ExtendedHeader(TPvID3Controller* AController) : TPvID3Base(AController) {
  Reset();
}

void TPvID3ExtendedHeader::Reset() {
  FFlags = {};
  FSizeOfPadding = 0;
  FTotalFrameCRC = 0;
}

uint32_t TPvID3ExtendedHeader::Size() const { return SizeFor(Controller()->Version()); }

// The 2.4 size counts its own 4 size bytes, the count byte, the flag byte, and a length byte plus
// data for each flag. For example, update plus restrictions gives 6+1+2 = 9.
uint32_t TPvID3ExtendedHeader::SizeFor(TPvID3Version AVersion) const {
  const bool CRC = FFlags.Contains(hefCRCDataPresent);
  switch (AVersion) {
    case ive2_2:
      return 0;
    case ive2_3:
      return CRC ? 10 : 6;
    case ive2_4:
      return 6 + (FFlags.Contains(hefTagIsAnUpdate) ? 1 : 0) + (CRC ? 6 : 0) +
             (FFlags.Contains(hefTagRestrictions) ? 2 : 0);
    default:
      Controller()->Error(Controller(), PvID3Msg::UnknownVersion);
  }
}

void TPvID3ExtendedHeader::Read() {
  Reset();
  switch (Controller()->Version()) {
    case ive2_3: Read2_3(); break;
    case ive2_4: Read2_4(); break;
    default: break;
  }
}

void TPvID3ExtendedHeader::Read2_3() {
  TPvID3Stream& S = CurrentStream();
  uint32_t Size = 0;
  S.ReadFixedNumber(Size);
  // In 2.3 the size field excludes itself, so the window covers the two flag bytes, the padding
  // size and any CRC that follow it.
  TPvID3FrameWindow Window(S, static_cast<int32_t>(Size), TPvID3FrameWindow::fwRead);
  uint8_t Flags1 = 0, Flags2 = 0;
  S.ReadByte(Flags1);
  S.ReadByte(Flags2);
  if (Flags1 & eb3CRC) FFlags.Include(hefCRCDataPresent);
  S.ReadFixedNumber(FSizeOfPadding);
  if (FFlags.Contains(hefCRCDataPresent)) S.ReadFixedNumber(FTotalFrameCRC);
  Window.Close();
}

void TPvID3ExtendedHeader::Read2_4() {
  TPvID3Stream& S = CurrentStream();
  uint32_t Size = 0;
  S.ReadSyncSafeInteger(Size);
  // A 2.4 size counts its own 4 bytes, so anything below 6 cannot hold the count and flag bytes,
  // and the rest is left unread.
  if (Size < 6) return;
  TPvID3FrameWindow Window(S, static_cast<int32_t>(Size - 4), TPvID3FrameWindow::fwRead);
  uint8_t Count = 0, Bits = 0, Skipped = 0;
  S.ReadByte(Count);
  S.ReadByte(Bits);
  // Each set flag is followed by a length byte, which is read and discarded.
  if (Bits & eb4Update) {
    FFlags.Include(hefTagIsAnUpdate);
    S.ReadByte(Skipped);
  }
  if (Bits & eb4CRC) {
    FFlags.Include(hefCRCDataPresent);
    S.ReadByte(Skipped);
    S.ReadSyncSafeInteger(FTotalFrameCRC, 5);
  }
  if (Bits & eb4Restrictions) {
    FFlags.Include(hefTagRestrictions);
    uint8_t R = 0;
    S.ReadByte(Skipped);
    S.ReadByte(R);
    // For example, R = 0xC5 gives tag size 3, text encoding 0, text fields size 0, image encoding
    // 1 and image size 1.
    FRestrictions.RTagSize = static_cast<TPvID3TagSizeRestriction>(R >> 6);
    FRestrictions.RTextEncoding = static_cast<TPvID3TextEncodingRestriction>((R >> 5) & 1);
    FRestrictions.RTextFieldsSize = static_cast<TPvID3TextFieldsSizeRestriction>((R >> 3) & 3);
    FRestrictions.RImageEncoding = static_cast<TPvID3ImageEncodingRestriction>((R >> 2) & 1);
    FRestrictions.RImageSize = static_cast<TPvID3ImageSizeRestriction>(R & 3);
  }
  Window.Close();
}

void TPvID3ExtendedHeader::Write() {
  const TPvID3Version V = Controller()->WriteVersion();
  if (V == ive2_2) return;
  // The CRC is never written and the padding starts at zero, so SizeFor gives 6 for 2.3 and leaves
  // out the CRC's 6 bytes for 2.4.
  FFlags.Exclude(hefCRCDataPresent);
  FTotalFrameCRC = 0;
  FSizeOfPadding = 0;
  const uint32_t Size = SizeFor(V);
  TPvID3Stream& S = CurrentStream();
  if (V == ive2_3) {
    S.WriteFixedNumber(Size);
    TPvID3FrameWindow Window(S, static_cast<int32_t>(Size), TPvID3FrameWindow::fwWrite);
    S.WriteByte(0);
    S.WriteByte(0);
    S.WriteFixedNumber(FSizeOfPadding);
    Window.Close();
    return;
  }
  S.WriteSyncSafeInteger(Size);
  TPvID3FrameWindow Window(S, static_cast<int32_t>(Size - 4), TPvID3FrameWindow::fwWrite);
  // The count of flag bytes, which is always one.
  S.WriteByte(1);
  uint8_t Bits = 0;
  if (FFlags.Contains(hefTagIsAnUpdate)) Bits |= eb4Update;
  if (FFlags.Contains(hefTagRestrictions)) Bits |= eb4Restrictions;
  S.WriteByte(Bits);
  // The update flag carries no data, so only its zero length byte is written.
  if (FFlags.Contains(hefTagIsAnUpdate)) S.WriteByte(0);
  if (FFlags.Contains(hefTagRestrictions)) {
    const TPvID3Restrictions& R = FRestrictions;
    // The restrictions data length is one byte.
    S.WriteByte(1);
    S.WriteByte(static_cast<uint8_t>((R.RTagSize & 3) << 6 | (R.RTextEncoding & 1) << 5 |
                                     (R.RTextFieldsSize & 3) << 3 | (R.RImageEncoding & 1) << 2 |
                                     (R.RImageSize & 3)));
  }
  Window.Close();
}

// The header is not unsynchronised here, so the extended header stays at its fixed offset.
void TPvID3ExtendedHeader::WritePaddingSize(uint32_t APadding) {
  TPvID3Controller* C = Controller();
  if (C->WriteVersion() != ive2_3 || !C->Header().Flags().Contains(hfExtendedHeader) ||
      C->Header().Flags().Contains(hfUnsynchronisation))
    return;
  TPvID3Stream& S = CurrentStream();
  const int64_t Saved = S.Position();
  S.SetPosition(PaddingSizeOffset2_3);
  S.WriteFixedNumber(APadding);
  // The stream position is restored so that writing can go on where it was.
  S.SetPosition(Saved);
  FSizeOfPadding = APadding;
}

void TPvID3ExtendedHeader::ChangeToVersion(TPvID3Version ANewVersion) {
  switch (ANewVersion) {
    case ive2_2:
      FFlags = {};
      break;
    case ive2_3:
      // 2.3 has no bits for the update and restrictions flags, so they are dropped, which keeps
      // SizeFor at 6 or 10.
      FFlags -= TPvID3HeaderExtendedFlags{hefTagIsAnUpdate, hefTagRestrictions};
      break;
    case ive2_4:
      break;
    default:
      Controller()->Error(Controller(), PvID3Msg::VersionNotSupported);
  }
}

void TPvID3ExtendedHeader::SetFlags(TPvID3HeaderExtendedFlags AValue) {
  if (AValue == FFlags) return;
  // As with the footer, only switching CRC on is refused.
  if (AValue.Contains(hefCRCDataPresent) && !FFlags.Contains(hefCRCDataPresent))
    Controller()->Error(Controller(), PvID3Msg::NoCRCSupport);
  FFlags = AValue;
}

void TPvID3ExtendedHeader::Assign(const TPvPersistent* ASource) {
  if (const auto* H = dynamic_cast<const TPvID3ExtendedHeader*>(ASource)) {
    FFlags = H->FFlags;
    FSizeOfPadding = H->FSizeOfPadding;
    FTotalFrameCRC = H->FTotalFrameCRC;
  } else {
    TPvID3Base::Assign(ASource);
  }
}
