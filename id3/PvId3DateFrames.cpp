/*
 * Converts between ID3 timestamp texts ("YYYY-MM-DDTHH:MM:SS" and its shorter prefixes) and
 * date-time values, checks the DDMM and HHMM texts of the older date and time frames, and builds
 * timestamp frames from the year, date and time frames or the reverse. A timestamp frame holds its
 * value and, when set from a shorter prefix, that text, so a year or a year and month is written
 * back as given rather than padded to a full date.
 */
#include "id3/PvId3DateFrames.h"

#include <algorithm>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"

const TPvID3FrameClassInfo TPvID3TimestampFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3TimestampFrame>("TPvID3TimestampFrame");

namespace {

bool InRange(int AValue, int ALow, int AHigh) { return AValue >= ALow && AValue <= AHigh; }

// The two numbers of a "DDMM" or "HHMM" text; ADefault where a half is not a number or the
// text has another length.
void SplitPairs(std::u16string_view AText, int ADefault, int& AFirst, int& ASecond) {
  AFirst = ASecond = ADefault;
  if (AText.size() != 4) return;
  AFirst = TextToIntDef(AText.substr(0, 2), ADefault);
  ASecond = TextToIntDef(AText.substr(2, 2), ADefault);
}

// SplitPairs gets -1 as its default, so a half that is not a number fails the range test; "3112"
// passes as a date, "3201" fails on day 32.
bool IsValidPair(std::u16string_view AText, int AFirstLow, int AFirstHigh, int ASecondLow, int ASecondHigh) {
  if (AText.size() != 4) return false;
  int First = 0, Second = 0;
  SplitPairs(AText, -1, First, Second);
  return InRange(First, AFirstLow, AFirstHigh) && InRange(Second, ASecondLow, ASecondHigh);
}

// Gives CheckRoutineResult a repair that sets AValue to ARepair, and a message made of the invalid
// text followed by a line with the expected format.
bool CheckPair(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError, bool AValid,
               const char16_t* ARepair, const char* AInvalid, const char* AFormat) {
  return CheckRoutineResult(
      AFrame, AValid, AHandleError, [&] { AValue = ARepair; },
      [&] { return PvFormat(AInvalid, {AValue}) + "\r\n" + AFormat; });
}

}  // namespace

// --- Unit routines ---------------------------------------------------------------------------

TPvDateTime ParseTimestamp(std::u16string_view AText) {
  constexpr size_t SeparatorAt[] = {5, 8, 11, 14, 17};  // 1-based, ending year .. minute
  const std::u16string_view Text = AText.substr(0, 19);
  int Fields[] = {0, 1, 1, 0, 0};  // year, month, day, hour, minute
  size_t Next = 0;
  int Number = 0;
  size_t Pos = 1;
  bool WalkedToEnd = true;
  // The separator positions are skipped whatever character stands there; any other non-digit ends
  // the walk early. For "2021-03-04T05:06:07", positions 5, 8, 11, 14 and 17 store 2021, 3, 4, 5
  // and 6, and 7 is left in Number as the seconds, with Pos ending at 20.
  for (; Pos <= Text.size(); ++Pos) {
    if (Next < std::size(SeparatorAt) && Pos == SeparatorAt[Next]) {
      Fields[Next++] = Number;
      Number = 0;
      continue;
    }
    const char16_t C = Text[Pos - 1];
    if (C < u'0' || C > u'9') {
      WalkedToEnd = false;
      break;
    }
    Number = Number * 10 + (C - u'0');
  }
  // A text that ends right where a separator would follow still stores its last field: "2021"
  // leaves the loop with Pos 5 and stores year 2021, with month and day kept at 1.
  if (WalkedToEnd && Next < std::size(SeparatorAt) && Pos == SeparatorAt[Next]) {
    Fields[Next++] = Number;
    Number = 0;
  }
  const int Year = Fields[0], Month = Fields[1], Day = Fields[2];
  TPvDateTime Date = 0;
  // Years outside 1 to 9999 are encoded approximately; an impossible day within that range, such
  // as 2021-02-30, makes the whole result 0.
  if (!InRange(Year, 1, 9999))
    Date = EncodeDateOrApprox(Year, Month, Day);
  else if (!TryEncodeDate(Year, Month, Day, Date))
    return 0;
  // Pos below 12 means the text stopped at or before the day, so no time is encoded; "2021-03-04"
  // ends with Pos 11.
  if (Pos < 12) return Date;
  TPvDateTime Time = 0;
  if (!TryEncodeTime(Fields[3], Fields[4], Number, 0, Time)) return 0;
  return ComposeDateTime(Date, Time);
}

