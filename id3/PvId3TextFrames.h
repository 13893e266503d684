#pragma once
// Text information frames: an encoding byte and a text. TPvID3CustomTextFrame shows the
// content as one Text; the plain text and the number frames are here, the list frames in
// PvId3ListFrames.h and the timestamps in PvId3DateFrames.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "id3/PvId3Frame.h"

// An ordered list of texts that reports each change (one report per update bracket).
class TPvID3StringList {
public:
  // Run after every change, or once at the end of the outermost update bracket.
  std::function<void()> OnChange;

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::u16string& Strings(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  void SetStrings(int AIndex, const std::u16string& AValue);
  const std::vector<std::u16string>& Items() const { return FItems; }
  void Add(const std::u16string& AValue);
  void Delete(int AIndex);
  void Clear();
  // Takes AList's texts; no change, no report.
  void Assign(const TPvID3StringList& AList);
  void SetItems(std::vector<std::u16string> AItems);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // The entries with ASeparator between each two; character 0 puts nothing between them.
  std::u16string GetSeparatedText(char16_t ASeparator) const;

private:
  void Change();

  std::vector<std::u16string> FItems;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};

// Whether ISO-8859-1 text (through the 8-bit code page in use) cannot carry AText.
bool TextNeedsUnicode(std::u16string_view AText);
// A decimal integer (blanks around it and a sign allowed), ADefault when AText is none.
int32_t TextToIntDef(std::u16string_view AText, int32_t ADefault);

// Texts that follow one another to the end of a body, each ended by the encoding's
// terminator. Reading takes every one of them until the body ends; empty ones at the end
// came from terminators and padding and are dropped. Writing puts a terminator between
// each two and, with ATerminateLast, after the last one.
void VisitTextValues(TPvID3FieldVisitor& AVisitor, std::vector<std::u16string>& AValues, bool ATerminateLast);
// AText cut at each U+0000 (an empty text is one empty value), and back.
std::vector<std::u16string> SplitValues(std::u16string_view AText);
std::u16string JoinValues(const std::vector<std::u16string>& AValues);

class TPvID3CustomTextFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;

  std::u16string Text() const { return GetText(); }
  virtual std::u16string GetText() const = 0;
  virtual void SetText(const std::u16string& AValue) = 0;

  // One frame per identifier.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override;
  bool NeedsUnicode() const override;
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool IsVersionSupported(TPvID3Version AVersion) const override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;
  // The texts the body holds after the encoding byte, and what reading makes of them: by
  // default the first one is the frame's text.
  virtual std::vector<std::u16string> BodyValues() const { return {GetText()}; }
  virtual bool TerminateLastValue() const { return false; }
  virtual void TakeValues(const std::vector<std::u16string>& AValues);
};

// Plain text; further values of the body stay in the text, separated by U+0000.
class TPvID3TextFrame : public TPvID3CustomTextFrame {
public:
  using TPvID3CustomTextFrame::TPvID3CustomTextFrame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static TPvID3TextFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3TextFrame>(AController, AFrameID);
  }
  static TPvID3TextFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3TextFrame>(AController, AFrameID);
  }

  std::u16string GetText() const override { return FText; }
  void SetText(const std::u16string& AValue) override;
  // Date, time, part in set and track number are checked; a repair resizes the frame.
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  // Date and time become the recording time in 2.4.
  void AdaptToVersion(TPvID3Version ANewVersion) override;

protected:
  std::vector<std::u16string> BodyValues() const override { return SplitValues(FText); }
  void TakeValues(const std::vector<std::u16string>& AValues) override { SetText(JoinValues(AValues)); }

private:
  std::u16string FText;
};

// A number shown as text ("%.4d" for years).
class TPvID3NumberFrame : public TPvID3CustomTextFrame {
public:
  using TPvID3CustomTextFrame::TPvID3CustomTextFrame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static TPvID3NumberFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3NumberFrame>(AController, AFrameID);
  }
  static TPvID3NumberFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3NumberFrame>(AController, AFrameID);
  }

  int32_t Value() const { return FValue; }
  void SetValue(int32_t AValue);
  std::u16string GetText() const override;
  // The text as a decimal integer, 0 when it is none; resized without notification.
  void SetText(const std::u16string& AValue) override;
  // A year of 0 is no year.
  bool IsEmpty() const override;
  // Years must stay below 10000 (taken as unsigned); a repair makes them 0.
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  // Year and original year become timestamps in 2.4.
  void AdaptToVersion(TPvID3Version ANewVersion) override;

private:
  bool IsYear() const { return FrameID() == fiYear || FrameID() == fiOrigYear; }
  int32_t FValue = 0;
};

// "'%s' is an invalid 'part in set' value" unless empty, a number >= 0, or two of them
// around the first "/"; a repair empties the text.
bool CheckPartInSet(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError);
