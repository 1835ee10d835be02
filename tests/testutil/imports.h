#pragma once
// Lets a test decide what one system call of the test program does: the program's own import
// of the function from kernel32, through which the class library and the utilities linked into
// it call the system, is pointed at the test's replacement while a redirect lives.
#include <windows.h>

#include <string>

class ImportRedirect {
public:
  ImportRedirect(const char* function, void* replacement);
  ~ImportRedirect();
  ImportRedirect(const ImportRedirect&) = delete;
  ImportRedirect& operator=(const ImportRedirect&) = delete;

  // False when the program does not import Function from kernel32: nothing is redirected.
  bool Active() const { return slot_ != nullptr; }
  // The system's own function, for the replacement to call.
  void* Original() const { return original_; }

private:
  void** slot_;
  void* original_ = nullptr;
};

// While it lives, the test program's writes to files below Folder behave as on a volume with
// FreeBytes left, as Wine's writes do on a full disk: a write that finds part of the room it
// needs stores that part and succeeds, with the last error as it was (Wine leaves the open's
// there); one that finds no room fails with ERROR_DISK_FULL. One at a time.
class SmallDisk {
public:
  SmallDisk(const std::wstring& folder, DWORD freeBytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Active() const { return redirect_.Active(); }

private:
  static BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);

  ImportRedirect redirect_;
};

// For its life the system refuses to list Folder (a full path without a trailing "\\"): a find
// in it by its literal path fails with Error, as for a folder the user may not read.
class RefusedListing {
public:
  RefusedListing(const std::wstring& folder, unsigned long error);
  ~RefusedListing();
  RefusedListing(const RefusedListing&) = delete;
  RefusedListing& operator=(const RefusedListing&) = delete;

  bool Active() const { return redirect_.Active(); }

private:
  ImportRedirect redirect_;
};
