#pragma once
// The base of every frame class. A frame class describes its body once, field by field in
// body order, in VisitBody; reading, writing and the body size all run through that one
// description, so the three cannot disagree. The base reads and writes the frame header in
// the 2.2, 2.3 and 2.4 layouts and runs the framing around the body.
//
// A concrete frame class:
//   class TPvID3XFrame : public TPvID3Frame {
//   public:
//     using TPvID3Frame::TPvID3Frame;              // frames are made by Create / AddFrame
//     static const TPvID3FrameClassInfo ClassInfo;
//     TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
//     static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
//     static TPvID3XFrame* Find(TPvID3Controller* C, TPvID3FrameID ID) { return FindAs<TPvID3XFrame>(C, ID); }
//     static TPvID3XFrame* FindOrCreate(TPvID3Controller* C, TPvID3FrameID ID) { return FindOrCreateAs<TPvID3XFrame>(C, ID); }
//   protected:
//     void VisitBody(TPvID3FieldVisitor& V) override { V.EncodingByte(); V.Text(FText, false); }
//   };
//   const TPvID3FrameClassInfo TPvID3XFrame::ClassInfo = PvID3FrameClassInfo<TPvID3XFrame>("TPvID3XFrame");
// and one entry in FrameClassOf (PvId3FrameClasses.cpp).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "id3/PvId3Component.h"
#include "id3/PvId3Enums.h"
#include "id3/PvId3FrameIds.h"
#include "platform/PvDate.h"
#include "platform/PvFormat.h"

class TPvID3Controller;
class TPvID3Frame;
class TPvID3Frames;
class TPvID3Stream;

// A frame class as a value: its name, its virtual constructor and its class-level rule.
struct TPvID3FrameClassInfo {
  const char* Name;
  TPvID3Frame* (*Create)(TPvID3Controller* AOwner, TPvID3FrameID AFrameID, const std::string& AFrameIDStr);
  bool (*CanAddFrame)(TPvID3Controller* AController, TPvID3FrameID AFrameID);
};
using TPvID3FrameClass = const TPvID3FrameClassInfo*;

// The class a frame ID is represented by: the class table's entry, TPvID3SkipFrame where
// the table has none.
TPvID3FrameClass FrameClassOf(TPvID3FrameID AFrameID);

// Walks a frame's body fields in order: reads them from the stream, writes them to it, or
// adds up the bytes they take in a given encoding. Texts go out in the stream's destination
// encoding and are sized in the encoding asked for.
class TPvID3FieldVisitor {
public:
  // fvTexts only gathers the texts that follow the frame's encoding (Texts).
  enum TMode : uint8_t { fvRead, fvWrite, fvSize, fvTexts };

  TPvID3FieldVisitor(TPvID3Frame& AFrame, TMode AMode, TPvID3Encoding ASizeEncoding = ienISO_8859_1);
  TMode Mode() const { return FMode; }
  bool Reading() const { return FMode == fvRead; }
  // Bytes read, written or counted so far.
  int32_t Count() const { return FCount; }
  // Reading: whether ACount more bytes lie in the frame; writing and sizing: always true.
  // Frames whose later fields are optional stop their visit when it answers false.
  bool Has(uint32_t ACount);

  // The frame's encoding byte (reading sets the frame's Encoding without notification).
  void EncodingByte();
  void Byte(uint8_t& AValue);
  void Word(uint16_t& AValue);          // 2 bytes, big-endian
  void FixedNumber(uint32_t& AValue);   // 4 bytes, big-endian
  void Counter(uint32_t& AValue);       // 4 bytes; read only when exactly 4 are left, else 0
  void Language(std::string& AValue);   // 3 bytes; writing refuses any other length
  void Date(TPvDateTime& AValue);       // 8 digits YYYYMMDD
  // In the frame's encoding, up to its terminator or the frame's end; ATerminated writes
  // the terminator after it (a final field goes without).
  void Text(std::u16string& AValue, bool ATerminated);
  // 8-bit bytes as stored, up to a zero byte or the frame's end.
  void ByteString(std::string& AValue, bool ATerminated);
  // Exactly ACount bytes (a shorter value is written padded with zero bytes).
  void FixedBytes(std::string& AValue, int32_t ACount);
  // Everything up to the frame's end.
  void Rest(std::string& AData);

  // fvTexts: whether the body has an encoding byte, and its texts in body order.
  bool HasEncodingByte() const { return FHasEncodingByte; }
  const std::vector<std::u16string>& Texts() const { return FTexts; }

private:
  template <class TRead, class TWrite>
  void Field(TRead ARead, TWrite AWrite, int32_t ASize);

  TPvID3Frame& FFrame;
  TMode FMode;
  TPvID3Encoding FSizeEncoding;
  TPvID3Stream* FStream = nullptr;
  int32_t FCount = 0;
  bool FHasEncodingByte = false;
  std::vector<std::u16string> FTexts;
};

