#include <gtest/gtest.h>

#include "exceptions.h"
#include "stringlist.h"
#include "tempdir.h"

namespace {
TEST(TStringList, ReadsEveryKindOfLineEnd) {
  TempDir dir;
  const struct {
    std::string bytes;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"", {}},
      {"/a\r\n/b\r\n", {L"/a", L"/b"}},
      {"/a\n/b", {L"/a", L"/b"}},
      {"/a\r/b\r", {L"/a", L"/b"}},
      {"\r\n\r\n", {L"", L""}},
      {" /a \r\n\n/b", {L" /a ", L"", L"/b"}},
      {"/\xe7\xe0\xe3\xf0\xf3\xe7\xea\xe0\r\n", {L"/загрузка"}},
  };
  for (const auto& c : cases) {
    std::wstring file = dir.File(L"list.path", c.bytes);
    TStringList list;
    list.Add(L"dropped");
    list.LoadFromFile(file);
    EXPECT_EQ(list.Strings(), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TStringList, WritesCp1251WithCrLfAfterEveryLine) {
  TempDir dir;
  TStringList list;
  list.Add(L"/upload");
  list.Add(L"");
  list.Add(L"/фото");
  std::wstring file = dir.Path() + L"\\out.path";
  list.SaveToFile(file);
  EXPECT_EQ(ReadFileBytes(file), "/upload\r\n\r\n/\xf4\xee\xf2\xee\r\n");
}

TEST(TStringList, FileErrorsCarryTheNameAndTheReason) {
  TempDir dir;
  TStringList list;
  std::wstring missing = dir.Path() + L"\\missing.path";
  try {
    list.LoadFromFile(missing);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message().rfind(L"Cannot open file \"" + missing + L"\". ", 0), 0u);
    EXPECT_GT(e.Message().size(), missing.size() + 21);
  }
  std::wstring inMissingFolder = dir.Path() + L"\\no\\such\\x.path";
  try {
    list.SaveToFile(inMissingFolder);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind(L"Cannot create file \"" + inMissingFolder + L"\". ", 0), 0u);
  }
}

TEST(TStringList, ALineCp1251CannotHoldLeavesTheFileUntouched) {
  TempDir dir;
  std::wstring file = dir.File(L"list.path", "/upload\r\n");
  TStringList list;
  list.Add(L"/upload");
  list.Add(L"/caf\u00e9");  // best fit would write "/cafe", another folder
  try {
    list.SaveToFile(file);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind(L"Cannot create file \"" + file + L"\". ", 0), 0u);
  }
  EXPECT_EQ(ReadFileBytes(file), "/upload\r\n");
}
}  // namespace