std::u16string FormatTimestamp(TPvDateTime AValue) {
  int Year, Month, Day, Hour, Minute, Second, MilliSecond;
  DecodeDate(AValue, Year, Month, Day);
  DecodeTime(AValue, Hour, Minute, Second, MilliSecond);
  // The text must read back as the day it shows: a day before year 1 would be read by the
  // approximate count of year 0, and 29 February moved into 9999 by no count at all.
  if (Year < 1) Year = Month = Day = 1;
  Year = std::min(Year, 9999);
  Day = std::min(Day, DaysInMonth(Year, Month));
  // Only an exact midnight gives the date-only form; milliseconds are not written.
  if (Hour == 0 && Minute == 0 && Second == 0) return PvFormat(u"%.4d-%.2d-%.2d", {Year, Month, Day});
  return PvFormat(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", {Year, Month, Day, Hour, Minute, Second});
}

bool CheckDate(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError) {
  return CheckPair(AFrame, AValue, AHandleError, IsValidPair(AValue, 1, 31, 1, 12), u"0101", PvID3Msg::InvalidDate,
                   PvID3Msg::DateFormat);
}

bool CheckTime(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError) {
  return CheckPair(AFrame, AValue, AHandleError, IsValidPair(AValue, 0, 23, 0, 59), u"0000", PvID3Msg::InvalidTime,
                   PvID3Msg::TimeFormat);
}

TPvDateTime DayMonthToDate(std::u16string_view AText, int AYear) {
  int Day = 1, Month = 1;
  SplitPairs(AText, 1, Day, Month);
  return EncodeDateOrApprox(AYear, Month, Day);
}

TPvDateTime HourMinuteToTime(std::u16string_view AText) {
  int Hour = 0, Minute = 0;
  SplitPairs(AText, 0, Hour, Minute);
  TPvDateTime Time = 0;
  return TryEncodeTime(Hour, Minute, 0, 0, Time) ? Time : 0;
}

void MakeRecordingTime(TPvID3Controller* AController) {
  if (AController == nullptr || AController->HasFrame(fiRecordingTime)) return;
  const TPvID3NumberFrame* YearFrame = TPvID3NumberFrame::Find(AController, fiYear);
  // Without a year frame the current year is used; the year frame's value is cut to 16 bits.
  const int Year = YearFrame != nullptr ? static_cast<uint16_t>(YearFrame->Value()) : CurrentYear();
  const TPvID3TextFrame* DateFrame = TPvID3TextFrame::Find(AController, fiDate);
  TPvDateTime Value = DateFrame != nullptr ? DayMonthToDate(DateFrame->Text(), Year) : EncodeDateOrApprox(Year, 1, 1);
  const TPvID3TextFrame* TimeFrame = TPvID3TextFrame::Find(AController, fiTime);
  if (TimeFrame != nullptr) Value = ComposeDateTime(Value, HourMinuteToTime(TimeFrame->Text()));
  TPvID3TimestampFrame* Recording = TPvID3TimestampFrame::FindOrCreate(AController, fiRecordingTime);
  Recording->SetValue(Value);
  // A year alone stays a year: no day or month is invented for it.
  if (YearFrame != nullptr && DateFrame == nullptr && TimeFrame == nullptr)
    Recording->SetText(PvFormat(u"%.4d", {Year}));
}

void MakeOrigReleaseTime(TPvID3Controller* AController, int32_t AYear) {
  if (AController == nullptr || AController->HasFrame(fiOrigReleaseTime)) return;
  TPvID3TimestampFrame* Release = TPvID3TimestampFrame::FindOrCreate(AController, fiOrigReleaseTime);
  Release->SetValue(EncodeDateOrApprox(AYear, 1, 1));
  Release->SetText(PvFormat(u"%.4d", {AYear}));
}

// --- TPvID3TimestampFrame --------------------------------------------------------------------

void TPvID3TimestampFrame::SetValue(TPvDateTime AValue) {
  // Drops the kept text so that GetText formats the new value in full.
  if (AValue != FValue) FGivenText.clear();
  PvSetFrameField(*this, FValue, AValue);
}

std::u16string TPvID3TimestampFrame::GetText() const {
  return FGivenText.empty() ? FormatTimestamp(FValue) : FGivenText;
}

void TPvID3TimestampFrame::SetText(const std::u16string& AValue) {
  FValue = ParseTimestamp(AValue);
  const std::u16string Full = FormatTimestamp(FValue);
  // The text is kept only when it is a prefix of at least 4 characters of the full form: "2021-03"
  // parses to 2021-03-01, formats as "2021-03-01" and is kept; a text as long as the full form is
  // not kept, since formatting gives it back.
  const bool Partial = FValue != 0 && AValue.size() >= 4 && AValue.size() < Full.size() &&
                       Full.compare(0, AValue.size(), AValue) == 0;
  FGivenText = Partial ? AValue : std::u16string();
  RecalcFrameSize();
}

void TPvID3TimestampFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  TPvID3Controller* C = Controller();
  // Only conversion to 2.2 or 2.3 splits a timestamp into the older frames, and only for a frame
  // that belongs to a controller and holds a value.
  if ((ANewVersion != ive2_2 && ANewVersion != ive2_3) || C == nullptr || IsEmpty()) return;
  int Year, Month, Day, Hour, Minute, Second, MilliSecond;
  DecodeDate(FValue, Year, Month, Day);
  DecodeTime(FValue, Hour, Minute, Second, MilliSecond);
  if (FrameID() == fiRecordingTime) {
    const TPvID3FrameIDs Present = C->Frames().GetFrameIDs();
    // Any year, date or time frame that already exists stops all three from being written, so none
    // of them is overwritten.
    if (Present.Contains(fiDate) || Present.Contains(fiTime) || Present.Contains(fiYear)) return;
    TPvID3NumberFrame::FindOrCreate(C, fiYear)->SetValue(Year);
    TPvID3TextFrame::FindOrCreate(C, fiDate)->SetText(PvFormat(u"%.2d%.2d", {Day, Month}));
    TPvID3TextFrame::FindOrCreate(C, fiTime)->SetText(PvFormat(u"%.2d%.2d", {Hour, Minute}));
  }
  if (FrameID() == fiOrigReleaseTime && !C->HasFrame(fiOrigYear))
    TPvID3NumberFrame::FindOrCreate(C, fiOrigYear)->SetValue(Year);
}
