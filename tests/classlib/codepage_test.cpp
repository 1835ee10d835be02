#include <gtest/gtest.h>

#include "codepage.h"

namespace {
TEST(Codepage, RussianTextsRoundTripThroughCp1251) {
  std::wstring text = L"Старт копирования ёЁ №";
  std::string bytes = WideToCp1251(text);
  EXPECT_EQ(bytes.size(), text.size());
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD1);  // С
  EXPECT_EQ(Cp1251ToWide(bytes), text);
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) all += static_cast<char>(b);  // 0x98 is unassigned in code page 1251
  EXPECT_EQ(WideToCp1251(Cp1251ToWide(all)), all);
}

TEST(Codepage, WhatCp1251CannotCarryBecomesAQuestionMarkNeverALookAlike) {
  const struct {
    std::wstring text;
    std::string bytes;
  } cases[] = {
      {L"/caf\u00e9", "/caf?"},     // not "/cafe", another folder
      {L"\u0100\u00c5x", "??x"},      // "A" with a macron or a ring
      {L"\u2044\u00bd", "??"},         // fraction slash, one half
      {L"\u00ab\u00bb\u2116", "\xab\xbb\xb9"},  // these three code page 1251 does have
  };
  for (const auto& c : cases) EXPECT_EQ(WideToCp1251(c.text), c.bytes) << testing::PrintToString(c.bytes);
}

TEST(Codepage, StrictConversionRefusesWhatCp1251CannotCarry) {
  std::string bytes = "kept";
  EXPECT_FALSE(TryWideToCp1251(L"日本", bytes));
  EXPECT_FALSE(TryWideToCp1251(L"caf\u00e9", bytes));  // no best fit to "e"
  EXPECT_EQ(bytes, "kept");
  EXPECT_TRUE(TryWideToCp1251(L"файл.txt", bytes));
  EXPECT_EQ(bytes, "\xf4\xe0\xe9\xeb.txt");
}
}  // namespace
