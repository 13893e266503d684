#pragma once
// The date type: a day count with 30 December 1899 as day 0 and the time of day as the
// fraction. Before day 0 the fraction still counts forward from midnight (-1.25 is
// 29 December 1899, 06:00), so compose dates and times with ComposeDateTime.
using TPvDateTime = double;

bool IsLeapYear(int AYear);
int DaysInMonth(int AYear, int AMonth);

// Years 1 to 9999 only; false (ADate untouched) for anything that is no calendar date.
bool TryEncodeDate(int AYear, int AMonth, int ADay, TPvDateTime& ADate);
bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond, TPvDateTime& ATime);

// The date of a year, month and day: 0 when it is no calendar date in years 1 to 9999; for a
// year outside 1 to 9999 an approximate day count that never fails (year 0 gives 1 January
// of year 1).
TPvDateTime EncodeDateOrApprox(int AYear, int AMonth, int ADay);

// Proleptic Gregorian for any finite value (years may fall outside 1 to 9999).
void DecodeDate(TPvDateTime ADate, int& AYear, int& AMonth, int& ADay);
void DecodeTime(TPvDateTime ADate, int& AHour, int& AMinute, int& ASecond, int& AMilliSecond);

// ADate's day with ATime's time of day, whatever the sign of ADate.
TPvDateTime ComposeDateTime(TPvDateTime ADate, TPvDateTime ATime);

int CurrentYear();
