/*
 * Reads, writes, sizes and edits one tag frame. The body's fields are described once, in
 * VisitBody, and TPvID3FieldVisitor walks them in one of four modes: reading from the controller's
 * current stream, writing to it, adding up their byte size, or gathering their texts. Read parses
 * the header, undoes 2.4 unsynchronisation through the controller's temp stream, and keeps the
 * body's raw bytes so that an untouched frame is written back byte for byte. Write picks the
 * identifier and encoding for the target version and writes the stored bytes or the values. Any
 * change goes through Changed, which drops the stored bytes, resizes the body and tells the
 * controller.
 */
#include "id3/PvId3Frame.h"

#include <zlib.h>

#include <algorithm>

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Frames.h"
#include "id3/PvId3Stream.h"
#include "platform/PvCodePage.h"

namespace {

bool IsSupportedVersion(TPvID3Version AVersion) {
  return AVersion == ive2_2 || AVersion == ive2_3 || AVersion == ive2_4;
}

// A compressed body may not inflate to more than this: its values are read into memory.
constexpr size_t CInflateLimit = size_t{64} << 20;

// The zlib stream AData inflated into AOut; false unless it is complete and within the limit.
bool Inflate(std::string_view AData, std::string& AOut) {
  // Zero-initialised so that zalloc, zfree and opaque are null and zlib uses its default
  // allocator.
  z_stream Z{};
  if (inflateInit(&Z) != Z_OK) return false;
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
  Z.avail_in = static_cast<uInt>(AData.size());
  AOut.clear();
  int Result = Z_OK;
  char Buffer[16384];
  // The loop ends at the stream's end, on any zlib error, or once the output passes 64 MiB
  // (67108864 bytes); truncated input ends with Z_BUF_ERROR and so returns false.
  while (Result == Z_OK && AOut.size() <= CInflateLimit) {
    Z.next_out = reinterpret_cast<Bytef*>(Buffer);
    Z.avail_out = sizeof Buffer;
    Result = inflate(&Z, Z_NO_FLUSH);
    AOut.append(Buffer, sizeof Buffer - Z.avail_out);
  }
  inflateEnd(&Z);
  // Only a complete stream within the limit counts; on false, AOut may hold partial output.
  return Result == Z_STREAM_END && AOut.size() <= CInflateLimit;
}

}  // namespace

// --- TPvID3FieldVisitor ----------------------------------------------------------------------

TPvID3FieldVisitor::TPvID3FieldVisitor(TPvID3Frame& AFrame, TMode AMode, TPvID3Encoding ASizeEncoding)
    : FFrame(AFrame), FMode(AMode), FSizeEncoding(ASizeEncoding) {
  // Sizing and text gathering never touch a stream, so a frame without a controller can still be
  // sized or have its texts gathered.
  if (AMode == fvRead || AMode == fvWrite) FStream = &AFrame.CurrentStream();
}

// Only reading can run short; writing, sizing and gathering always report room.
bool TPvID3FieldVisitor::Has(uint32_t ACount) { return FMode != fvRead || FStream->CanRead(ACount); }

// One field: ARead or AWrite on the stream, or ASize bytes when sizing.
template <class TRead, class TWrite>
void TPvID3FieldVisitor::Field(TRead ARead, TWrite AWrite, int32_t ASize) {
  // FCount adds up the bytes each field read, wrote or would take; in fvTexts mode nothing is
  // counted.
  switch (FMode) {
    case fvRead: FCount += ARead(*FStream); break;
    case fvWrite: FCount += AWrite(*FStream); break;
    case fvSize: FCount += ASize; break;
    case fvTexts: break;
  }
}

void TPvID3FieldVisitor::EncodingByte() {
  // Records that the body carries an encoding byte, so that EncodedTexts knows its texts follow
  // that encoding.
  if (FMode == fvTexts) FHasEncodingByte = true;
  Field(
      [&](TPvID3Stream& S) {
        TPvID3Encoding E = ienISO_8859_1;
        const int32_t Result = S.ReadEnc(E);
        // The read encoding is stored straight into the frame's field, bypassing SetEncoding, so
        // reading fires no Changed.
        FFrame.FEncoding = E;
        return Result;
      },
      [&](TPvID3Stream& S) { return S.WriteEnc(); }, 1);
}

