#pragma once
// Timestamps (TDRC and the other ID3v2.4 times), the date and time texts of ID3v2.2/2.3
// (TDAT "DDMM", TIME "HHMM") and the conversions between year, date and time and the
// recording time.
#include <string>

#include "id3/PvId3TextFrames.h"
#include "platform/PvDate.h"

// A date and time, shown and parsed as "YYYY-MM-DDTHH:MM:SS" (the time left out at midnight).
// A text given with less precision ("2004", "2004-05") is shown and written back as given, so
// reading and saving a tag never invents a month or a day.
class TPvID3TimestampFrame : public TPvID3CustomTextFrame {
public:
  using TPvID3CustomTextFrame::TPvID3CustomTextFrame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static TPvID3TimestampFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3TimestampFrame>(AController, AFrameID);
  }
  static TPvID3TimestampFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3TimestampFrame>(AController, AFrameID);
  }

  TPvDateTime Value() const { return FValue; }
  void SetValue(TPvDateTime AValue);
  std::u16string GetText() const override;
  // Parsed by ParseTimestamp; resized without notification.
  void SetText(const std::u16string& AValue) override;
  // 0 is no date: written it would read as 30 December 1899.
  bool IsEmpty() const override { return FValue == 0; }
  bool CheckFrame(TPvID3HandleError) override { return true; }
  // The recording time becomes year, date and time, the original release time the original
  // year, in 2.2 and 2.3.
  void AdaptToVersion(TPvID3Version ANewVersion) override;

private:
  TPvDateTime FValue = 0;
  // The text last set when it is a leading part of the value's full form; empty otherwise.
  std::u16string FGivenText;
};

// "YYYY-MM-DDTHH:MM:SS" or a leading part of it; any character may stand at the separator
// places. 0 for no calendar date or time; a text without year digits gives year 0, which
// lies before the calendar and is approximated.
TPvDateTime ParseTimestamp(std::u16string_view AText);
std::u16string FormatTimestamp(TPvDateTime AValue);

// "DDMM" with day 1-31 and month 1-12; a repair gives "0101". heRaise: "'%s' is an invalid
// date value." and "Value must be of format 'DDMM'" on two lines.
bool CheckDate(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError);
// "HHMM" with hour 0-23 and minute 0-59; a repair gives "0000".
bool CheckTime(const TPvID3Frame& AFrame, std::u16string& AValue, TPvID3HandleError AHandleError);
// "DDMM" of AYear (day or month 1 where not numbers; other lengths 1 January); 0 for no date.
TPvDateTime DayMonthToDate(std::u16string_view AText, int AYear);
// "HHMM" as a time of day (0 where not numbers); 0 for no time.
TPvDateTime HourMinuteToTime(std::u16string_view AText);

// For ID3v2.4: the recording time from the year, date and time frames, unless one exists.
void MakeRecordingTime(TPvID3Controller* AController);
// For ID3v2.4: the original release time from an original year, unless one exists.
void MakeOrigReleaseTime(TPvID3Controller* AController, int32_t AYear);
