#pragma once
// The registry class: one open key at a time under a chosen root, text values only.
#include <windows.h>

#include <string>

#include "exceptions.h"

// A value the registry refused to read or write, or of a type the caller cannot take.
class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

class TRegistry {
public:
  // Every key is opened with Access; the root starts as the current user's hive.
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
  ~TRegistry();  // closes a key still open
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  REGSAM Access() const { return access_; }
  HKEY RootKey() const { return root_; }
  // Closes the open key: later opens start from the new root.
  void SetRootKey(HKEY root);

  // Opens Key relative to the open key, or to the root when none is open or Key begins
  // with "\". With CanCreate, missing levels are made. False (and no key open) on failure.
  bool OpenKey(const std::wstring& key, bool canCreate);
  void CloseKey();
  HKEY CurrentKey() const { return current_; }

  // True when the open key holds a value of that name (false when no key is open).
  bool ValueExists(const std::wstring& name) const;
  // The text of a REG_SZ or REG_EXPAND_SZ value up to its first NUL, unexpanded; empty for a
  // missing or empty value. Raises for any other type and for a failed read.
  std::wstring ReadString(const std::wstring& name) const;
  // Stores REG_SZ with its terminating NUL; raises when the registry refuses.
  void WriteString(const std::wstring& name, const std::wstring& value);

private:
  REGSAM access_;
  HKEY root_ = HKEY_CURRENT_USER;
  HKEY current_ = nullptr;
};
