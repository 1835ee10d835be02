#pragma once
// The platform's shell link object with its two interfaces, as the shortcut routines of
// mysys and mylnk use it: one object per call, released when this goes out of scope.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "exceptions.h"

// The three properties a shortcut written here carries, whole, as a shell link object gives
// them back.
struct TShortcutTexts {
  std::wstring Target;
  std::wstring Arguments;
  std::wstring WorkingDir;
  bool operator==(const TShortcutTexts&) const = default;
};

class ShellLinkObject {
public:
  ShellLinkObject();  // raises EOleSysError
  ~ShellLinkObject();
  ShellLinkObject(const ShellLinkObject&) = delete;
  ShellLinkObject& operator=(const ShellLinkObject&) = delete;

  IShellLinkW* Link() const { return link_; }
  IPersistFile* File() const { return file_; }

  // The object's target path (as it holds it, not resolved), arguments and working folder.
  TShortcutTexts Texts() const;
  // What another object reads from this one's save: saved into memory and loaded back, with the
  // target as the shell keeps it (made full, in Wine in the ANSI code page). The platform's result.
  HRESULT SavedTexts(TShortcutTexts& texts) const;

private:
  void Release();

  IShellLinkW* link_ = nullptr;
  IPersistFile* file_ = nullptr;
};
