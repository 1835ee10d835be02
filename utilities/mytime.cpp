#include "mytime.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {
std::wstring TwoDigits(int64_t n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); }
}  // namespace

std::wstring FormatHMS(int seconds) {
  // 64 bits, so that the most negative count has a magnitude too.
  int64_t s = seconds;
  std::wstring sign;
  if (s < 0) {
    sign = L"-";
    s = -s;
  }
  int64_t hours = s / 3600, rest = s - hours * 3600;
  int64_t minutes = rest / 60, secs = rest - minutes * 60;
  return sign + std::to_wstring(hours) + L":" + TwoDigits(minutes) + L":" + TwoDigits(secs);
}

std::wstring NowStamp() {
  // Time first, then the date: two separate readings of the clock.
  SYSTEMTIME time, date;
  GetLocalTime(&time);
  GetLocalTime(&date);
  wchar_t dateText[16];
  swprintf(dateText, 16, L"%02u-%02u-%04u", date.wDay, date.wMonth, date.wYear);
  wchar_t timeText[64] = L"";
  // A null format asks for the user's long time format.
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, timeText, 64);
  return std::wstring(dateText) + L" " + timeText;
}
