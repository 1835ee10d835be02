#pragma once
// The small volume of a test program (tests/testutil/full-disk.sh, mounted by a ctest fixture
// of the program's own), reached from Wine through drive Z:. A test lays out its files there,
// fills the volume and then sees what the platform does when a write finds no room.
#include <cstdint>
#include <string>

class FullDisk {
public:
  // LinuxFolder: the folder the fixture mounted the volume at.
  explicit FullDisk(const char* linuxFolder);
  // Removes everything the test wrote there, the filler included.
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Empty when the volume is there; otherwise why not, for the test's skip or failure.
  const std::wstring& Unavailable() const { return unavailable_; }
  // True when the volume is missing only because the tests do not run as root.
  bool NeedsRoot() const { return needsRoot_; }

  // A folder of this test on the volume (drive Z:), without a trailing backslash.
  const std::wstring& Path() const { return path_; }
  // Path + "\" + relative, written with Bytes; missing parent folders are made.
  std::wstring File(const std::wstring& relative, const std::string& bytes) const;
  // Fills the volume so that only FreeBytes stay free, rounded up to whole pages of 4096 bytes:
  // a write that needs more stores what fits.
  void Fill(uint64_t freeBytes = 0);

private:
  std::wstring unavailable_;
  bool needsRoot_ = false;
  std::wstring path_;
};

// Ends the test when the volume is not there: skipped, and saying why, when the tests do not
// run as root; failed when the mount itself went wrong.
#define REQUIRE_FULL_DISK(disk)                                      \
  do {                                                               \
    if (!(disk).Unavailable().empty()) {                             \
      if ((disk).NeedsRoot()) GTEST_SKIP() << (disk).Unavailable();  \
      FAIL() << (disk).Unavailable();                                \
    }                                                                \
  } while (false)
