#pragma once
// Runs programs from a test: the UI driver (tests/uidriver) to read and close windows of a
// program under test, and the program under test itself in the background.
#include <windows.h>

#include <string>
#include <vector>

// The Windows path of a file of the build folder, given by its Linux path (Wine's drive Z: is "/").
std::wstring WinePathOfBuildFile(const char* linuxPath);

// One command-line argument, quoted so that the run time hands it over unchanged.
std::wstring QuoteArgument(const std::wstring& arg);

struct ProgramOutput {
  bool finished = false;  // false: still running after the time limit, and then ended
  DWORD exitCode = 0;
  std::wstring output;  // stdout, read as UTF-8
};

// Runs CommandLine, collects its stdout and waits at most TimeoutMs for it to end.
ProgramOutput RunAndCapture(const std::wstring& commandLine, DWORD timeoutMs);

// The UI driver with these arguments (its path is UIDRIVER_EXE, a Linux path).
ProgramOutput UiDriver(const std::vector<std::wstring>& args, DWORD timeoutMs = 20000);

// A program started without waiting; ended by force if the test leaves it running.
class BackgroundProgram {
public:
  explicit BackgroundProgram(const std::wstring& commandLine);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool Started() const { return process_ != nullptr; }
  // True when it ended within TimeoutMs; its exit code in ExitCode.
  bool Wait(DWORD timeoutMs, DWORD& exitCode);

private:
  HANDLE process_ = nullptr;
};
