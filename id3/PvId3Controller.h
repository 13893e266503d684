#pragma once
// The controller binds the tag engine to one audio file. Its core: settings, the reading
// and writing states with the main and the temp tag stream, change tracking, clients told
// of activation, the error routine, the version settings and the frame services.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "id3/PvId3Component.h"
#include "id3/PvId3Enums.h"
#include "id3/PvId3FileInfo.h"
#include "id3/PvId3Frame.h"
#include "id3/PvId3FrameIds.h"
#include "id3/PvId3Frames.h"
#include "id3/PvId3Header.h"
#include "id3/PvId3Stream.h"
#include "platform/PvCodePageDetect.h"
#include "platform/PvFormat.h"
#include "platform/PvStreams.h"

class TPvID3Controller;
class TPvID3v1;

// A client's handler for changes of Active: the controller as sender and the new value.
using TPvID3ActivateHandler = std::function<void(TPvID3Controller* ASender, bool AActive)>;

// A design tool attached to a controller; told of changes outside update brackets.
class TPvID3ControllerDesigner {
public:
  // Becomes AController's designer; the controller owns it from then on.
  explicit TPvID3ControllerDesigner(TPvID3Controller* AController);
  virtual ~TPvID3ControllerDesigner();
  TPvID3ControllerDesigner(const TPvID3ControllerDesigner&) = delete;
  TPvID3ControllerDesigner& operator=(const TPvID3ControllerDesigner&) = delete;

  TPvID3Controller* Controller() const { return FController; }
  void BeginDesign();
  void EndDesign();
  virtual void ID3Event(TPvID3Event AEvent, TPvID3Frame* AFrame);

private:
  friend class TPvID3Controller;
  TPvID3Controller* FController;
};

class TPvID3Controller : public TPvComponent {
public:
  explicit TPvID3Controller(TPvComponent* AOwner);
  ~TPvID3Controller() override;

  // --- Activation and file ---------------------------------------------------------------
  bool Active() const { return FActive; }
  // While loading only records the value; else DoOpen / DoClose, then the clients are told.
  void SetActive(bool AValue);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  const std::string& FileName() const { return FFileName; }
  // A different name closes, stores it and opens again when the controller was active.
  void SetFileName(const std::string& AValue);
  bool Modified() const { return FModified; }
  // The header's Size while active, else 0.
  uint32_t TagSize() const;

  // --- File I/O (PvId3ControllerIO.cpp) --------------------------------------------------
  // Drops empty frames, checks the frames and writes the tag into the file: over the old tag
  // area when it fits with a byte to spare, else by rewriting the file with a larger area.
  // AArea, when the tag fits in it, is the area the file gets instead, without padding if need
  // be (undo gives a file back the area a batch command made grow).
  void Commit(std::optional<int64_t> AArea = std::nullopt);
  // What a commit does before it writes: a tag not walked whole refused, empty frames dropped,
  // frames checked (and mended, with auto-correction). A command that journals the frames it changes
  // does this first, so that the bytes it records are the bytes written.
  void PrepareCommit();
  // The tag area of the file as a write replaces it (TagArea(TPvStream&)); 0 without a tag.
  int64_t TagArea() const;
  // Each frame's bytes, header and body, as a commit would write them now, in list order (a
  // frame the write version leaves out gives no bytes). In a 2.2 or 2.3 tag that is
  // unsynchronised as a whole, the bytes before that step. What a batch command journals.
  std::vector<std::string> FrameBytes();
  // Reads one frame from ABytes (as FrameBytes gives them, in the tag's version) and puts it
  // at AIndex in the list; nullptr when the bytes hold no frame this tag can take.
  TPvID3Frame* InsertFrameFrom(std::string_view ABytes, int AIndex);
  // Removes the tag area from the file; reopens and leaves the controller modified when it
  // was active.
  void Erase();
  // Padding for ANew bytes of tag where the file's area held AOld (ANew >= AOld): at least
  // 2048 bytes, the area growing by about half and rounded up to a multiple of 2048.
  static int64_t CalcPadding(int64_t AOld, int64_t ANew);
  // The tag area that the 10 bytes at AStream's position declare (footer included), 0 when
  // they are no ID3v2 header.
  static int64_t GetTagSize(TPvStream& AStream);
  // The tag area a write replaces in the file AStream: the declared one when the file holds
  // it; when it runs past the file's end, up to where the MPEG audio starts after the last
  // whole frame. Raises when there is no such audio, so that no write guesses.
  static int64_t TagArea(TPvStream& AStream);
  // Gives AFileName the tag area ATagArea in place of its old one (measured by TagArea),
  // keeping the bytes after it: the whole new file is written beside it and renamed over it
  // once complete. An empty area on a file without a tag changes nothing. EPvID3FileChanged when the file is not, or is no
  // longer by the rename, the one ARead tells (the one opened here without ARead); answers
  // the identity of the file it leaves.
  static TPvFileIdentity ChangeTagSize(const std::string& AFileName, std::string_view ATagArea,
                                       const TPvFileIdentity* ARead = nullptr);

