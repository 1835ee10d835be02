#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "registry.h"

namespace {
// A key of this test process's own under the current user, removed afterwards.
class RegistryTest : public ::testing::Test {
protected:
  const std::wstring key = L"Software\\TarquenTest\\registry_" + std::to_wstring(GetCurrentProcessId());

  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }

  void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY h;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(h, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(h);
  }
  bool KeyExists() {
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }
};

TEST_F(RegistryTest, OpensWithoutCreatingOnlyAnExistingKey) {
  TRegistry reg(KEY_READ);
  EXPECT_EQ(reg.Access(), static_cast<REGSAM>(KEY_READ));
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey(key, false));
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_FALSE(reg.ValueExists(L""));
  EXPECT_FALSE(KeyExists());

  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(key + L"\\a\\b", true));  // missing levels are made
  writer.WriteString(L"x", L"1");
  writer.CloseKey();
  EXPECT_FALSE(writer.ValueExists(L"x"));  // no key open any more

  // After a close, the next open starts at the root again.
  ASSERT_TRUE(reg.OpenKey(key + L"\\a", false));
  ASSERT_TRUE(reg.OpenKey(L"b", false));  // relative to the open key
  EXPECT_TRUE(reg.ValueExists(L"x"));
  EXPECT_FALSE(reg.OpenKey(L"missing", false));
  EXPECT_EQ(reg.CurrentKey(), nullptr);
}

TEST_F(RegistryTest, WritesTextWithItsTerminatingZero) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(L"C:\\A B\\Vorlant", L"~ RUNASADMIN RUNASINVOKER");
    reg.WriteString(L"ru", L"Отправить");
  }
  HKEY h;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(h, L"C:\\A B\\Vorlant", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(h);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 26u * sizeof(wchar_t));

  TRegistry reg(KEY_READ);
  ASSERT_TRUE(reg.OpenKey(key, false));
  EXPECT_EQ(reg.ReadString(L"ru"), L"Отправить");
}

struct ReadCase {
  const wchar_t* name;
  DWORD type;
  std::wstring data;  // raw bytes as wide characters, without an added NUL
  const wchar_t* expected;
  const wchar_t* error;  // the raised text, or null
};

TEST_F(RegistryTest, ReadsTextAndExpandableTextAsStoredAndRaisesForOtherTypes) {
  const ReadCase cases[] = {
      {L"sz", REG_SZ, std::wstring(L"C:\\Tools\\\0", 10), L"C:\\Tools\\", nullptr},
      {L"noNul", REG_SZ, L"abc", L"abc", nullptr},
      {L"cut", REG_SZ, std::wstring(L"ab\0cd\0", 6), L"ab", nullptr},
      {L"expand", REG_EXPAND_SZ, std::wstring(L"%USERPROFILE%\\SendTo\0", 21), L"%USERPROFILE%\\SendTo", nullptr},
      {L"empty", REG_SZ, L"", L"", nullptr},
      {L"emptyBinary", REG_BINARY, L"", L"", nullptr},
      {L"dword", REG_DWORD, std::wstring(L"\x0007\0", 2), L"", L"Invalid data type for 'dword'"},
      {L"binary", REG_BINARY, L"ab", L"", L"Invalid data type for 'binary'"},
  };
  for (const auto& c : cases)
    SetRaw(c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size() * sizeof(wchar_t)));

  TRegistry reg(KEY_READ);
  ASSERT_TRUE(reg.OpenKey(key, false));
  EXPECT_FALSE(reg.ValueExists(L"missing"));
  EXPECT_EQ(reg.ReadString(L"missing"), L"");
  for (const auto& c : cases) {
    EXPECT_TRUE(reg.ValueExists(c.name)) << c.name;
    if (c.error) {
      try {
        reg.ReadString(c.name);
        ADD_FAILURE() << c.name << " did not raise";
      } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
    } else {
      EXPECT_EQ(reg.ReadString(c.name), c.expected) << c.name;
    }
  }
}

TEST_F(RegistryTest, RefusedWriteRaisesWithTheValueName) {
  SetRaw(L"x", REG_SZ, L"", 0);
  TRegistry reg(KEY_READ);
  ASSERT_TRUE(reg.OpenKey(key, false));
  try {
    reg.WriteString(L"Имя", L"data");
    ADD_FAILURE() << "a write through a read-only key did not raise";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), L"Failed to set data for 'Имя'");
  }
  reg.CloseKey();
  EXPECT_THROW(reg.WriteString(L"x", L"data"), ERegistryException);  // no key open
}
}  // namespace
