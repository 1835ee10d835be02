#include <gtest/gtest.h>

#include "exceptions.h"
#include "masks.h"

namespace {
TEST(TMask, MatchesWholeNamesByTheMaskRules) {
  const struct {
    const wchar_t* mask;
    const wchar_t* name;
    bool matches;
  } cases[] = {
      {L"*.lnk", L"x.lnk", true},       {L"*.lnk", L"X.LNK", true},      {L"*.lnk", L"x.lnk2", false},
      {L"*.lnk", L".lnk", true},        {L"*", L"", true},               {L"*.*", L"noext", false},
      {L"a?c", L"abc", true},           {L"a?c", L"ac", false},          {L"a?c", L"abbc", false},
      {L"[a-c]x", L"Bx", true},         {L"[a-c]x", L"dx", false},       {L"[!a-c]x", L"dx", true},
      {L"[!a-c]x", L"Ax", false},       {L"[xyz]", L"y", true},          {L"[a-]", L"-", true},
      {L"Отчёт.doc", L"Отчёт.doc", true}, {L"Отчёт.doc", L"ОТЧЁТ.doc", false}, {L"report.doc", L"REPORT.DOC", true},
      {L"*a*b*", L"xxaxxbxx", true},    {L"*a*b", L"ab_ba", false},     {L"[а-я]", L"ж", true},
      {L"[а-я]", L"Ж", false},          {L"*.j?g", L"photo.JPG", true},  {L"*.jpg", L"a.jpg.txt", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMask(c.mask).Matches(c.name), c.matches) << "mask " << testing::PrintToString(std::wstring(c.mask))
                                                         << " name " << testing::PrintToString(std::wstring(c.name));
}

// Range bounds stand as written; only a letter also matches through its other case.
TEST(TMask, RangesCompareOnlyLettersWithoutCase) {
  const struct {
    const wchar_t* mask;
    const wchar_t* name;
    bool matches;
  } cases[] = {
      {L"[0-Z]", L"_", false}, {L"[0-Z]", L"[", false}, {L"[0-Z]", L"5", true},  {L"[0-Z]", L"z", true},
      {L"[A-~]", L"[", true},  {L"[A-~]", L"_", true},  {L"[A-~]", L"b", true},  {L"[A-~]", L"@", false},
      {L"[!0-Z]", L"_", true}, {L"[!A-~]", L"[", false}, {L"[Z-a]", L"_", true}, {L"[Z-a]", L"A", true},
      {L"[Z-a]", L"z", true},  {L"[Z-a]", L"b", false}, {L"[A-C]", L"b", true},  {L"[_]", L"_", true},
      {L"[#-/]", L"+", true},  {L"[#-/]", L"0", false}, {L"x[0-9]", L"X7", true}, {L"[Ё-Я]", L"ж", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMask(c.mask).Matches(c.name), c.matches) << "mask " << testing::PrintToString(std::wstring(c.mask))
                                                         << " name " << testing::PrintToString(std::wstring(c.name));
}

TEST(TMask, MalformedMasksRaiseWithThePosition) {
  const struct {
    const wchar_t* mask;
    const wchar_t* message;
  } cases[] = {
      {L"[abc", L"'[abc' is an invalid mask at (1)"},
      {L"*.[", L"'*.[' is an invalid mask at (3)"},
      {L"a[]", L"'a[]' is an invalid mask at (3)"},
      {L"[!]", L"'[!]' is an invalid mask at (3)"},
      {L"[-z]", L"'[-z]' is an invalid mask at (2)"},
  };
  for (const auto& c : cases) {
    try {
      TMask m(c.mask);
      ADD_FAILURE() << "no exception for " << testing::PrintToString(std::wstring(c.mask));
    } catch (const EMaskException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}
}  // namespace