  // --- Code page of the 8-bit text ------------------------------------------------------
  // The page the file's 8-bit text (its ISO-8859-1 frames and its ID3v1 tag together) was
  // read with: detected under the auto setting, else the setting's page with confidence 1.
  // Nothing when that text is plain ASCII.
  const std::optional<TPvCodePageGuess>& CodePage() const { return FCodePage; }
  // The page this file's text is read and written with: CodePage's, else the setting's.
  TPvAnsiCodePage TextCodePage() const;

  // --- What the reader met ---------------------------------------------------------------
  // Short English texts for what the last read worked around in the file (each once).
  const std::vector<std::string>& Warnings() const { return FWarnings; }
  void AddWarning(std::string_view AText);
  // Part of the tag could not be walked frame by frame: a commit would lose it and refuses.
  bool HasUnreadRest() const { return FUnreadRest; }
  void SetUnreadRest() { FUnreadRest = true; }
  // The tag's size runs past the end of the file (a corrupt size or a cut file).
  bool TagPastEnd() const { return FTagPastEnd; }

  // --- Owned parts -----------------------------------------------------------------------
  TPvID3Frames& Frames() { return *FFrames; }
  const TPvID3Frames& Frames() const { return *FFrames; }
  int FrameCount() const;
  TPvID3Header& Header() { return *FHeader; }
  const TPvID3Header& Header() const { return *FHeader; }
  void SetHeader(const TPvID3Header& AValue) { FHeader->Assign(&AValue); }
  TPvID3ExtendedHeader& ExtendedHeader() { return *FExtendedHeader; }
  const TPvID3ExtendedHeader& ExtendedHeader() const { return *FExtendedHeader; }
  void SetExtendedHeader(const TPvID3ExtendedHeader& AValue) { FExtendedHeader->Assign(&AValue); }
  TPvID3ControllerDesigner* Designer() const { return FDesigner; }
  // The MPEG audio information read after the tag.
  TPvID3FileInfo& FileInfo() { return *FFileInfo; }
  const TPvID3FileInfo& FileInfo() const { return *FFileInfo; }

  // --- Versions and settings -------------------------------------------------------------
  // The version of the tag last read or set (iveLowerThan2_2 without a tag).
  TPvID3Version Version() const;
  // Converts the frames, header and extended header to AValue (below 2.2 means 2.2, above
  // 2.4 means 2.4); the same version does nothing.
  void SetVersion(TPvID3Version AValue);
  TPvID3Version ReadVersion() const;
  // A tag without a version in 2.2 to 2.4 is written as 2.4.
  TPvID3Version WriteVersion() const;
  TPvID3ControllerOptions Options() const { return FOptions; }
  void SetOptions(TPvID3ControllerOptions AValue) { FOptions = AValue; }
  TPvID3ForceEncoding ReadEncodingAs() const { return FReadEncodingAs; }
  // UTF-16BE and UTF-8 are refused while the matching version setting is 2.2 or 2.3.
  void SetReadEncodingAs(TPvID3ForceEncoding AValue);
  TPvID3ForceEncoding WriteEncodingAs() const { return FWriteEncodingAs; }
  void SetWriteEncodingAs(TPvID3ForceEncoding AValue);
  TPvID3ForceVersion ReadVersionAs() const { return FReadVersionAs; }
  void SetReadVersionAs(TPvID3ForceVersion AValue) { FReadVersionAs = AValue; }
  TPvID3ForceVersion WriteVersionAs() const { return FWriteVersionAs; }
  void SetWriteVersionAs(TPvID3ForceVersion AValue) { FWriteVersionAs = AValue; }

