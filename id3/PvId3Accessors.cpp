/*
 * Typed accessors over a tag's frames: text, number, list, timestamp, URL, ownership and
 * popularimeter values. Getters go through ReadValue or FrameToRead, and setters through
 * WriteValue or FrameToWrite, on the frame class each value needs. Years get special handling. A
 * year read with no number frame falls back to the year of its 2.4 timestamp twin. A year written
 * while the controller writes 2.4 is moved into that timestamp instead.
 */
#include "id3/PvId3Accessors.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "id3/PvId3Controller.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3LinkFrames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3StructuredFrames.h"
#include "platform/PvFormat.h"

namespace {

// ID3v2.4 keeps years in timestamps only.
TPvID3FrameID TimestampOfYear(TPvID3FrameID AFrameID) {
  // Only the two year IDs have a twin; fiErrorFrame tells SetNumber to write a plain number frame.
  if (AFrameID == fiYear) return fiRecordingTime;
  if (AFrameID == fiOrigYear) return fiOrigReleaseTime;
  return fiErrorFrame;
}

// AValue moved to AYear, keeping its day and time where that year has the day; 0 for year 0
// and for years of more than 4 digits, which the year frame's check also takes for none.
TPvDateTime WithYear(TPvDateTime AValue, uint32_t AYear) {
  // For example, years 0 and 10000 both give 0, which SetNumber turns into deleting the timestamp.
  if (AYear == 0 || AYear > 9999) return 0;
  int Year = 0, Month = 1, Day = 1;
  // A zero AValue keeps Year 0, Month 1 and Day 1, so the result becomes 1 January of AYear.
  if (AValue != 0) DecodeDate(AValue, Year, Month, Day);
  if (Year == static_cast<int>(AYear)) return AValue;
  TPvDateTime Date = 0;
  // A day the new year lacks falls back to 1 January, e.g. 29 February 2004 moved to 2005 gives
  // 2005-01-01.
  if (!TryEncodeDate(static_cast<int>(AYear), Month, Day, Date)) TryEncodeDate(static_cast<int>(AYear), 1, 1, Date);
  // A zero AValue has no time part to keep, so the bare date is returned.
  return AValue != 0 ? ComposeDateTime(Date, AValue) : Date;
}

}  // namespace

int TimestampYear(TPvDateTime AValue) {
  // Zero is returned without decoding, since it would decode to 1899-12-30.
  if (AValue == 0) return 0;
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(AValue, Year, Month, Day);
  return Year;
}

// A persistent with no controller counts as inactive.
bool TPvID3Persistent::Active() const { return FController != nullptr && FController->Active(); }

// --- TPvID3Text ------------------------------------------------------------------------------

std::u16string TPvID3Text::Text(TPvID3FrameID AIndex) const {
  return ReadValue<TPvID3TextFrame>(&TPvID3TextFrame::GetText, AIndex);
}

void TPvID3Text::SetText(TPvID3FrameID AIndex, const std::u16string& AValue) {
  WriteValue<TPvID3TextFrame>(&TPvID3TextFrame::SetText, AValue, AIndex);
}

// With no writable frame, the member dummy list is cleared and returned, so anything added to it
// is lost on the next call.
TPvID3StringList& TPvID3Text::List(TPvID3FrameID AIndex) {
  if (TPvID3SimpleListFrame* Frame = FrameToWrite<TPvID3SimpleListFrame>(AIndex)) return Frame->List();
  FDummyList.Clear();
  return FDummyList;
}

void TPvID3Text::SetList(TPvID3FrameID AIndex, const TPvID3StringList& AValue) {
  WriteValue<TPvID3SimpleListFrame>(&TPvID3SimpleListFrame::SetList, AValue, AIndex);
}

uint32_t TPvID3Text::Number(TPvID3FrameID AIndex) const {
  if (const TPvID3NumberFrame* Frame = FrameToRead<TPvID3NumberFrame>(AIndex))
    return static_cast<uint32_t>(Frame->Value());
  // For non-year IDs, TimestampOfYear gives fiErrorFrame; the max clamps a negative decoded year
  // to 0.
  return static_cast<uint32_t>(std::max(TimestampYear(DateTime(TimestampOfYear(AIndex))), 0));
}

void TPvID3Text::SetNumber(TPvID3FrameID AIndex, uint32_t AValue) {
  const TPvID3FrameID Stamp = TimestampOfYear(AIndex);
  // A plain number frame is written when the ID has no timestamp twin, nothing is active, or the
  // write version is not 2.4.
  if (Stamp == fiErrorFrame || !Active() || Controller()->WriteVersion() != ive2_4) {
    if (TPvID3NumberFrame* Frame = FrameToWrite<TPvID3NumberFrame>(AIndex))
      Frame->SetValue(static_cast<int32_t>(AValue));
    return;
  }
  // A year frame read from a 2.4 tag is not written back; it only has to agree.
  if (TPvID3NumberFrame* Frame = FrameToRead<TPvID3NumberFrame>(AIndex)) Frame->SetValue(static_cast<int32_t>(AValue));
  const TPvID3TimestampFrame* Old = FrameToRead<TPvID3TimestampFrame>(Stamp);
  // A timestamp that held no more than a year stays a year: no day or month is invented.
  const bool YearOnly = Old == nullptr || Old->IsEmpty() || Old->Text().size() <= 4;
  const TPvDateTime Value = WithYear(DateTime(Stamp), AValue);
  // A timestamp of 0 would still be written (as 1899-12-30): no year means no timestamp.
  if (Value == 0) {
    // Deleting a null pointer does nothing, so a missing timestamp is left alone.
    delete FrameToRead<TPvID3TimestampFrame>(Stamp);
    return;
  }
  // The full date is set first so the frame exists; for a bare year its text is then replaced by
  // four digits, e.g. 987 becomes "0987".
  SetDateTime(Stamp, Value);
  if (YearOnly)
    if (TPvID3TimestampFrame* Frame = FrameToWrite<TPvID3TimestampFrame>(Stamp))
      Frame->SetText(PvFormat(u"%.4d", {static_cast<int>(AValue)}));
}

