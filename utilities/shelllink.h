#pragma once
// The platform's shell link object with its two interfaces, as the shortcut routines of
// mysys and mylnk use it: one object per call, released when this goes out of scope.
#include <windows.h>
#include <shlobj.h>

#include "exceptions.h"

class ShellLinkObject {
public:
  ShellLinkObject();  // raises EOleSysError
  ~ShellLinkObject();
  ShellLinkObject(const ShellLinkObject&) = delete;
  ShellLinkObject& operator=(const ShellLinkObject&) = delete;

  IShellLinkW* Link() const { return link_; }
  IPersistFile* File() const { return file_; }

private:
  void Release();

  IShellLinkW* link_ = nullptr;
  IPersistFile* file_ = nullptr;
};
