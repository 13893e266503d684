/*
 * Checks the PvDate conversions between calendar dates and a day count in which day 0 is 30
 * December 1899. Dates are encoded with TryEncodeDate, which reports failure, and with
 * EncodeDateOrApprox, which always returns a number. Years outside 1 to 9999 are approximated.
 * Times become fractions of a day, and ComposeDateTime joins a day and a time. Decoding must give
 * fields in range for any double.
 */
#include <gtest/gtest.h>

#include "platform/PvDate.h"

namespace {

TEST(Date, EncodesAndDecodesCalendarDates) {
  struct Case {
    int Y, M, D;
    double Day;
  };
  // Days count from 1899-12-30, so 12-31 is day 1 and 1900-01-01 is day 2. The table spans the
  // whole range, from year 1 to year 9999.
  const Case Cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 29, -1},   {1900, 1, 1, 2},       {2000, 2, 29, 36585},
      {2024, 3, 1, 45352},   {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
  };
  for (const Case& C : Cases) {
    // The value is preset to -7 so a success that writes nothing shows up as a mismatch.
    TPvDateTime Value = -7;
    ASSERT_TRUE(TryEncodeDate(C.Y, C.M, C.D, Value)) << C.Y << "-" << C.M << "-" << C.D;
    EXPECT_EQ(Value, C.Day);
    EXPECT_EQ(EncodeDateOrApprox(C.Y, C.M, C.D), C.Day);
    int Y, M, D;
    DecodeDate(Value, Y, M, D);
    // Packing each date as YYYYMMDD (2024-3-1 becomes 20240301) makes a failure show one readable
    // number.
    EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D);
  }
}

TEST(Date, RefusesWhatIsNoCalendarDate) {
  // These cover: 2023 is no leap year, April has 30 days, months 0 and 13, day 0, years 0 and
  // 10000 outside 1..9999, and 1900, which is divisible by 100 but not by 400.
  const int Bad[][3] = {{2023, 2, 29}, {2024, 4, 31}, {2024, 0, 1}, {2024, 13, 1},
                        {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}, {1900, 2, 29}};
  for (const auto& B : Bad) {
    TPvDateTime Value = 123;
    EXPECT_FALSE(TryEncodeDate(B[0], B[1], B[2], Value));
    // A refused date must leave the output parameter as it was.
    EXPECT_EQ(Value, 123);
  }
  // A year inside the calendar with an impossible month or day gives 0, not an approximation.
  EXPECT_EQ(EncodeDateOrApprox(2023, 2, 29), 0);
  EXPECT_EQ(EncodeDateOrApprox(2024, 13, 1), 0);
}

TEST(Date, ApproximatesYearsOutsideTheCalendar) {
  struct Case {
    int Y, M, D;
    double Day;
  };
  const Case Cases[] = {
      {0, 1, 1, -693593},                  // an empty timestamp: 1 January of year 1
      {0, 3, 5, -693593 + 61 + 4},         // round(2 * 30.4368...) = 61
      {-1, 1, 1, -693958},                 // trunc(-365.2422454 - 693593)
      {10000, 1, 1, 2958466},              // trunc(9999 * 365.2422454 - 693593 + 1.7882454)
      {10000, 2, 1, 2958466 + 30},
  };
  for (const Case& C : Cases) EXPECT_EQ(EncodeDateOrApprox(C.Y, C.M, C.D), C.Day) << C.Y;
  int Y, M, D;
  // Day 2958466 is one past 9999-12-31, and decoding it must give year 10000, not a clamped year.
  DecodeDate(2958466, Y, M, D);
  EXPECT_EQ(Y, 10000);
}

TEST(Date, TimesAndComposition) {
  TPvDateTime Time = 0;
  // Six hours is 21600 of 86400 seconds, a quarter of a day.
  ASSERT_TRUE(TryEncodeTime(6, 0, 0, 0, Time));
  EXPECT_EQ(Time, 0.25);
  // Hours must be 0..23 and minutes 0..59.
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, Time));
  EXPECT_FALSE(TryEncodeTime(10, 60, 0, 0, Time));

  struct Case {
    double Day, Time, Value;
  };
  // Before day 0 the time of day is still counted forward from midnight.
  const Case Cases[] = {{45352, 0.25, 45352.25}, {-1, 0.25, -1.25}, {0, 0.5, 0.5}};
  for (const Case& C : Cases) {
    const TPvDateTime V = ComposeDateTime(C.Day, C.Time);
    EXPECT_EQ(V, C.Value);
    int H, N, S, Ms, Y, M, D;
    DecodeTime(V, H, N, S, Ms);
    // Time is compared in whole seconds. For example, 0.25 * 86400 = 21600 = 6 * 3600.
    EXPECT_EQ(H * 3600 + N * 60 + S, static_cast<int>(C.Time * 86400));
    // For -1.25 the date must decode as day -1, not as floor(-1.25) = -2, or the re-encode below
    // would differ.
    DecodeDate(V, Y, M, D);
    TPvDateTime Back = 0;
    ASSERT_TRUE(TryEncodeDate(Y, M, D, Back));
    EXPECT_EQ(Back, C.Day);
  }
  int H, N, S, Ms;
  // The time is 0.1 ms before midnight of day 45352.
  DecodeTime(45352.0 + (23 * 3600 + 59 * 60 + 59.9999) / 86400.0, H, N, S, Ms);
  EXPECT_EQ(H, 23);  // rounding never yields hour 24
}

TEST(Date, DecodingNeverFails) {
  int Y, M, D, H, N, S, Ms;
  // Huge magnitudes and NaN have no real date, so only the ranges of the fields are checked below.
  for (double V : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    DecodeDate(V, Y, M, D);
    DecodeTime(V, H, N, S, Ms);
    EXPECT_TRUE(M >= 1 && M <= 12 && D >= 1 && D <= 31 && H >= 0 && H < 24);
  }
}

}  // namespace