class TPvID3Frame : public TPvComponent {
public:
  // Only TPvID3Frame makes these, so frames are always made through Create.
  class TKey {
    friend class TPvID3Frame;
    TKey() = default;
  };
  TPvID3Frame(TPvID3Controller* AOwner, TKey);
  ~TPvID3Frame() override;

  // Makes a frame of class TFrame owned by AOwner (not yet in its list: AddFrame does that).
  // Raises "Frame ID '%s' not supported by this frame" when TFrame does not represent AFrameID.
  template <class TFrame>
  static TFrame* Create(TPvID3Controller* AOwner, TPvID3FrameID AFrameID, const std::string& AFrameIDStr = {});

  virtual TPvID3FrameClass FrameClass() const = 0;
  std::string ClassName() const override { return FrameClass()->Name; }

  // No source clears; a frame source gives its flags, identifiers, encoding and size
  // bookkeeping (not its ID or name), then Changed.
  void Assign(const TPvPersistent* ASource) override;

  // Header and body from / to the controller's current stream; APlainSize reads a 2.4 size
  // as a plain integer (written so by some writers).
  void Read(bool APlainSize = false);
  void Write();
  TPvID3Stream& CurrentStream() const;
  void RecalcFrameSize();
  void ReadEncodingByte();
  void WriteEncodingByte();
  bool IsUnique();
  // "Error in frame %0:s (%1:s), %2:s" with FrameName and the object name, raised through the
  // controller's error routine.
  [[noreturn]] void FrameError(std::string_view AMsg) const;
  [[noreturn]] void FrameErrorFmt(std::string_view AMsg, std::initializer_list<TPvFormatArg> AArgs) const;
  // The identifier text for a version; "Unknown version" outside 2.2 to 2.4.
  std::string FrameIDTextFor(TPvID3Version AVersion) const;

  TPvID3Encoding Encoding() const { return FEncoding; }
  void SetEncoding(TPvID3Encoding AValue);
  uint8_t EncryptionID() const { return FEncryptionID; }
  void SetEncryptionID(uint8_t AValue) { FEncryptionID = AValue; }
  uint8_t GroupID() const { return FGroupID; }
  void SetGroupID(uint8_t AValue) { FGroupID = AValue; }
  TPvID3FrameHeaderFlags Flags() const { return FFlags; }
  // Refuses to add compression or encryption; no notification.
  void SetFlags(TPvID3FrameHeaderFlags AValue);
  TPvID3FrameID FrameID() const { return FFrameID; }
  void SetFrameID(TPvID3FrameID AValue);
  // The 4-character identifier (the text as read for an unknown one).
  std::string FrameName() const;
  // Upper-cased, checked against the class; an empty value only forgets a kept text.
  void SetFrameName(const std::string& AValue);
  int Index() const;
  void SetIndex(int AValue);
  TPvID3Controller* Controller() const { return FController; }
  void SetController(TPvID3Controller* AValue);
  TPvID3Frames* Frames() const { return FFrames; }
  int32_t FrameSize() const { return FFrameSize; }
  uint32_t DataLengthIndicator() const { return FDataLengthIndicator; }
  uint32_t DecompressedSize() const { return FDecompressedSize; }
  // A compressed or encrypted body, kept as stored and written back so; its fields stay
  // cleared. Any change of the frame's values drops it with those flags.
  bool HasOpaqueBody() const { return FHasOpaqueBody; }

  // What every frame class may refine.
  virtual void ReadBody();
  virtual void WriteBody();
  virtual int32_t GetBodySize(TPvID3Encoding AEncoding) const;
  virtual void AdaptToVersion(TPvID3Version ANewVersion);
  virtual bool IsVersionSupported(TPvID3Version AVersion) const;
  virtual bool IsEmpty() const;
  // Whether AFrame, a frame with the same ID, counts as a duplicate of this one.
  virtual bool HasSameIdentityAs(const TPvID3Frame* AFrame) const;
  // Whether a text of the frame holds a character ISO-8859-1 text cannot carry.
  virtual bool NeedsUnicode() const;
  // The texts written in the frame's encoding, in body order; nothing for a frame without an
  // encoding byte or with an opaque body.
  std::vector<std::u16string> EncodedTexts() const;
  // After every change of a value: size refreshed, the controller told. Overrides call it.
  virtual void Changed();
  // Class-level rule: may a frame of this class with AFrameID be added to AController now.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  virtual bool CheckFrame(TPvID3HandleError AHandleError);
  // Empties the values; overrides empty their own, then call this.
  virtual void Clear();

protected:
  // The body's fields in body order.
  virtual void VisitBody(TPvID3FieldVisitor& AVisitor) = 0;

