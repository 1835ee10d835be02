#pragma once
// Whole-file reads and writes of small files, with the outcomes their callers tell apart. A
// file is written whole or not at all: the new content goes into a file of its own beside the
// old one and takes the old one's place with one replace only once it is complete.
#include <windows.h>

#include <cstddef>
#include <string>

#include "handle.h"

bool IsExistingFile(const std::wstring& path);
bool IsExistingFolder(const std::wstring& path);

enum class FileAccess { Read, ReadWrite };
enum class ReadOutcome { NotOpened, ReadFailed, Read };
// Reads at most MaxBytes from the file's start into Bytes (what came before a failed read stays).
ReadOutcome ReadFileStart(const std::wstring& path, size_t maxBytes, FileAccess access, std::string& bytes);

// The new content of Target while it is written: a new file beside Target (in its folder, so
// that the replace is a rename and never a copy to another volume), removed again unless
// Commit put it in Target's place. Every result is 0 or the system's error code.
class TReplacement {
public:
  // Creates the file, empty and open with Access (GENERIC_WRITE at least).
  TReplacement(const std::wstring& target, DWORD access);
  ~TReplacement();
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  // The creation's error, 0 when the file is there.
  unsigned long Error() const { return error_; }
  const std::wstring& Path() const { return path_; }
  HANDLE Handle() const { return file_.Get(); }

  // Writes Size bytes at the file's position. A write that stores fewer bytes than it was
  // given has found the disk full (Wine even reports it as a success): ERROR_DISK_FULL.
  unsigned long Write(const void* data, size_t size);
  // Closes the file, for another writer that writes it by its name (the shell's save).
  unsigned long Close();
  // Flushes and closes the file, then puts it in Target's place with one replace. A read-only
  // Target is refused (ERROR_ACCESS_DENIED), as Windows refuses to write it, unless EvenReadOnly:
  // then its read-only flag is cleared for the replace and comes back when the replace fails.
  // May be called again after a failure (the file stays until this goes out of scope).
  unsigned long Commit(bool evenReadOnly);

private:
  std::wstring target_;
  std::wstring path_;
  TOwnedHandle file_;
  unsigned long error_ = 0;
  bool committed_ = false;
};

// Writes Bytes as the whole new content of Path through a TReplacement. 0 when Path holds them,
// or the system's error code; Path is then as it was.
unsigned long WriteFileWhole(const std::wstring& path, const std::string& bytes);
