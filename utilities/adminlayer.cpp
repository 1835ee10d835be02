#include "adminlayer.h"

#include "mysys.h"
#include "registry.h"

namespace {
const wchar_t kLayersKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
const wchar_t kRunAsAdmin[] = L"~ RUNASADMIN RUNASINVOKER";

// The value is named after the program's path without its extension.
TLayerState StateIn(TRegistry& reg, const std::wstring& programPath) {
  if (!reg.OpenKey(kLayersKey, true)) return TLayerState::KeyNotOpened;
  return reg.ValueExists(PathWithoutExt(programPath)) ? TLayerState::Present : TLayerState::Missing;
}
}  // namespace

TLayerState AdminLayerState(const std::wstring& programPath) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  return StateIn(reg, programPath);
}

TLayerState WriteAdminLayerValue(const std::wstring& programPath) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kLayersKey, true)) reg.WriteString(PathWithoutExt(programPath), kRunAsAdmin);
  reg.CloseKey();
  return StateIn(reg, programPath);
}
