#include "registry.h"

#include <vector>

namespace {
std::wstring Quoted(const wchar_t* format, const std::wstring& name) {
  std::wstring text = format;
  text.replace(text.find(L"%s"), 2, name);
  return text;
}
}  // namespace

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKey(const std::wstring& key, bool canCreate) {
  bool absolute = !key.empty() && key[0] == L'\\';
  std::wstring path = absolute ? key.substr(1) : key;
  HKEY parent = (current_ && !absolute) ? current_ : root_;
  HKEY opened = nullptr;
  LONG rc;
  if (canCreate)
    rc = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr, &opened,
                         nullptr);
  else
    rc = RegOpenKeyExW(parent, path.c_str(), 0, access_, &opened);
  CloseKey();
  if (rc != ERROR_SUCCESS) return false;
  current_ = opened;
  return true;
}

void TRegistry::CloseKey() {
  if (current_) RegCloseKey(current_);
  current_ = nullptr;
}

bool TRegistry::ValueExists(const std::wstring& name) const {
  if (!current_) return false;
  DWORD type = 0, size = 0;
  return RegQueryValueExW(current_, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

std::wstring TRegistry::ReadString(const std::wstring& name) const {
  if (!current_) return {};
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
    return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException(Quoted(L"Invalid data type for '%s'", name));
  for (;;) {
    // Room for a terminating NUL that the stored data may lack.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    DWORD got = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegQueryValueExW(current_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
    // Another program (the shell, say) may rewrite the value between the two reads.
    if (status == ERROR_MORE_DATA) {
      size = got;
      continue;
    }
    if (status != ERROR_SUCCESS) throw ERegistryException(Quoted(L"Failed to get data for '%s'", name));
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException(Quoted(L"Invalid data type for '%s'", name));
    return std::wstring(data.data());
  }
}

void TRegistry::WriteString(const std::wstring& name, const std::wstring& value) {
  DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  if (!current_ ||
      RegSetValueExW(current_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) !=
          ERROR_SUCCESS)
    throw ERegistryException(Quoted(L"Failed to set data for '%s'", name));
}
