#pragma once
// Lets a test point the registry's shell-folder values at folders of its own. The values are
// saved and put back afterwards, and a named mutex keeps the test processes that ctest runs at
// once from changing them at the same time.
#include <windows.h>

#include <string>
#include <vector>

struct ShellFolderValue {
  HKEY root;
  const wchar_t* key;
  const wchar_t* name;
};

inline const ShellFolderValue kSendTo{HKEY_CURRENT_USER,
                                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                      L"SendTo"};
inline const ShellFolderValue kDesktop{HKEY_CURRENT_USER,
                                       L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                       L"Desktop"};
inline const ShellFolderValue kCommonDesktop{
    HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\Shell Folders", L"Common Desktop"};
inline const ShellFolderValue kProgramFiles{HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                            L"ProgramFilesDir"};

// Where the shell itself keeps the desktops: it writes them over the values above whenever it
// looks a desktop up (a shell link does), so a test that moves a desktop moves both.
inline const ShellFolderValue kUserDesktopSource{
    HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", L"Desktop"};
inline const ShellFolderValue kCommonDesktopSource{
    HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    L"Common Desktop"};

// Held by every test that changes these values and by every test that makes the shell look a
// folder up (any use of a shell link object), across the test processes of one Wine prefix.
class ShellFolderLock {
public:
  ShellFolderLock() : mutex_(CreateMutexW(nullptr, FALSE, L"TarquenTestShellFolderValues")) {
    WaitForSingleObject(mutex_, INFINITE);
  }
  ~ShellFolderLock() {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  ShellFolderLock(const ShellFolderLock&) = delete;
  ShellFolderLock& operator=(const ShellFolderLock&) = delete;

private:
  HANDLE mutex_;
};

class ShellFolderValues {
public:
  ShellFolderValues() {
    for (const auto* v : {&kSendTo, &kDesktop, &kCommonDesktop, &kProgramFiles, &kUserDesktopSource,
                          &kCommonDesktopSource}) saved_.push_back(Read(*v));
  }
  ~ShellFolderValues() {
    for (const auto& s : saved_) {
      if (s.exists)
        Set(s.value, s.type, s.data);
      else
        Delete(s.value);
    }
  }
  ShellFolderValues(const ShellFolderValues&) = delete;
  ShellFolderValues& operator=(const ShellFolderValues&) = delete;

  static void SetText(const ShellFolderValue& v, DWORD type, const std::wstring& text) {
    std::string bytes(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
    Set(v, type, bytes);
  }
  static void PointDesktopsAt(const std::wstring& user, const std::wstring& common) {
    for (const auto* v : {&kDesktop, &kUserDesktopSource}) SetText(*v, REG_SZ, user);
    for (const auto* v : {&kCommonDesktop, &kCommonDesktopSource}) SetText(*v, REG_SZ, common);
  }
  static void Set(const ShellFolderValue& v, DWORD type, const std::string& bytes) {
    HKEY h;
    if (RegCreateKeyExW(v.root, v.key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExW(h, v.name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    RegCloseKey(h);
  }
  static void Delete(const ShellFolderValue& v) { RegDeleteKeyValueW(v.root, v.key, v.name); }

  struct Saved {
    ShellFolderValue value{};
    bool exists = false;
    DWORD type = 0;
    std::string data;
  };
  static Saved Read(const ShellFolderValue& v) {
    Saved s;
    s.value = v;
    DWORD size = 0;
    if (RegGetValueW(v.root, v.key, v.name, RRF_RT_ANY | RRF_NOEXPAND, &s.type, nullptr, &size) != ERROR_SUCCESS)
      return s;
    s.data.resize(size);
    s.exists = RegGetValueW(v.root, v.key, v.name, RRF_RT_ANY | RRF_NOEXPAND, &s.type, s.data.data(), &size) ==
               ERROR_SUCCESS;
    s.data.resize(size);
    return s;
  }

private:
  ShellFolderLock lock_;
  std::vector<Saved> saved_;
};