void TPvID3FieldVisitor::Byte(uint8_t& AValue) {
  Field([&](TPvID3Stream& S) { return S.ReadByte(AValue); }, [&](TPvID3Stream& S) { return S.WriteByte(AValue); }, 1);
}

void TPvID3FieldVisitor::Word(uint16_t& AValue) {
  // Big-endian: for writing and sizing, 0x1234 splits into 0x12 then 0x34; after reading, the two
  // bytes are put back together into AValue.
  uint8_t High = static_cast<uint8_t>(AValue >> 8), Low = static_cast<uint8_t>(AValue);
  Byte(High);
  Byte(Low);
  AValue = static_cast<uint16_t>(High << 8 | Low);
}

void TPvID3FieldVisitor::FixedNumber(uint32_t& AValue) {
  Field([&](TPvID3Stream& S) { return S.ReadFixedNumber(AValue); },
        [&](TPvID3Stream& S) { return S.WriteFixedNumber(AValue); }, 4);
}

void TPvID3FieldVisitor::Counter(uint32_t& AValue) {
  Field([&](TPvID3Stream& S) { return S.ReadNumber(AValue); }, [&](TPvID3Stream& S) { return S.WriteNumber(AValue); }, 4);
}

void TPvID3FieldVisitor::Language(std::string& AValue) {
  Field([&](TPvID3Stream& S) { return S.ReadLanguage(AValue); },
        [&](TPvID3Stream& S) { return S.WriteLanguage(AValue); }, 3);
}

void TPvID3FieldVisitor::Date(TPvDateTime& AValue) {
  Field([&](TPvID3Stream& S) { return S.ReadDate(AValue); }, [&](TPvID3Stream& S) { return S.WriteDate(AValue); }, 8);
}

void TPvID3FieldVisitor::Text(std::u16string& AValue, bool ATerminated) {
  // Gathers the value as it is in memory; the stream is not touched in this mode.
  if (FMode == fvTexts) FTexts.push_back(AValue);
  // The terminator is only counted when the field is terminated, with its length set by the
  // encoding being sized for.
  const auto Terminator = [&](TPvID3Encoding AEncoding) { return ATerminated ? TerminatorLength(AEncoding) : 0; };
  Field([&](TPvID3Stream& S) { return S.ReadStringEnc(AValue); },
        [&](TPvID3Stream& S) { return S.WriteStringEnc(AValue) + (ATerminated ? S.WriteTerminatorEnc() : 0); },
        FMode == fvSize ? ByteLengthInEncoding(AValue, FSizeEncoding) + Terminator(FSizeEncoding) : 0);
}

void TPvID3FieldVisitor::ByteString(std::string& AValue, bool ATerminated) {
  Field([&](TPvID3Stream& S) { return S.ReadByteString(AValue); },
        [&](TPvID3Stream& S) { return S.WriteByteString(AValue, ATerminated); },
        static_cast<int32_t>(AValue.size()) + (ATerminated ? 1 : 0));
}

void TPvID3FieldVisitor::FixedBytes(std::string& AValue, int32_t ACount) {
  // A negative count is read, written and sized as zero bytes.
  const int32_t Count = std::max(ACount, 0);
  Field([&](TPvID3Stream& S) { return S.ReadBytes(AValue, Count); },
        [&](TPvID3Stream& S) {
          std::string Bytes = AValue;
          // Writes exactly Count bytes: shorter values are padded with zero bytes and longer ones
          // cut, e.g. "ab" with a count of 3 becomes "ab\0".
          Bytes.resize(static_cast<size_t>(Count), '\0');
          return S.WriteBytes(Bytes);
        },
        Count);
}

void TPvID3FieldVisitor::Rest(std::string& AData) {
  // Reads whatever is left of the frame's window; a negative remainder reads nothing.
  Field([&](TPvID3Stream& S) { return S.ReadBytes(AData, std::max(S.BytesTillEndOfFrame(), 0)); },
        [&](TPvID3Stream& S) { return S.WriteBytes(AData); }, static_cast<int32_t>(AData.size()));
}

// --- Construction ----------------------------------------------------------------------------

TPvID3Frame::TPvID3Frame(TPvID3Controller* AOwner, TKey) : TPvComponent(AOwner) {}