  void CheckFrameID(TPvID3FrameID AFrameID) const;
  void CheckFrameIDStr(const std::string& AFrameIDStr) const;
  // The identifier text kept for an unknown identifier (empty otherwise).
  const std::string& KeptFrameIDText() const { return FFrameIDStr; }
  void KeepFrameIDText(const std::string& AText) { FFrameIDStr = AText; }

  // The Find and FindOrCreate of the concrete classes.
  template <class TFrame>
  static TFrame* FindAs(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  template <class TFrame>
  static TFrame* FindOrCreateAs(TPvID3Controller* AController, TPvID3FrameID AFrameID);

private:
  friend class TPvID3Frames;
  friend class TPvID3FieldVisitor;

  // Under these flags the body is kept as stored bytes.
  static constexpr TPvID3FrameHeaderFlags OpaqueFlags{fhfIsCompressed, fhfIsEncrypted};

  void InitFrame(TPvID3FrameID AFrameID, const std::string& AFrameIDStr);
  // The controller's class for the ID (its owner's while the frame is in no list).
  TPvID3FrameClass ClassFor(TPvID3FrameID AFrameID) const;
  // Raises AMsg named with AComponent through the controller's error routine (bare without one).
  [[noreturn]] void RaiseNamed(const TPvComponent* AComponent, std::string_view AMsg) const;
  static TPvID3Frame* FindFirst(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  void ReadHeader(TPvID3Version AVersion, bool APlainSize);
  void WriteHeader(TPvID3Version AVersion, TPvID3FrameHeaderFlags AFlags, int32_t ABodySize);
  // The body as stored for an opaque frame, else the class's own; both keep the stored bytes.
  void ReadBodyOrOpaque();
  void WriteBodyOrOpaque();
  int32_t BodySize(TPvID3Encoding AEncoding) const;
  void DropStoredBody();
  void KeepStoredBody(TPvID3Stream& AStream, int64_t AStart, int32_t ASize);
  // Whether the header's unsynchronisation flag unsynchronises each 2.4 frame.
  bool TagUnsynchronised() const;

  TPvID3Controller* FController = nullptr;
  TPvID3Frames* FFrames = nullptr;
  TPvID3FrameID FFrameID = fiErrorFrame;
  std::string FFrameIDStr;
  int32_t FFrameSize = 0;
  uint32_t FDataLengthIndicator = 0;
  uint32_t FDecompressedSize = 0;
  TPvID3Encoding FEncoding = ienISO_8859_1;
  uint8_t FEncryptionID = 0;
  TPvID3FrameHeaderFlags FFlags;
  uint8_t FGroupID = 0;
  bool FHasOpaqueBody = false;
  // The body as read (compressed or encrypted ones included), while no value changed.
  bool FHasStoredBody = false;
  std::string FStoredBody;
  // The version of the tag the frame was read from; none for a frame made here.
  TPvID3Version FReadVersion = iveLowerThan2_2;
};

// The common end of the check routines: true for a valid value; otherwise heAutoCorrect runs
// ARepair, heRaise raises AMessage() inside the frame error, and the answer is false.
bool CheckRoutineResult(const TPvID3Frame& AFrame, bool AValid, TPvID3HandleError AHandleError,
                        const std::function<void()>& ARepair, const std::function<std::string()>& AMessage);

// A new frame of AClass with AFrameID at the end of the tag: "No controller specified"
// without a controller, the controller's class check, then its AddFrame.
TPvID3Frame* PvCreateFrame(TPvID3Controller* AController, TPvID3FrameClass AClass, TPvID3FrameID AFrameID);

template <class TFrame>
TFrame* PvCreateFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return static_cast<TFrame*>(PvCreateFrame(AController, &TFrame::ClassInfo, AFrameID));
}

template <class TFrame>
TFrame* TPvID3Frame::Create(TPvID3Controller* AOwner, TPvID3FrameID AFrameID, const std::string& AFrameIDStr) {
  std::unique_ptr<TFrame> Frame(new TFrame(AOwner, TKey()));
  Frame->InitFrame(AFrameID, AFrameIDStr);
  return Frame.release();
}

template <class TFrame>
TFrame* TPvID3Frame::FindAs(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return dynamic_cast<TFrame*>(FindFirst(AController, AFrameID));
}

template <class TFrame>
TFrame* TPvID3Frame::FindOrCreateAs(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  if (TFrame* Found = FindAs<TFrame>(AController, AFrameID)) return Found;
  return PvCreateFrame<TFrame>(AController, AFrameID);
}

// The class value of a concrete frame class, for its ClassInfo.
template <class TFrame>
constexpr TPvID3FrameClassInfo PvID3FrameClassInfo(const char* AName) {
  return {AName,
          [](TPvID3Controller* AOwner, TPvID3FrameID AFrameID, const std::string& AFrameIDStr) -> TPvID3Frame* {
            return TPvID3Frame::Create<TFrame>(AOwner, AFrameID, AFrameIDStr);
          },
          &TFrame::CanAddFrame};
}
