/*
 * Gives registry values known contents and checks what the four folder lookups make of them. Each
 * test first builds a ShellFolderValues guard, which takes the lock shared by the test processes
 * and saves the real values; its destructor puts them back, so nothing may be changed before it
 * exists. Two tests run every row of kLookups, and the third follows the common desktop's
 * fallback.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "mysys.h"
#include "registry.h"
#include "shellfolder_values.h"

namespace {
struct LookupCase {
  const char* what;
  DWORD type;          // 0: the value is removed
  std::wstring data;   // stored with a NUL
  const wchar_t* expected;
};

// Holds a pointer and not a copy, so that a test can tell the common desktop's row by its address.
struct Lookup {
  const char* name;
  const ShellFolderValue* value;
  std::function<std::wstring()> call;
};

const Lookup kLookups[] = {
    {"GetSendToFolder", &kSendTo, GetSendToFolder},
    {"GetDesktopFolder", &kDesktop, GetDesktopFolder},
    {"GetCommonDesktopFolder", &kCommonDesktop, GetCommonDesktopFolder},
    {"GetProgramFilesFolder", &kProgramFiles, GetProgramFilesFolder},
};

TEST(ShellFolders, EachLookupReadsItsValueAndGivesOneTrailingBackslash) {
  ShellFolderValues guard;
  const LookupCase cases[] = {
      {"text", REG_SZ, L"C:\\Documents and Settings\\user\\SendTo", L"C:\\Documents and Settings\\user\\SendTo\\"},
      {"several backslashes", REG_SZ, L"C:\\Program Files\\\\\\", L"C:\\Program Files\\"},
      {"expandable, unexpanded", REG_EXPAND_SZ, L"%USERPROFILE%\\SendTo", L"%USERPROFILE%\\SendTo\\"},
      {"Cyrillic", REG_SZ, L"D:\\Рабочий стол", L"D:\\Рабочий стол\\"},
      {"empty", REG_SZ, L"", L""},
      {"missing", 0, L"", L""},
  };
  // The user's desktop stands behind the common one; give it a value no case uses.
  for (const auto& lookup : kLookups) {
    for (const auto& c : cases) {
      // Set before the case's own value: in the GetDesktopFolder rows both are the same value, and
      // the case must win.
      ShellFolderValues::SetText(kDesktop, REG_SZ, L"U:\\Desk");
      if (c.type)
        ShellFolderValues::SetText(*lookup.value, c.type, c.data);
      else
        ShellFolderValues::Delete(*lookup.value);
      std::wstring expected = c.expected;
      if (lookup.value == &kCommonDesktop && expected.empty()) expected = L"U:\\Desk\\";
      auto before = ShellFolderValues::Read(*lookup.value);
      EXPECT_EQ(lookup.call(), expected) << lookup.name << ", " << c.what;
      // Read only: nothing was created or rewritten.
      auto after = ShellFolderValues::Read(*lookup.value);
      EXPECT_EQ(after.exists, before.exists) << lookup.name << ", " << c.what;
      EXPECT_EQ(after.data, before.data) << lookup.name << ", " << c.what;
    }
  }
}

TEST(ShellFolders, CommonDesktopFallsBackToTheUsersAndIsEmptyWithoutBoth) {
  ShellFolderValues guard;
  ShellFolderValues::Delete(kCommonDesktop);
  ShellFolderValues::SetText(kDesktop, REG_SZ, L"C:\\Users\\u\\Desktop\\");
  EXPECT_EQ(GetCommonDesktopFolder(), L"C:\\Users\\u\\Desktop\\");
  ShellFolderValues::Delete(kDesktop);
  EXPECT_EQ(GetCommonDesktopFolder(), L"");
  // The lookups must not recreate a value they found missing.
  EXPECT_FALSE(ShellFolderValues::Read(kCommonDesktop).exists);
  EXPECT_FALSE(ShellFolderValues::Read(kDesktop).exists);
}

TEST(ShellFolders, AValueThatIsNotTextRaises) {
  ShellFolderValues guard;
  for (const auto& lookup : kLookups) {
    // The length is given because the bytes hold NULs; without it the string would end after the
    // first byte.
    ShellFolderValues::Set(*lookup.value, REG_DWORD, std::string("\x05\0\0\0", 4));
    try {
      lookup.call();
      ADD_FAILURE() << lookup.name << " did not raise";
    } catch (const ERegistryException& e) {
      // The name shows which value raised: the user's desktop still holds binary data from its own
      // turn when the common one is tried.
      EXPECT_EQ(e.Message(), std::wstring(L"Invalid data type for '") + lookup.value->name + L"'") << lookup.name;
    }
    ShellFolderValues::Set(*lookup.value, REG_BINARY, "ab");
    EXPECT_THROW(lookup.call(), ERegistryException) << lookup.name;
  }
}
}  // namespace