TPvDateTime TPvID3Text::DateTime(TPvID3FrameID AIndex) const {
  return ReadValue<TPvID3TimestampFrame>(&TPvID3TimestampFrame::Value, AIndex);
}

void TPvID3Text::SetDateTime(TPvID3FrameID AIndex, TPvDateTime AValue) {
  WriteValue<TPvID3TimestampFrame>(&TPvID3TimestampFrame::SetValue, AValue, AIndex);
}

uint32_t TPvID3Text::BPM() const { return BPMTextToNumber(Text(fiBPM)); }

void TPvID3Text::SetBPM(uint32_t AValue) {
  const std::string Digits = std::to_string(AValue);
  SetText(fiBPM, std::u16string(Digits.begin(), Digits.end()));
}

uint32_t BPMTextToNumber(std::u16string_view AText) {
  // Leading and trailing spaces and tabs are trimmed, and one leading '+' is dropped.
  const auto IsBlank = [](char16_t C) { return C == u' ' || C == u'\t'; };
  while (!AText.empty() && IsBlank(AText.front())) AText.remove_prefix(1);
  while (!AText.empty() && IsBlank(AText.back())) AText.remove_suffix(1);
  if (!AText.empty() && AText.front() == u'+') AText.remove_prefix(1);
  // The decimal point: the first "." if any, else a ",".
  const char16_t Point = AText.find(u'.') != std::u16string_view::npos ? u'.' : u',';
  std::string Plain;
  bool HadPoint = false;
  for (char16_t C : AText) {
    // Only the first point counts; a second one fails the check, so "1.2.3" gives 0.
    const bool IsPoint = C == Point && !HadPoint;
    // '-' and 'e' pass so that from_chars decides: "1e2" gives 100, and "-5" gives 0 through the
    // Whole check.
    if (!IsPoint && (C < u'0' || C > u'9') && C != u'-' && C != u'e' && C != u'E') return 0;
    HadPoint = HadPoint || IsPoint;
    Plain.push_back(IsPoint ? '.' : static_cast<char>(C));
  }
  double Value = 0;
  const char* End = Plain.data() + Plain.size();
  const auto [Ptr, Error] = std::from_chars(Plain.data(), End, Value);
  // Trailing text that from_chars does not consume, such as "12-", makes Ptr differ from End, so
  // the result is 0.
  if (Plain.empty() || Error != std::errc() || Ptr != End || !std::isfinite(Value)) return 0;
  const double Whole = std::trunc(Value);
  // Truncation toward zero: "128.9" gives 128, "0.5" gives 0, and values above 4294967295 give 0.
  if (Whole <= 0 || Whole > std::numeric_limits<uint32_t>::max()) return 0;
  return static_cast<uint32_t>(Whole);
}

// --- TPvID3Web -------------------------------------------------------------------------------

std::string TPvID3Web::URL(TPvID3FrameID AIndex) const {
  return ReadValue<TPvID3URLFrame>(&TPvID3URLFrame::URL, AIndex);
}

void TPvID3Web::SetURL(TPvID3FrameID AIndex, const std::string& AValue) {
  WriteValue<TPvID3URLFrame>(&TPvID3URLFrame::SetURL, AValue, AIndex);
}

// --- TPvID3Owner -----------------------------------------------------------------------------

using TOwnership = TPvID3OwnershipFrame;

// Ownership accessors take no frame ID; they always address the ownership frame class.
std::string TPvID3Owner::Price() const { return ReadValue<TOwnership>(&TOwnership::PricePayed); }

void TPvID3Owner::SetPrice(const std::string& AValue) { WriteValue<TOwnership>(&TOwnership::SetPricePayed, AValue); }

TPvDateTime TPvID3Owner::DatePurchased() const { return ReadValue<TOwnership>(&TOwnership::DateOfPurch); }

void TPvID3Owner::SetDatePurchased(TPvDateTime AValue) {
  WriteValue<TOwnership>(&TOwnership::SetDateOfPurch, AValue);
}

std::u16string TPvID3Owner::Seller() const { return ReadValue<TOwnership>(&TOwnership::Seller); }

void TPvID3Owner::SetSeller(const std::u16string& AValue) { WriteValue<TOwnership>(&TOwnership::SetSeller, AValue); }

// --- TPvID3Popularimeter ---------------------------------------------------------------------

using TPopularimeter = TPvID3PopularimeterFrame;

std::string TPvID3Popularimeter::EMailAddress() const { return ReadValue<TPopularimeter>(&TPopularimeter::EMailAddress); }

void TPvID3Popularimeter::SetEMailAddress(const std::string& AValue) {
  WriteValue<TPopularimeter>(&TPopularimeter::SetEMailAddress, AValue);
}

uint8_t TPvID3Popularimeter::Rating() const { return ReadValue<TPopularimeter>(&TPopularimeter::Rating); }

void TPvID3Popularimeter::SetRating(uint8_t AValue) { WriteValue<TPopularimeter>(&TPopularimeter::SetRating, AValue); }

uint32_t TPvID3Popularimeter::Counter() const { return ReadValue<TPopularimeter>(&TPopularimeter::Counter); }

void TPvID3Popularimeter::SetCounter(uint32_t AValue) { WriteValue<TPopularimeter>(&TPopularimeter::SetCounter, AValue); }
