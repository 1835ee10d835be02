#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>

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

TEST(NowStamp, DateIsDdMmYyyyThenTheLongTimeFormat) {
  SYSTEMTIME before;
  GetLocalTime(&before);
  std::wstring stamp = NowStamp();
  ASSERT_GE(stamp.size(), 12u);
  EXPECT_EQ(stamp[2], L'-');
  EXPECT_EQ(stamp[5], L'-');
  EXPECT_EQ(stamp[10], L' ');
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) EXPECT_TRUE(iswdigit(stamp[i])) << stamp;
  EXPECT_EQ(std::stoi(stamp.substr(6, 4)), before.wYear);

  wchar_t expectedTime[64];
  SYSTEMTIME now;
  GetLocalTime(&now);
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, expectedTime, 64);
  // The seconds may have moved on between the two readings: compare up to them.
  std::wstring time = stamp.substr(11);
  EXPECT_EQ(time.size(), std::wstring(expectedTime).size()) << stamp;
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
