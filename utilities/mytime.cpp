#include "mytime.h"

#include <cstdint>
#include <cstdio>

namespace {
std::wstring TwoDigits(int64_t n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); }

std::wstring LocaleText(LCTYPE item) {
  wchar_t buffer[128] = L"";
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 128) == 0) return L"";
  return buffer;
}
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

TTimeFormatParts UserTimeFormatParts() {
  TTimeFormatParts parts;
  parts.leadingZero = LocaleText(LOCALE_ITLZERO) == L"1";
  parts.separator = LocaleText(LOCALE_STIME);
  parts.twelveHour = LocaleText(LOCALE_ITIME) == L"0";
  parts.am = LocaleText(LOCALE_S1159);
  parts.pm = LocaleText(LOCALE_S2359);
  parts.markFirst = LocaleText(LOCALE_ITIMEMARKPOSN) == L"1";
  return parts;
}

std::wstring FormatLongTime(const TTimeFormatParts& parts, const SYSTEMTIME& time) {
  int hour = time.wHour;
  std::wstring mark;
  if (parts.twelveHour) {
    mark = hour < 12 ? parts.am : parts.pm;
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::wstring text = (parts.leadingZero ? TwoDigits(hour) : std::to_wstring(hour)) + parts.separator +
                      TwoDigits(time.wMinute) + parts.separator + TwoDigits(time.wSecond);
  if (mark.empty()) return text;
  return parts.markFirst ? mark + L" " + text : text + L" " + mark;
}

std::wstring FormatStamp(const TTimeFormatParts& parts, const SYSTEMTIME& date, const SYSTEMTIME& time) {
  wchar_t dateText[16];
  swprintf(dateText, 16, L"%02u-%02u-%04u", date.wDay, date.wMonth, date.wYear);
  return std::wstring(dateText) + L" " + FormatLongTime(parts, time);
}

std::wstring NowStamp() {
  // Built once, as the program's time format is: later changes of the settings do not apply.
  static const TTimeFormatParts parts = UserTimeFormatParts();
  // Time first, then the date: two separate readings of the clock.
  SYSTEMTIME time, date;
  GetLocalTime(&time);
  GetLocalTime(&date);
  return FormatStamp(parts, date, time);
}
