#include <gtest/gtest.h>
#include <windows.h>

#include "myinet.h"
#include "mytime.h"

namespace {
TEST(FormatHMS, FollowsTheTableAndSignsNegativeCounts) {
  const struct {
    int seconds;
    const wchar_t* text;
  } cases[] = {
      {0, L"0:00:00"},       {9, L"0:00:09"},        {61, L"0:01:01"},        {3599, L"0:59:59"},
      {3600, L"1:00:00"},    {86399, L"23:59:59"},   {86400, L"24:00:00"},    {360000, L"100:00:00"},
      {-65, L"-0:01:05"},    {-3600, L"-1:00:00"},   {-2147483647 - 1, L"-596523:14:08"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatHMS(c.seconds), c.text) << c.seconds;
}

SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

TEST(FormatStamp, BuildsTheLongTimeFormatFromTheSettingsParts) {
  TTimeFormatParts plain;  // 24 hours, no leading zero, ":"
  TTimeFormatParts zero = plain;
  zero.leadingZero = true;
  TTimeFormatParts dots = plain;
  dots.separator = L".";
  TTimeFormatParts twelve = plain;
  twelve.twelveHour = true;
  twelve.am = L"AM";
  twelve.pm = L"PM";
  TTimeFormatParts twelveFirst = twelve;
  twelveFirst.markFirst = true;
  twelveFirst.leadingZero = true;
  TTimeFormatParts marksOnly24 = plain;  // AM and PM texts count only for a 12-hour clock
  marksOnly24.am = L"AM";
  marksOnly24.pm = L"PM";
  TTimeFormatParts noMarks = plain;
  noMarks.twelveHour = true;
  const struct {
    const char* name;
    const TTimeFormatParts& parts;
    SYSTEMTIME date, time;
    const wchar_t* stamp;
  } cases[] = {
      {"worked example", plain, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 9, 5, 7), L"05-03-2019 9:05:07"},
      {"afternoon", plain, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 14, 15, 0), L"05-03-2019 14:15:00"},
      {"midnight", plain, At(2020, 12, 31, 0, 0, 0), At(2020, 12, 31, 0, 0, 0), L"31-12-2020 0:00:00"},
      {"leading zero", zero, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 9, 5, 7), L"05-03-2019 09:05:07"},
      {"separator", dots, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 9, 5, 7), L"05-03-2019 9.05.07"},
      {"12 h morning", twelve, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 9, 5, 7), L"05-03-2019 9:05:07 AM"},
      {"12 h afternoon", twelve, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 14, 15, 0), L"05-03-2019 2:15:00 PM"},
      {"12 h midnight", twelve, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 0, 30, 0), L"05-03-2019 12:30:00 AM"},
      {"12 h noon", twelve, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 12, 0, 1), L"05-03-2019 12:00:01 PM"},
      {"12 h mark first", twelveFirst, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 21, 5, 7), L"05-03-2019 PM 09:05:07"},
      {"24 h with marks", marksOnly24, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 21, 5, 7), L"05-03-2019 21:05:07"},
      {"12 h empty marks", noMarks, At(2019, 3, 5, 0, 0, 0), At(2019, 3, 5, 21, 5, 7), L"05-03-2019 9:05:07"},
      // The date and the time are separate readings: each part comes from its own.
      {"two readings", plain, At(2019, 3, 6, 0, 0, 0), At(2019, 3, 5, 23, 59, 59), L"06-03-2019 23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatStamp(c.parts, c.date, c.time), c.stamp) << c.name;
}

// The present moment under the user's own settings: between two readings of the clock.
TEST(NowStamp, IsThePresentMomentUnderTheUserSettings) {
  const TTimeFormatParts parts = UserTimeFormatParts();
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  const std::wstring stamp = NowStamp();
  GetLocalTime(&after);
  bool found = false;
  // Every second from the first reading to the second (a midnight between them included).
  FILETIME from, to;
  SystemTimeToFileTime(&before, &from);
  SystemTimeToFileTime(&after, &to);
  ULARGE_INTEGER t{}, end{};
  t.LowPart = from.dwLowDateTime;
  t.HighPart = from.dwHighDateTime;
  end.LowPart = to.dwLowDateTime;
  end.HighPart = to.dwHighDateTime;
  t.QuadPart -= t.QuadPart % 10000000;
  for (; t.QuadPart <= end.QuadPart && !found; t.QuadPart += 10000000) {
    FILETIME ft{t.LowPart, t.HighPart};
    SYSTEMTIME s;
    FileTimeToSystemTime(&ft, &s);
    found = stamp == FormatStamp(parts, s, s);
  }
  EXPECT_TRUE(found) << testing::PrintToString(stamp);
  EXPECT_EQ(stamp.substr(2, 1) + stamp.substr(5, 1) + stamp.substr(10, 1), L"-- ");
}

TEST(IsNumericAddress, CountsOnlyDigitsAndDots) {
  const struct {
    const wchar_t* text;
    bool numeric;
  } cases[] = {
      {L"192.168.0.10", true}, {L"", true},           {L"999.1", true}, {L"1..2", true},
      {L"localhost", false},   {L" 127.0.0.1", false}, {L"-1", false},   {L"127.0.0.1 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumericAddress(c.text), c.numeric) << c.text;
}

TEST(ResolveHost, NumericTextsComeBackUnlookedUp) {
  std::wstring address = L"old";
  EXPECT_TRUE(ResolveHost(L"192.168.0.10", address));
  EXPECT_EQ(address, L"192.168.0.10");
  EXPECT_TRUE(ResolveHost(L"", address));
  EXPECT_EQ(address, L"");
}

TEST(ResolveHost, LocalhostGivesALoopbackAddress) {
  std::wstring address;
  ASSERT_TRUE(ResolveHost(L"localhost", address));
  EXPECT_EQ(address.rfind(L"127.", 0), 0u) << address;
}

TEST(ResolveHost, UnresolvableNameLeavesAddressUntouched) {
  // A label over 63 characters cannot be put into a DNS query: the lookup fails on this
  // machine without any packet leaving it.
  std::wstring address = L"untouched";
  EXPECT_FALSE(ResolveHost(std::wstring(70, L'q') + L".invalid", address));
  EXPECT_EQ(address, L"untouched");
}
}  // namespace