TPvID3Frame::~TPvID3Frame() {
  // Leaves the controller's frame list so that it keeps no pointer to a destroyed frame.
  if (FController != nullptr && FFrames != nullptr) FFrames->Remove(this);
}

void TPvID3Frame::InitFrame(TPvID3FrameID AFrameID, const std::string& AFrameIDStr) {
  // Raises unless the identifier belongs to this frame's class; SetEncoding then fires Changed
  // only if the encoding was not already ISO-8859-1.
  CheckFrameID(AFrameID);
  FFrameID = AFrameID;
  SetFrameName(AFrameIDStr);
  SetEncoding(ienISO_8859_1);
}

// --- Errors ----------------------------------------------------------------------------------

void TPvID3Frame::RaiseNamed(const TPvComponent* AComponent, std::string_view AMsg) const {
  // The controller is told first, then the exception is thrown in every case.
  if (FController != nullptr) FController->Error(AComponent, AMsg);
  throw EPvID3Error(std::string(AMsg));
}

// Returns true for a valid result. Otherwise heAutoCorrect runs the repair, heRaise throws through
// FrameError, heBoolean does nothing, and false comes back.
bool CheckRoutineResult(const TPvID3Frame& AFrame, bool AValid, TPvID3HandleError AHandleError,
                        const std::function<void()>& ARepair, const std::function<std::string()>& AMessage) {
  if (AValid) return true;
  switch (AHandleError) {
    case heAutoCorrect: ARepair(); break;
    case heRaise: AFrame.FrameError(AMessage()); break;
    case heBoolean: break;
  }
  return false;
}

void TPvID3Frame::FrameError(std::string_view AMsg) const {
  RaiseNamed(FController, PvFormat(PvID3Msg::FrameError, {FrameName(), Name(), AMsg}));
}

void TPvID3Frame::FrameErrorFmt(std::string_view AMsg, std::initializer_list<TPvFormatArg> AArgs) const {
  FrameError(PvFormat(AMsg, AArgs));
}

TPvID3FrameClass TPvID3Frame::ClassFor(TPvID3FrameID AFrameID) const {
  // Without a controller, falls back to an owner that is one, then to the default class table.
  const TPvID3Controller* C = FController != nullptr ? FController : dynamic_cast<const TPvID3Controller*>(Owner());
  return C != nullptr ? C->GetFrameClass(AFrameID) : FrameClassOf(AFrameID);
}

void TPvID3Frame::CheckFrameID(TPvID3FrameID AFrameID) const {
  // The error and padding pseudo-identifiers are always refused.
  if (AFrameID == fiErrorFrame || AFrameID == fiPaddingFrame || ClassFor(AFrameID) != FrameClass())
    FrameErrorFmt(PvID3Msg::FrameIDNotSupported, {FrameIDToText(AFrameID, 4)});
}

void TPvID3Frame::CheckFrameIDStr(const std::string& AFrameIDStr) const {
  const TPvID3FrameID ID = TextToFrameID(AFrameIDStr);
  if (ID == fiErrorFrame || ID == fiPaddingFrame || ClassFor(ID) != FrameClass())
    FrameErrorFmt(PvID3Msg::FrameIDStrNotSupported, {AFrameIDStr});
}

// --- Properties ------------------------------------------------------------------------------

void TPvID3Frame::SetEncoding(TPvID3Encoding AValue) {
  // Setting the same encoding again does not drop the stored body or send an event.
  if (AValue == FEncoding) return;
  FEncoding = AValue;
  Changed();
}

void TPvID3Frame::SetFlags(TPvID3FrameHeaderFlags AValue) {
  if (AValue == FFlags) return;
  // Only turning compression or encryption on is refused; flags a frame was read with may be kept
  // or cleared.
  if (AValue.Contains(fhfIsCompressed) && !FFlags.Contains(fhfIsCompressed))
    RaiseNamed(FController, PvID3Msg::NoCompressionSupport);
  if (AValue.Contains(fhfIsEncrypted) && !FFlags.Contains(fhfIsEncrypted))
    RaiseNamed(FController, PvID3Msg::NoEncryptionSupport);
  // A body stored compressed or encrypted means nothing once those flags are gone.
  if (FHasStoredBody && (AValue & OpaqueFlags) != (FFlags & OpaqueFlags)) DropStoredBody();
  // Unlike other setters, flags are set without Changed, so the stored body survives a change that
  // leaves the opaque flags alone.
  FFlags = AValue;
}

