/*
 * Converts between calendar dates and the day-count date type, whose day 0 is 30 December 1899, by
 * way of days since 1 January 1970 and proleptic Gregorian arithmetic in 400-year eras. Encoding
 * runs DaysFromCivil and then moves day 0 by UnixToDay0. Decoding clamps the value, truncates it,
 * moves it back and splits it with CivilFromDays. Times are the fraction of a day counted in
 * milliseconds. ComposeDateTime keeps the rule that a date before day 0 has its time subtracted.
 */
#include "platform/PvDate.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

constexpr int64_t MSecsPerDay = 24 * 60 * 60 * 1000;
// Days from 1 January 1970 to 30 December 1899.
constexpr int64_t UnixToDay0 = -25569;
// Far beyond any tag's dates; keeps the integer arithmetic in range for wild doubles.
constexpr double DayLimit = 1e9;

// Days since 1 January 1970 of a proleptic Gregorian date (valid for any year).
int64_t DaysFromCivil(int64_t Y, int64_t M, int64_t D) {
  // Counts the year from March, so a leap day falls at the end of the shifted year.
  Y -= M <= 2;
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t YearOfEra = Y - Era * 400;
  // March becomes month 0. January (M = 1) becomes 10, which gives (1530 + 2) / 5 = 306 days
  // before it. For 1970-01-01 this ends in 0.
  const int64_t DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + DayOfEra - 719468;
}

void CivilFromDays(int64_t Z, int64_t& Y, int& M, int& D) {
  Z += 719468;
  // Floors the division for negative day counts, which plain integer division would round toward
  // zero.
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64_t DayOfEra = Z - Era * 146097;
  // Removes the era's leap days before dividing, so the year of the era stays in 0..399.
  const int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const int64_t MP = (5 * DayOfYear + 2) / 153;
  D = static_cast<int>(DayOfYear - (153 * MP + 2) / 5 + 1);
  M = static_cast<int>(MP < 10 ? MP + 3 : MP - 9);
  // January and February are the last months of the shifted year, so they belong to the next
  // calendar year.
  Y = YearOfEra + Era * 400 + (M <= 2);
}

double Clamped(double ADate) {
  // NaN reads as day 0, which is 30 December 1899.
  if (std::isnan(ADate)) return 0;
  if (ADate > DayLimit) return DayLimit;
  if (ADate < -DayLimit) return -DayLimit;
  return ADate;
}

}  // namespace

bool IsLeapYear(int AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

int DaysInMonth(int AYear, int AMonth) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (AMonth < 1 || AMonth > 12) return 0;
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : Days[AMonth - 1];
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TPvDateTime& ADate) {
  // An invalid month makes DaysInMonth return 0, so any day fails the check.
  if (AYear < 1 || AYear > 9999 || ADay < 1 || ADay > DaysInMonth(AYear, AMonth)) return false;
  ADate = static_cast<double>(DaysFromCivil(AYear, AMonth, ADay) - UnixToDay0);
  return true;
}

bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond, TPvDateTime& ATime) {
  if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59 ||
      AMilliSecond < 0 || AMilliSecond > 999)
    return false;
  const int64_t MSecs = ((AHour * 60 + AMinute) * 60 + ASecond) * int64_t{1000} + AMilliSecond;
  ATime = static_cast<double>(MSecs) / MSecsPerDay;
  return true;
}

TPvDateTime EncodeDateOrApprox(int AYear, int AMonth, int ADay) {
  if (AYear >= 1 && AYear <= 9999) {
    TPvDateTime Result = 0;
    // A year in range but an impossible day or month gives 0, not an approximation.
    return TryEncodeDate(AYear, AMonth, ADay, Result) ? Result : 0;
  }
  constexpr double DaysPerYear = 365.2422454;
  constexpr double DaysPerMonth = 30.436853783333333334;
  const double YearPart = AYear <= 0
                              ? std::trunc(AYear * DaysPerYear - 693593)
                              : std::trunc((AYear - 1.0) * DaysPerYear - 693593 + 1.7882454);
  return YearPart + std::nearbyint((AMonth - 1) * DaysPerMonth) + (ADay - 1);
}

void DecodeDate(TPvDateTime ADate, int& AYear, int& AMonth, int& ADay) {
  int64_t Year = 0;
  // Truncates toward zero. -1.25 becomes day -1, which is 29 December 1899.
  CivilFromDays(static_cast<int64_t>(std::trunc(Clamped(ADate))) + UnixToDay0, Year, AMonth, ADay);
  AYear = static_cast<int>(Year);
}

void DecodeTime(TPvDateTime ADate, int& AHour, int& AMinute, int& ASecond, int& AMilliSecond) {
  const double Value = Clamped(ADate);
  // fabs makes a negative value's fraction count forward too. -1.25 gives 0.25, which is 21 600
  // 000 ms, or 06:00.
  int64_t MSecs = std::llround(std::fabs(Value - std::trunc(Value)) * MSecsPerDay);
  // A fraction that rounds up to a whole day stays at 23:59:59.999.
  if (MSecs >= MSecsPerDay) MSecs = MSecsPerDay - 1;
  AMilliSecond = static_cast<int>(MSecs % 1000);
  ASecond = static_cast<int>(MSecs / 1000 % 60);
  AMinute = static_cast<int>(MSecs / 60000 % 60);
  AHour = static_cast<int>(MSecs / 3600000);
}

TPvDateTime ComposeDateTime(TPvDateTime ADate, TPvDateTime ATime) {
  const double Day = std::trunc(ADate);
  const double Time = std::fabs(ATime - std::trunc(ATime));
  // Day -1 with time 0.25 gives -1.25.
  return Day < 0 ? Day - Time : Day + Time;
}

int CurrentYear() {
  const std::time_t Now = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Now, &Local);
  return Local.tm_year + 1900;
}
