#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "handle.h"
#include "tempdir.h"

namespace {
// Opened without sharing: while any handle holds the file, no second open succeeds.
HANDLE OpenAlone(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool IsHeld(const std::wstring& path) { return !TOwnedHandle(OpenAlone(path)).IsOpen(); }

TEST(TOwnedHandle, ClosesOnceWhereverTheHandleMoves) {
  TempDir dir;
  const std::wstring file = dir.File(L"a.txt", "x");
  {
    TOwnedHandle first(OpenAlone(file));
    ASSERT_TRUE(first.IsOpen());
    TOwnedHandle second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(IsHeld(file));
    {
      TOwnedHandle third(INVALID_HANDLE_VALUE);
      third = std::move(second);
      EXPECT_TRUE(IsHeld(file));
    }
    EXPECT_FALSE(IsHeld(file));  // the last owner closed it
    second = TOwnedHandle(OpenAlone(file));
    EXPECT_TRUE(IsHeld(file));
    second = TOwnedHandle(INVALID_HANDLE_VALUE);  // a new value closes the old one
    EXPECT_FALSE(IsHeld(file));
  }
}

TEST(TOwnedHandle, CloseTellsTheOutcomeAndANeverOpenedHandleLeavesTheLastErrorAlone) {
  TempDir dir;
  TOwnedHandle file(OpenAlone(dir.File(L"a.txt", "x")));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.Close());  // nothing held any more

  WIN32_FIND_DATAW fd;
  TOwnedHandle find(FindFirstFileW((dir.Path() + L"\\*").c_str(), &fd), FindClose);
  ASSERT_TRUE(find.IsOpen());
  EXPECT_TRUE(find.Close());  // a search is closed by its own function

  TOwnedHandle none(CreateFileW((dir.Path() + L"\\missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_FALSE(none.IsOpen());
  EXPECT_TRUE(none.Close());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
}  // namespace