void TPvID3Frame::SetFrameID(TPvID3FrameID AValue) {
  CheckFrameID(AValue);
  FFrameID = AValue;
  // Clearing the text name makes the name come from the enum for each version.
  FFrameIDStr.clear();
}

std::string TPvID3Frame::FrameIDTextFor(TPvID3Version AVersion) const {
  // A custom identifier text, as kept for unknown frames, is used unchanged for every version.
  if (!FFrameIDStr.empty()) return FFrameIDStr;
  if (AVersion == ive2_2) return FrameIDToText(FFrameID, 3);
  if (AVersion == ive2_3 || AVersion == ive2_4) return FrameIDToText(FFrameID, 4);
  // FrameError throws, so no value is returned for an unknown version.
  FrameError(PvID3Msg::UnknownVersion);
}

// Names always use the four-character form unless a custom text is set.
std::string TPvID3Frame::FrameName() const { return FrameIDTextFor(ive2_3); }

void TPvID3Frame::SetFrameName(const std::string& AValue) {
  if (AValue.empty()) {
    FFrameIDStr.clear();
    return;
  }
  const std::string Upper = AnsiUpperCase(AValue);
  CheckFrameIDStr(Upper);
  FFrameID = TextToFrameID(Upper);
  // Known identifiers keep only the enum, so they follow the version's form; unknown ones keep
  // their upper-cased text.
  FFrameIDStr = FFrameID == fiUnknownFrame ? Upper : std::string();
}

int TPvID3Frame::Index() const { return FFrames != nullptr ? FFrames->IndexOf(this) : -1; }

void TPvID3Frame::SetIndex(int AValue) {
  if (FFrames != nullptr) FFrames->MoveFrame(this, AValue);
}

void TPvID3Frame::SetController(TPvID3Controller* AValue) {
  if (AValue == FController) return;
  // Leaves the old list before joining the new controller's list; a null controller just detaches
  // the frame.
  if (FFrames != nullptr) FFrames->Remove(this);
  FController = AValue;
  if (AValue != nullptr) AValue->Frames().Add(this);
}

// --- Shared operations -----------------------------------------------------------------------

void TPvID3Frame::Assign(const TPvPersistent* ASource) {
  if (ASource == nullptr) {
    Clear();
    return;
  }
  const auto* Source = dynamic_cast<const TPvID3Frame*>(ASource);
  if (Source == nullptr) {
    TPvComponent::Assign(ASource);
    return;
  }
  if (Source == this) return;
  // Opaque flags are copied only together with the body they describe, just below.
  FFlags = Source->FFlags - OpaqueFlags;
  FEncryptionID = Source->FEncryptionID;
  FGroupID = Source->FGroupID;
  FDecompressedSize = Source->FDecompressedSize;
  FEncoding = Source->FEncoding;
  FDataLengthIndicator = Source->FDataLengthIndicator;
  // Changed recomputes the size from the copied fields and drops any stored body this frame had.
  Changed();
  // A stored body goes with the flags that give it its meaning.
  if (Source->FHasOpaqueBody) {
    // The stored body is only copied while it is still opaque.
    FFlags = Source->FFlags;
    FHasOpaqueBody = true;
    FHasStoredBody = true;
    FStoredBody = Source->FStoredBody;
    RecalcFrameSize();
  }
}

TPvID3Stream& TPvID3Frame::CurrentStream() const {
  if (FController == nullptr) FrameError(PvID3Msg::NoController);
  return FController->CurrentStream();
}

int32_t TPvID3Frame::BodySize(TPvID3Encoding AEncoding) const {
  // Stored bytes, when present, decide the size no matter which encoding is asked for.
  return FHasStoredBody ? static_cast<int32_t>(FStoredBody.size()) : GetBodySize(AEncoding);
}

void TPvID3Frame::RecalcFrameSize() { FFrameSize = BodySize(FEncoding); }

