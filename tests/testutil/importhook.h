#pragma once
// Points the test program's own import of a kernel32 function at a hook for the object's life,
// so a test can make the system fail where it will not on demand (a folder that cannot be
// listed, a disk that fills between two writes). The statically linked program code calls
// through these imports.
#include <string>

class ImportHook {
public:
  // Function: the import's name ("FindFirstFileW"); Hook: a function of the same type.
  ImportHook(const char* function, void* hook);
  ~ImportHook();
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;

  // False when the program imports no such function.
  bool Hooked() const { return slot_ != nullptr; }
  // The real function, for the hook to call.
  void* Original() const { return original_; }

private:
  void** slot_;
  void* original_ = nullptr;
};

// For its life the system refuses to list Folder (a full path without a trailing "\\"): a find
// in it by its literal path fails with Error, as for a folder the user may not read.
class RefusedListing {
public:
  RefusedListing(const std::wstring& folder, unsigned long error);
  ~RefusedListing();
  RefusedListing(const RefusedListing&) = delete;
  RefusedListing& operator=(const RefusedListing&) = delete;

  bool Hooked() const { return hook_.Hooked(); }

private:
  ImportHook hook_;
};