  // --- Change tracking and clients -------------------------------------------------------
  void BeginUpdate();
  // Closing the outermost bracket sends ideID3Change.
  void EndUpdate();
  // AFrame is the changed frame for ideFrameChange, else nullptr.
  virtual void ID3Event(TPvID3Event AEvent, TPvID3Frame* AFrame);
  virtual void RegisterClient(const void* AClient, TPvID3ActivateHandler AHandler);
  // Removes the first entry for AClient.
  virtual void UnregisterClient(const void* AClient);

  // --- Stream services -------------------------------------------------------------------
  TPvID3ControllerStates State() const { return FState; }
  void BeginReading();
  void EndReading();
  void BeginWriting();
  void EndWriting();
  void BeginUseTempStream();
  void EndUseTempStream();
  // Runs ABody between ABegin and AEnd (BeginReading and EndReading, say); AEnd follows on
  // every exit.
  template <class TBody>
  void InState(void (TPvID3Controller::*ABegin)(), void (TPvID3Controller::*AEnd)(), TBody ABody);
  // Bytes put into the temp stream (its position).
  int32_t TempStreamSize() const;
  // ASize bytes from the main stream's position into the temp stream, unsynchronisation removed.
  void FillTempStreamRemovingUnsync(int32_t ASize);
  // The temp stream's bytes to the main stream at its position.
  void WriteTempStream();
  // Unsynchronises the temp stream's bytes while it is in use, else the main stream after
  // its 10 header bytes.
  void ApplyUnsynchronisation();
  // The temp stream while it is in use, else the main stream; during ReadFromBytes its stream.
  TPvID3Stream& CurrentStream();
  // Runs ARead with ABytes as the current stream (the encodings of the one before), at its
  // start: the values of a body that is stored otherwise (compressed) are read from it.
  void ReadFromBytes(std::string_view ABytes, const std::function<void(TPvID3Stream&)>& ARead);
  // The main stream; exists only while reading or writing.
  TPvID3Stream& Stream();

  // --- Error routine ---------------------------------------------------------------------
  // EPvID3Error with AMessage, as "%0:s: %1:s" with AComponent's name when it has one.
  [[noreturn]] void Error(const TPvComponent* AComponent, std::string_view AMessage) const;
  [[noreturn]] void ErrorFmt(const TPvComponent* AComponent, std::string_view AFormat,
                             std::initializer_list<TPvFormatArg> AArgs) const;

  // --- Frame services --------------------------------------------------------------------
  virtual TPvID3FrameClass GetFrameClass(TPvID3FrameID AFrameID) const;
  // A new frame of the ID's class at the end of the list ("Controller is not active" unless
  // active or reading); while reading a refusal gives nullptr instead of an error.
  TPvID3Frame* AddFrame(TPvID3FrameID AFrameID);
  bool CanAddFrame(TPvID3FrameID AFrameID) const;
  // "Frame class '%0:s' cannot be used to represent frame ID '%1:s'" unless AFrameClass is
  // the ID's class.
  void CheckFrameClass(TPvID3FrameClass AFrameClass, TPvID3FrameID AFrameID) const;
  bool HasFrame(TPvID3FrameID AFrameID) const;
  bool FindFirstFrame(TPvID3FrameID AFrameID, TPvID3Frame*& AFrame) const;
  // The next frame with the ID after AFrame (the first when AFrame is nullptr).
  bool FindNextFrame(TPvID3FrameID AFrameID, TPvID3Frame*& AFrom) const;
  uint32_t GetFrameCountFor(TPvID3FrameID AFrameID) const;
  // One frame for each ID of the set that has none, in ID order; IDs without a class of
  // their own are skipped.
  void EnsureExists(const TPvID3FrameIDs& AFrameIDs);
  // A component name for a new frame of AFrameClass, unique among the controller's.
  std::string MakeFrameName(TPvID3FrameID AFrameID, TPvID3FrameClass AFrameClass) const;

