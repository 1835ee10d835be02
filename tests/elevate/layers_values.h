#pragma once
// The compatibility-layer values that the tests' runs leave under the current user's Layers key.
#include <windows.h>

#include <string>
#include <vector>

inline const wchar_t kLayersKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

struct LayerValue {
  std::wstring name;
  DWORD type = 0;
  std::string data;
};

// Every value whose name begins with Prefix (case ignored, as the registry compares names).
inline std::vector<LayerValue> LayerValuesUnder(const std::wstring& prefix) {
  std::vector<LayerValue> found;
  HKEY h;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, KEY_READ, &h) != ERROR_SUCCESS) return found;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD nameLen = 16384, type = 0, size = 0;
    if (RegEnumValueW(h, i, name, &nameLen, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::wstring n(name, nameLen);
    if (n.size() < prefix.size() || _wcsnicmp(n.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
    LayerValue v{n, type, std::string(size, '\0')};
    RegQueryValueExW(h, n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(v.data.data()), &size);
    found.push_back(v);
  }
  RegCloseKey(h);
  return found;
}

inline void DeleteLayerValuesUnder(const std::wstring& prefix) {
  for (const auto& v : LayerValuesUnder(prefix)) RegDeleteKeyValueW(HKEY_CURRENT_USER, kLayersKey, v.name.c_str());
}

// The data every marked program gets: the text with its terminating zero, as REG_SZ.
inline std::string RunAsAdminBytes() {
  const wchar_t text[] = L"~ RUNASADMIN RUNASINVOKER";
  return std::string(reinterpret_cast<const char*>(text), sizeof text);
}
