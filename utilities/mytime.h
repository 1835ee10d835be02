#pragma once
// Time texts: remaining-time display and log stamps.
#include <windows.h>

#include <string>

// H:MM:SS, hours without bound; a negative count is written with one leading "-" (-0:01:05).
std::wstring FormatHMS(int seconds);

// What the long time format is built from: the regional settings' hour with or without a
// leading zero, their time separator, and for a 12-hour clock their AM and PM texts and where
// those stand.
struct TTimeFormatParts {
  bool leadingZero = false;
  std::wstring separator = L":";
  bool twelveHour = false;
  std::wstring am, pm;
  bool markFirst = false;
};
// The user's regional settings, read afresh.
TTimeFormatParts UserTimeFormatParts();
// The time of day in the long time format: h or hh, the separator, mm, the separator, ss,
// and the AM or PM text before or after with one blank (none when that text is empty).
std::wstring FormatLongTime(const TTimeFormatParts& parts, const SYSTEMTIME& time);
// "dd-mm-yyyy", one blank, and the time of day in the long time format.
std::wstring FormatStamp(const TTimeFormatParts& parts, const SYSTEMTIME& date, const SYSTEMTIME& time);
// The stamp of the present moment under the user's settings as the program found them at its
// first stamp.
std::wstring NowStamp();