void TPvID3Frame::DropStoredBody() {
  if (!FHasStoredBody) return;
  FHasStoredBody = false;
  FHasOpaqueBody = false;
  FStoredBody.clear();
  // Once the raw bytes are gone, the compression and encryption flags go with them, since the
  // values are written plain.
  FFlags -= OpaqueFlags;
}

void TPvID3Frame::ReadEncodingByte() {
  TPvID3Encoding E = ienISO_8859_1;
  CurrentStream().ReadEnc(E);
  FEncoding = E;
}

void TPvID3Frame::WriteEncodingByte() { CurrentStream().WriteEnc(); }

// A frame in no list counts as unique.
bool TPvID3Frame::IsUnique() { return FFrames == nullptr || FFrames->CheckIsUnique(this); }

bool TPvID3Frame::TagUnsynchronised() const {
  return FController != nullptr && FController->Header().Flags().Contains(hfUnsynchronisation);
}

// --- Per-class operations: base behaviour ----------------------------------------------------

void TPvID3Frame::ReadBody() {
  // Each frame class lists its fields in VisitBody, and that one list serves reading, writing,
  // sizing and text gathering.
  TPvID3FieldVisitor V(*this, TPvID3FieldVisitor::fvRead);
  VisitBody(V);
}

void TPvID3Frame::WriteBody() {
  TPvID3FieldVisitor V(*this, TPvID3FieldVisitor::fvWrite);
  VisitBody(V);
}

int32_t TPvID3Frame::GetBodySize(TPvID3Encoding AEncoding) const {
  // Sizing only reads the fields.
  auto& Self = const_cast<TPvID3Frame&>(*this);
  TPvID3FieldVisitor V(Self, TPvID3FieldVisitor::fvSize, AEncoding);
  Self.VisitBody(V);
  return V.Count();
}

std::vector<std::u16string> TPvID3Frame::EncodedTexts() const {
  // An opaque body's values are unknown, so it has no texts.
  if (FHasOpaqueBody) return {};
  // Gathering only reads the fields.
  auto& Self = const_cast<TPvID3Frame&>(*this);
  TPvID3FieldVisitor V(Self, TPvID3FieldVisitor::fvTexts);
  Self.VisitBody(V);
  // Texts without an encoding byte do not follow the frame's encoding and are left out.
  return V.HasEncodingByte() ? V.Texts() : std::vector<std::u16string>();
}

// Neutral defaults for frame classes that do not supply their own.
void TPvID3Frame::AdaptToVersion(TPvID3Version) {}

bool TPvID3Frame::IsVersionSupported(TPvID3Version AVersion) const { return IsSupportedVersion(AVersion); }

bool TPvID3Frame::IsEmpty() const { return true; }

bool TPvID3Frame::HasSameIdentityAs(const TPvID3Frame*) const { return false; }

bool TPvID3Frame::NeedsUnicode() const { return false; }

void TPvID3Frame::Changed() {
  // Any change invalidates the kept bytes, so the next write comes from the values.
  DropStoredBody();
  FFrameSize = BodySize(FEncoding);
  if (FController != nullptr) FController->ID3Event(ideFrameChange, this);
}

bool TPvID3Frame::CanAddFrame(TPvID3Controller*, TPvID3FrameID) { return false; }

bool TPvID3Frame::CheckFrame(TPvID3HandleError) { return false; }

void TPvID3Frame::Clear() { Changed(); }

// --- Class-level helpers ---------------------------------------------------------------------

TPvID3Frame* TPvID3Frame::FindFirst(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  // A null or inactive controller finds nothing rather than raising.
  if (AController == nullptr || !AController->Active()) return nullptr;
  return AController->Frames().FindFrame(AFrameID);
}

TPvID3Frame* PvCreateFrame(TPvID3Controller* AController, TPvID3FrameClass AClass, TPvID3FrameID AFrameID) {
  if (AController == nullptr) throw EPvID3Error(PvID3Msg::NoController);
  // Raises when the class does not fit the identifier, before any frame is added.
  AController->CheckFrameClass(AClass, AFrameID);
  return AController->AddFrame(AFrameID);
}

// --- Reading ---------------------------------------------------------------------------------

