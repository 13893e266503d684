/*
 * Text frame behaviour, built on a change-reporting string list and a few text helpers.
 * TPvID3StringList holds back its OnChange reports inside BeginUpdate/EndUpdate brackets. A frame
 * body goes through VisitBody: the encoding byte, then the values through VisitTextValues. When
 * writing, the values come from BodyValues; when reading, they go to TakeValues. The plain text
 * frame keeps every value, joined by U+0000. The number frame parses its text, checks years, and
 * both frame kinds turn dates and years into timestamps for 2.4.
 */
#include "id3/PvId3TextFrames.h"

#include <limits>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3Errors.h"
#include "platform/PvCodePage.h"

const TPvID3FrameClassInfo TPvID3TextFrame::ClassInfo = PvID3FrameClassInfo<TPvID3TextFrame>("TPvID3TextFrame");
const TPvID3FrameClassInfo TPvID3NumberFrame::ClassInfo = PvID3FrameClassInfo<TPvID3NumberFrame>("TPvID3NumberFrame");

// --- TPvID3StringList ------------------------------------------------------------------------

void TPvID3StringList::Change() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (OnChange) OnChange();
}

void TPvID3StringList::EndUpdate() {
  // An EndUpdate at count 0 does nothing. When the outermost bracket closes, the flag is cleared
  // before Change, so exactly one report is made and the next bracket starts fresh.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Change();
  }
}

void TPvID3StringList::SetStrings(int AIndex, const std::u16string& AValue) {
  // at() throws std::out_of_range for a bad index; setting the same text reports nothing.
  std::u16string& Item = FItems.at(static_cast<size_t>(AIndex));
  if (Item == AValue) return;
  Item = AValue;
  Change();
}

void TPvID3StringList::Add(const std::u16string& AValue) {
  FItems.push_back(AValue);
  Change();
}

void TPvID3StringList::Delete(int AIndex) {
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(AIndex));
  Change();
}

void TPvID3StringList::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Change();
}

void TPvID3StringList::Assign(const TPvID3StringList& AList) { SetItems(AList.FItems); }

void TPvID3StringList::SetItems(std::vector<std::u16string> AItems) {
  // Equal contents report nothing, which is why assigning an equal list is silent.
  if (AItems == FItems) return;
  FItems = std::move(AItems);
  Change();
}

std::u16string TPvID3StringList::GetSeparatedText(char16_t ASeparator) const {
  std::u16string Result;
  for (size_t I = 0; I < FItems.size(); ++I) {
    if (I > 0 && ASeparator != 0) Result += ASeparator;
    Result += FItems[I];
  }
  return Result;
}

// --- Unit routines ---------------------------------------------------------------------------

bool TextNeedsUnicode(std::u16string_view AText) { return PvNeedsUnicode(AText); }