  // --- Copies with the ID3v1 tag of the file (PvId3v1Copy.cpp) ---------------------------
  // From the file's ID3v1 tag into this tag; false when the file has none. A frame that
  // exists is overwritten only with ADoOverwrite. "Controller is not active" (named).
  bool CopyFromID3v1(bool ADoOverwrite);
  // This tag into the file's ID3v1 tag (appended when missing): a field is filled when empty
  // or with ADoOverwrite. The answer of the ID3v1 commit.
  bool CopyToID3v1(bool ADoOverwrite);
  // The same with a given ID3v1 tag; nothing without one.
  void CopyFromID3v1Ctrl(const TPvID3v1* AID3v1, bool ADoOverwrite);
  void CopyToID3v1Ctrl(TPvID3v1* AID3v1, bool ADoOverwrite);

protected:
  // Reads the tag and the audio information from the file, which is open only meanwhile.
  virtual void DoOpen();
  // Frees the frames, resets the audio information and leaves the controller inactive
  // and unmodified.
  virtual void DoClose();
  void Loaded() override;
  // The tag at the start of AStream and the audio information after it.
  void ReadTag(TPvStream& AStream);
  // ReadTag with the 8-bit text read in its code page, which it sets.
  void ReadTagInItsCodePage(TPvStream& AStream);
  // Builds the tag in memory, then writes it into the file.
  void WriteTag(std::optional<int64_t> AArea = std::nullopt);
  void SetActiveFlag(bool AValue) { FActive = AValue; }
  // The tag size the header writes: the old one as a placeholder, then the final one.
  void SetHeaderSize(uint32_t ASize) { FHeader->SetSize(ASize); }
  void SetModified(bool AValue) { FModified = AValue; }

private:
  friend class TPvID3ControllerDesigner;
  void BeginState(TPvID3ControllerState AState);
  void EndState(TPvID3ControllerState AState, const char* AMessage);
  TPvID3Stream& TempStream() const;
  void NotifyClients();

  struct TClient {
    const void* Client;
    TPvID3ActivateHandler Handler;
  };

  TPvID3ControllerStates FState;
  std::unique_ptr<TPvID3Stream> FStream;
  std::unique_ptr<TPvID3Stream> FTempStream;
  TPvID3Stream* FBytesStream = nullptr;  // while ReadFromBytes runs
  std::unique_ptr<TPvID3Frames> FFrames;
  std::vector<TClient> FClients;
  std::unique_ptr<TPvID3FileInfo> FFileInfo;
  std::unique_ptr<TPvID3Header> FHeader;
  std::unique_ptr<TPvID3ExtendedHeader> FExtendedHeader;
  std::optional<TPvCodePageGuess> FCodePage;
  bool FActive = false;
  bool FStreamedActive = false;
  std::string FFileName;
  // The file as the tag was read from it (or last written); a commit writes only into that.
  TPvFileIdentity FReadIdentity;
  TPvID3ControllerDesigner* FDesigner = nullptr;  // owned
  bool FModified = false;
  std::vector<std::string> FWarnings;
  bool FUnreadRest = false;
  bool FTagPastEnd = false;
  // Where the frame walk of the last read ended, as a file offset.
  int64_t FWalkEnd = 0;
  TPvID3ControllerOptions FOptions{coAutoCorrect, coRemoveEmptyFrames};
  TPvID3ForceEncoding FWriteEncodingAs = ifeAuto;
  TPvID3ForceEncoding FReadEncodingAs = ifeAuto;
  TPvID3ForceVersion FReadVersionAs = ifvDontCare;
  TPvID3ForceVersion FWriteVersionAs = ifvDontCare;
  int32_t FUpdateCount = 0;
  // MakeFrameName's first number to try for each base name, valid while no component went.
  mutable std::unordered_map<std::string, int> FNameNumbers;
  mutable uint64_t FNameNumbersAt = 0;
};

template <class TBody>
void TPvID3Controller::InState(void (TPvID3Controller::*ABegin)(), void (TPvID3Controller::*AEnd)(), TBody ABody) {
  (this->*ABegin)();
  try {
    ABody();
  } catch (...) {
    (this->*AEnd)();
    throw;
  }
  (this->*AEnd)();
}

// A write encoding forced on a controller for the rest of a scope.
class TPvWriteEncodingScope {
public:
  TPvWriteEncodingScope(TPvID3Controller& AController, TPvID3ForceEncoding AValue)
      : FController(AController), FOld(AController.WriteEncodingAs()) {
    FController.SetWriteEncodingAs(AValue);
  }
  ~TPvWriteEncodingScope() { FController.SetWriteEncodingAs(FOld); }
  TPvWriteEncodingScope(const TPvWriteEncodingScope&) = delete;
  TPvWriteEncodingScope& operator=(const TPvWriteEncodingScope&) = delete;

private:
  TPvID3Controller& FController;
  TPvID3ForceEncoding FOld;
};