// The body's bytes are kept beside its values, so that a frame nobody changes is written
// back exactly as stored; a body that needed a repair to read is written from its values.
void TPvID3Frame::ReadBodyOrOpaque() {
  TPvID3Stream& S = CurrentStream();
  const int64_t Start = S.Position();
  const int32_t Size = std::max(S.BytesTillEndOfFrame(), 0);
  if ((FFlags & OpaqueFlags).Empty()) {
    // Clears any note left by an earlier read, so that only a repair made in this body is
    // reported.
    S.TakeRepairNote();
    ReadBody();
    // The bytes are taken from the stream's memory, not reread, so the body's position stays where
    // ReadBody left it.
    KeepStoredBody(S, Start, Size);
    if (const char* Repair = S.TakeRepairNote()) {
      FController->AddWarning(Repair);
      // A repaired body must not go back as it was stored, so it will be written from its values.
      DropStoredBody();
    }
    return;
  }
  // Compressed or encrypted bytes are kept whole and raw; the window gives their length.
  S.SetPosition(Start);
  S.ReadBytes(FStoredBody, Size);
  FHasStoredBody = true;
  FHasOpaqueBody = true;
  // A compressed body is inflated for its values and still written back as stored.
  if (FFlags.Contains(fhfIsEncrypted) || !FFlags.Contains(fhfIsCompressed)) return;
  std::string Plain;
  const char* Repair = nullptr;
  // Inflated values are parsed from a separate stream made from the plain bytes, inside a window
  // of their length.
  bool Read = Inflate(FStoredBody, Plain);
  if (Read) {
    try {
      FController->ReadFromBytes(Plain, [&](TPvID3Stream& AStream) {
        TPvID3FrameWindow W(AStream, static_cast<int32_t>(Plain.size()), TPvID3FrameWindow::fwRead);
        ReadBody();
        W.Close();
        Repair = AStream.TakeRepairNote();
      });
    } catch (const EPvException&) {
      // A parse error in the inflated bytes is treated like a failed inflate.
      Read = false;
    }
  }
  if (!Read) {
    FController->AddWarning(PvID3Warning::NotInflated);
    // What the failed read left in the values goes; the stored body and its flags stay.
    const TPvID3FrameHeaderFlags Flags = FFlags;
    std::string Stored = std::move(FStoredBody);
    // Clear fires Changed, which drops the stored body and opaque flags, so both are saved here
    // first and put back.
    Clear();
    FFlags = Flags;
    FStoredBody = std::move(Stored);
    FHasStoredBody = FHasOpaqueBody = true;
    RecalcFrameSize();
    return;
  }
  // The values are known now, so texts can be gathered, while the compressed bytes are still what
  // gets written back.
  FHasOpaqueBody = false;
  if (Repair != nullptr) {
    FController->AddWarning(Repair);
    DropStoredBody();
  }
}

void TPvID3Frame::KeepStoredBody(TPvID3Stream& AStream, int64_t AStart, int32_t ASize) {
  // Keeps only the bytes actually in the stream: with a size of 100, a start of 90 and ASize 20,
  // 10 bytes are kept.
  const int64_t Available = std::clamp<int64_t>(AStream.Size() - AStart, 0, ASize);
  FStoredBody.assign(reinterpret_cast<const char*>(AStream.Memory()) + AStart, static_cast<size_t>(Available));
  FHasStoredBody = true;
}

void TPvID3Frame::Read(bool APlainSize) {
  TPvID3Stream& S = CurrentStream();
  const TPvID3Version V = FController->Version();
  ReadHeader(V, APlainSize);
  FReadVersion = V;
  // FFrameSize was set by ReadHeader from the header's stated body size.
  if (!S.CanRead(static_cast<uint32_t>(FFrameSize))) {
    // The body would run past the tag's end: skip to the end, the frame keeps its values.
    S.BeginReadFrame(S.BytesTillEndOfTag());
    S.EndReadFrame();
    return;
  }
  // In a 2.4 tag the header's flag means every frame is unsynchronised on its own.
  if (V == ive2_4 && (FFlags.Contains(fhfUnsynchronisationApplied) || TagUnsynchronised())) {
    {
      TPvID3FrameWindow W(S, FFrameSize, TPvID3FrameWindow::fwRead);
      // The window bounds the unsynchronised bytes; the temp stream then holds them restored, so
      // its size may be smaller than FFrameSize.
      FController->FillTempStreamRemovingUnsync(FFrameSize);
      W.Close();
    }
    const int32_t Size = FController->TempStreamSize();
    // The body is read from the temp stream between BeginUseTempStream and EndUseTempStream,
    // inside a window of the restored size.
    FController->InState(&TPvID3Controller::BeginUseTempStream, &TPvID3Controller::EndUseTempStream, [&] {
      TPvID3FrameWindow W(FController->CurrentStream(), Size, TPvID3FrameWindow::fwRead);
      ReadBodyOrOpaque();
      W.Close();
    });
    return;
  }
  TPvID3FrameWindow W(S, FFrameSize, TPvID3FrameWindow::fwRead);
  ReadBodyOrOpaque();
  W.Close();
}

