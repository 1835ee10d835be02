#include "convert.h"

#include <gtest/gtest.h>

#include "codepage.h"

namespace {

TEST(StrToInt, WholeNumbersOf32Bits) {
  const struct {
    const wchar_t* text;
    int32_t value;
  } cases[] = {{L"0", 0},          {L"10", 10},     {L"007", 7},
               {L"  5", 5},        {L"+7", 7},      {L"-1", -1},
               {L"256", 256},      {L"2147483647", INT32_MAX}, {L"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << WideToUtf8(c.text);
}

TEST(StrToInt, AnythingElseRaisesWithTheText) {
  for (const wchar_t* text : {L"", L" ", L"+", L"-", L"a1", L"1a", L"5 ", L"1.5", L"2147483648", L"-2147483649",
                              L"99999999999999999999", L"\x0661"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << WideToUtf8(text) << " was taken";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), L"'" + std::wstring(text) + L"' is not a valid integer value");
    }
  }
}

}  // namespace
