#pragma once
// A file's size and last-write time: what tells whether a file changed between two looks at it,
// such as a source that another program appends to while it is being sent.
#include <cstdint>
#include <string>

struct TFileStamp {
  int64_t Size = 0;
  uint64_t LastWrite = 0;  // the FILETIME as one number
  bool operator==(const TFileStamp&) const = default;
};

// Of an open file handle; false when the system cannot tell.
bool StampOfHandle(void* file, TFileStamp& stamp);
// Of the file at Path, opened for its attributes only and shared with every other user of it:
// read by the handle, not from the folder's entry, which the system may bring up to date only
// when a writer closes the file. False when the file cannot be opened or asked.
bool StampOfFile(const std::wstring& path, TFileStamp& stamp);