// --- Writing ---------------------------------------------------------------------------------

void TPvID3Frame::WriteBodyOrOpaque() {
  if (FHasStoredBody)
    CurrentStream().WriteBytes(FStoredBody);
  else
    WriteBody();
}

void TPvID3Frame::Write() {
  TPvID3Stream& S = CurrentStream();
  const TPvID3Version V = FController->WriteVersion();
  // A frame read from the file goes back under the identifier it was read with; only a
  // conversion to another version leaves out what that version cannot hold.
  if (!IsVersionSupported(V) && V != FReadVersion) return;
  // The 2.2 layout has no room for compression or encryption.
  if (FHasOpaqueBody && V == ive2_2) return;
  // Zero identifier bytes would make every reader take this frame and the rest for padding.
  const std::string ID = FrameIDTextFor(V);
  // E.g. a three-character custom name is dropped when writing 2.3 or 2.4.
  if (static_cast<int>(ID.size()) != FrameIDLength(V) || TextToFrameID(ID) == fiPaddingFrame) return;
  // A frame nobody changed goes back as it was read; only a conversion or a forced encoding
  // writes it from its values.
  const TPvID3ForceEncoding Forced = FController->WriteEncodingAs();
  // Opaque bodies are never rebuilt: their values may be unknown.
  if (FHasStoredBody && !FHasOpaqueBody && (V != FReadVersion || (Forced != ifeAuto && Forced != ifeDontCare)))
    DropStoredBody();
  // Under ifeAuto, a frame without stored bytes is given the narrowest encoding that holds its
  // text.
  if (Forced == ifeAuto && !FHasStoredBody) SetEncoding(NeedsUnicode() ? ienUTF_16 : ienISO_8859_1);
  S.SetSourceEncoding(FEncoding);
  S.WriteBytes(ID);
  // Sized in the stream's destination encoding, which can differ from the frame's when an encoding
  // is forced.
  const int32_t Size = BodySize(S.DestEncoding());
  TPvID3FrameHeaderFlags Flags = FFlags;
  // Unsynchronisation and data length indicator flags exist only in 2.4 headers.
  if (V != ive2_4) Flags -= TPvID3FrameHeaderFlags{fhfUnsynchronisationApplied, fhfDataLengthIndicator};
  if (V == ive2_4 && (Flags.Contains(fhfUnsynchronisationApplied) || TagUnsynchronised())) {
    Flags.Include(fhfUnsynchronisationApplied);
    FController->InState(&TPvID3Controller::BeginUseTempStream, &TPvID3Controller::EndUseTempStream, [&] {
      TPvID3FrameWindow W(FController->CurrentStream(), Size, TPvID3FrameWindow::fwWrite);
      WriteBodyOrOpaque();
      W.Close();
      // Taken before unsynchronisation, so it is the body's plain length.
      if (!FHasOpaqueBody) FDataLengthIndicator = static_cast<uint32_t>(FController->TempStreamSize());
      FController->ApplyUnsynchronisation();
    });
    // The header states the body's length after unsynchronisation, as written from the temp
    // stream.
    WriteHeader(V, Flags, FController->TempStreamSize());
    FController->WriteTempStream();
    return;
  }
  WriteHeader(V, Flags, Size);
  // The window makes the written body match the size already written in the header.
  TPvID3FrameWindow W(S, Size, TPvID3FrameWindow::fwWrite);
  WriteBodyOrOpaque();
  W.Close();
}
