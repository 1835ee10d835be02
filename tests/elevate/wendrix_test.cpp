#include <gtest/gtest.h>
#include <windows.h>

#include "layers_values.h"
#include "scripted_dialogs.h"
#include "tempdir.h"
#include "wendrix.h"

#include <aclapi.h>

namespace {
const wchar_t kLong[] = L"Wendrix ok,чтобы изменения вступили в силу,перезапустите программу";

// In-process runs: the boxes are scripted, the values land in the real registry.
class WendrixRun : public ::testing::Test {
protected:
  void TearDown() override { DeleteLayerValuesUnder(tmp.Path()); }

  std::wstring RunAndGetMessage(const std::vector<std::wstring>& params, int expectedExit = 0) {
    ScriptedDialogs dialogs;
    EXPECT_EQ(WendrixMain(params), expectedExit);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    if (dialogs.asked.empty()) return L"";
    EXPECT_EQ(dialogs.asked[0].caption, L"elevate_tests");
    return dialogs.asked[0].text;
  }

  TempDir tmp;
};

TEST_F(WendrixRun, NamesTheValueByThePathWithoutItsLastExtension) {
  const std::wstring dotted = tmp.File(L"a.b.exe");
  const std::wstring bare = tmp.File(L"tool");
  EXPECT_EQ(RunAndGetMessage({dotted}), kLong);
  EXPECT_EQ(RunAndGetMessage({L"\"" + bare + L"\"", L"nomessage"}), L"Wendrix - OK");  // quotes left in go too

  auto values = LayerValuesUnder(tmp.Path());
  ASSERT_EQ(values.size(), 2u);
  for (const auto& v : values) {
    EXPECT_TRUE(v.name == tmp.Path() + L"\\a.b" || v.name == bare) << std::string(v.name.begin(), v.name.end());
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(v.data, RunAsAdminBytes());
  }
}

TEST_F(WendrixRun, ARelativePathNamesTheValueByItselfAndBadPathsWriteNothing) {
  tmp.File(L"Wx" + std::to_wstring(GetCurrentProcessId()) + L".exe");
  const std::wstring base = L"Wx" + std::to_wstring(GetCurrentProcessId());
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  SetCurrentDirectoryW(tmp.Path().c_str());
  EXPECT_EQ(RunAndGetMessage({base + L".exe", L"NoMessage"}), kLong);
  SetCurrentDirectoryW(before);
  auto values = LayerValuesUnder(base);
  DeleteLayerValuesUnder(base);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].name, base);

  EXPECT_EQ(RunAndGetMessage({}), L"Неневерные параметры запуска");
  EXPECT_EQ(RunAndGetMessage({L"\"\"", L"nomessage"}), L"Неневерные параметры запуска");
  EXPECT_EQ(RunAndGetMessage({tmp.Path()}), L"Нет файла:" + tmp.Path());
  EXPECT_EQ(RunAndGetMessage({tmp.Path() + L"\\none.exe"}), L"Нет файла:" + tmp.Path() + L"\\none.exe");
  EXPECT_TRUE(LayerValuesUnder(tmp.Path()).empty());
}
// The Layers key with a security descriptor that refuses everyone, as for a user without rights.
class RefusedLayersKey {
public:
  RefusedLayersKey() {
    HKEY h;
    RegCreateKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    DWORD size = 0;
    RegGetKeySecurity(h, DACL_SECURITY_INFORMATION, nullptr, &size);
    saved_.resize(size);
    saved_ok_ = RegGetKeySecurity(h, DACL_SECURITY_INFORMATION, saved_.data(), &size) == ERROR_SUCCESS;
    EXPLICIT_ACCESSW deny{};
    BuildExplicitAccessWithNameW(&deny, const_cast<wchar_t*>(L"EVERYONE"), KEY_ALL_ACCESS, DENY_ACCESS, NO_INHERITANCE);
    PACL acl = nullptr;
    SetEntriesInAclW(1, &deny, nullptr, &acl);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
    RegSetKeySecurity(h, DACL_SECURITY_INFORMATION, &sd);
    LocalFree(acl);
    key_ = h;  // kept open: WRITE_DAC was granted before the refusal
  }
  ~RefusedLayersKey() {
    if (saved_ok_) RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data());
    RegCloseKey(key_);
  }
  bool Refuses() const {
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS) return true;
    RegCloseKey(h);
    return false;
  }

private:
  HKEY key_ = nullptr;
  std::vector<char> saved_;
  bool saved_ok_ = false;
};

TEST_F(WendrixRun, AKeyThatDoesNotOpenIsReportedAndNothingIsWritten) {
  const std::wstring program = tmp.File(L"Vorlant.exe");
  RefusedLayersKey refused;
  if (!refused.Refuses()) GTEST_SKIP() << "this registry does not enforce key security";
  EXPECT_EQ(RunAndGetMessage({program}), L"Ошибка регистрации ADM,зайдите под администратором");
  EXPECT_TRUE(LayerValuesUnder(tmp.Path()).empty());
}
}  // namespace