// Example: " -2147483648 " trims to "-2147483648". The digits reach 2147483648, one above
// INT32_MAX, which the loop allows, and negating gives INT32_MIN. Without the sign, the same
// digits fail the final check and give ADefault.
int32_t TextToIntDef(std::u16string_view AText, int32_t ADefault) {
  const auto IsBlank = [](char16_t C) { return C == u' ' || C == u'\t'; };
  while (!AText.empty() && IsBlank(AText.front())) AText.remove_prefix(1);
  while (!AText.empty() && IsBlank(AText.back())) AText.remove_suffix(1);
  bool Negative = false;
  if (!AText.empty() && (AText.front() == u'-' || AText.front() == u'+')) {
    Negative = AText.front() == u'-';
    AText.remove_prefix(1);
  }
  if (AText.empty()) return ADefault;
  int64_t Value = 0;
  for (char16_t C : AText) {
    if (C < u'0' || C > u'9') return ADefault;
    Value = Value * 10 + (C - u'0');
    // Stops early, so a long digit string cannot overflow the 64-bit accumulator.
    if (Value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return ADefault;
  }
  if (Negative) Value = -Value;
  if (Value > std::numeric_limits<int32_t>::max()) return ADefault;
  return static_cast<int32_t>(Value);
}

void VisitTextValues(TPvID3FieldVisitor& AVisitor, std::vector<std::u16string>& AValues, bool ATerminateLast) {
  if (!AVisitor.Reading()) {
    // Every value except the last gets a terminator; the last gets one only with ATerminateLast.
    for (size_t I = 0; I < AValues.size(); ++I) AVisitor.Text(AValues[I], ATerminateLast || I + 1 < AValues.size());
    return;
  }
  AValues.clear();
  // Has(1) lets reading run to the very last byte of the body; the Count check below guarantees
  // each pass makes progress.
  while (AVisitor.Has(1)) {
    const int32_t Before = AVisitor.Count();
    std::u16string Value;
    AVisitor.Text(Value, true);
    // Half a UTF-16 unit at the body's end reads as nothing.
    if (AVisitor.Count() == Before) break;
    AValues.push_back(std::move(Value));
  }
  while (!AValues.empty() && AValues.back().empty()) AValues.pop_back();
}

// Example: "A\0\0B" gives "A", "" and "B", and JoinValues turns those back into the same text.
std::vector<std::u16string> SplitValues(std::u16string_view AText) {
  std::vector<std::u16string> Result;
  size_t Start = 0;
  for (size_t Zero; (Zero = AText.find(u'\0', Start)) != std::u16string_view::npos; Start = Zero + 1)
    Result.emplace_back(AText.substr(Start, Zero - Start));
  Result.emplace_back(AText.substr(Start));
  return Result;
}

std::u16string JoinValues(const std::vector<std::u16string>& AValues) {
  std::u16string Result;
  for (size_t I = 0; I < AValues.size(); ++I) {
    if (I > 0) Result += u'\0';
    Result += AValues[I];
  }
  return Result;
}

bool CheckPartInSet(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError) {
  // Counts are integers >= 0 as TextToIntDef reads them, so " 7 " passes while "-1" and "" fail.
  const auto IsCount = [](std::u16string_view AText) { return TextToIntDef(AText, -1) >= 0; };
  bool Valid = AValue.empty();
  if (!Valid) {
    const size_t Slash = AValue.find(u'/');
    const std::u16string_view Text = AValue;
    // Examples: "3/12" and "5" pass. "3/" fails because "" is no count. "/5" has its slash at 0,
    // so the whole text, slash included, is checked and fails.
    Valid = Slash == std::u16string::npos || Slash == 0
                ? IsCount(Text)
                : IsCount(Text.substr(0, Slash)) && IsCount(Text.substr(Slash + 1));
  }
  return CheckRoutineResult(
      AFrame, Valid, AHandleError, [&] { AValue.clear(); },
      [&] { return PvFormat(PvID3Msg::InvalidPartInSet, {AValue}); });
}

// --- TPvID3CustomTextFrame -------------------------------------------------------------------

bool TPvID3CustomTextFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return !AController->HasFrame(AFrameID);
}

void TPvID3CustomTextFrame::Assign(const TPvPersistent* ASource) {
  const auto* Source = dynamic_cast<const TPvID3CustomTextFrame*>(ASource);
  // Assigning to itself skips the copy; the base Assign runs in every case.
  if (Source != nullptr && Source != this) SetText(Source->GetText());
  TPvID3Frame::Assign(ASource);
}

// Measured as 8-bit text: a UTF-16 body always carries a byte-order mark, which would
// keep a frame whose text was emptied alive forever.
bool TPvID3CustomTextFrame::IsEmpty() const { return GetBodySize(ienISO_8859_1) < 2; }

bool TPvID3CustomTextFrame::NeedsUnicode() const { return TextNeedsUnicode(GetText()); }

bool TPvID3CustomTextFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Identity rests on the frame ID alone, whatever the text.
  return AFrame != nullptr && AFrame->FrameID() == FrameID();
}

bool TPvID3CustomTextFrame::IsVersionSupported(TPvID3Version AVersion) const {
  return FrameKeptInVersion(FrameID(), AVersion);
}

void TPvID3CustomTextFrame::Clear() {
  SetText(std::u16string());
  TPvID3Frame::Clear();
}

void TPvID3CustomTextFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  AVisitor.EncodingByte();
  std::vector<std::u16string> Values;
  if (!AVisitor.Reading()) Values = BodyValues();
  VisitTextValues(AVisitor, Values, TerminateLastValue());
  // Values reach the frame only after reading; writing leaves the frame as it was.
  if (AVisitor.Reading()) TakeValues(Values);
}

void TPvID3CustomTextFrame::TakeValues(const std::vector<std::u16string>& AValues) {
  // Every value after the first is dropped here; TPvID3TextFrame overrides this to keep them.
  SetText(AValues.empty() ? std::u16string() : AValues.front());
}

// --- TPvID3TextFrame -------------------------------------------------------------------------

void TPvID3TextFrame::SetText(const std::u16string& AValue) { PvSetFrameField(*this, FText, AValue); }

bool TPvID3TextFrame::CheckFrame(TPvID3HandleError AHandleError) {
  bool Valid = true;
  switch (FrameID()) {
    // Only these four IDs have a checker; other text frames pass as they stand, and part in set
    // and track number share one format.
    case fiDate: Valid = CheckDate(*this, FText, AHandleError); break;
    case fiTime: Valid = CheckTime(*this, FText, AHandleError); break;
    case fiPartInSet:
    case fiTrackNum: Valid = CheckPartInSet(*this, FText, AHandleError); break;
    default: break;
  }
  return PvCheckAnswer(*this, Valid, AHandleError);
}

void TPvID3TextFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  // An empty date or time carries nothing worth a recording time.
  if (ANewVersion == ive2_4 && (FrameID() == fiDate || FrameID() == fiTime) && !IsEmpty())
    MakeRecordingTime(Controller());
}

// --- TPvID3NumberFrame -----------------------------------------------------------------------

void TPvID3NumberFrame::SetValue(int32_t AValue) { PvSetFrameField(*this, FValue, AValue); }

std::u16string TPvID3NumberFrame::GetText() const { return PvFormat(IsYear() ? u"%.4d" : u"%d", {FValue}); }

void TPvID3NumberFrame::SetText(const std::u16string& AValue) {
  // Unparseable text becomes 0, which makes a year empty. RecalcFrameSize is called directly
  // instead of the field setter that SetValue uses.
  FValue = TextToIntDef(AValue, 0);
  RecalcFrameSize();
}

bool TPvID3NumberFrame::IsEmpty() const { return IsYear() ? FValue == 0 : TPvID3CustomTextFrame::IsEmpty(); }

bool TPvID3NumberFrame::CheckFrame(TPvID3HandleError AHandleError) {
  // The unsigned cast makes negative years fail too: -1 becomes 4294967295, which is not below
  // 10000.
  const bool Valid = !IsYear() || static_cast<uint32_t>(FValue) < 10000;
  return PvCheckAnswer(*this,
                       CheckRoutineResult(
                           *this, Valid, AHandleError, [this] { FValue = 0; },
                           [this] { return PvFormat(PvID3Msg::ValueTooBig, {FValue}); }),
                       AHandleError);
}

void TPvID3NumberFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  // A year of 0 is no year: it makes no timestamp.
  if (ANewVersion != ive2_4 || IsEmpty()) return;
  if (FrameID() == fiYear) MakeRecordingTime(Controller());
  // Only fiYear and fiOrigYear make timestamps; the original release time also receives FValue.
  if (FrameID() == fiOrigYear) MakeOrigReleaseTime(Controller(), FValue);
}
