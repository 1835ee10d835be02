#pragma once
// The application: the one global object of a windowed program. It starts COM, runs the
// message loop, lets pending messages run, shows the default error box and ends the process.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TForm;

class TApplication {
public:
  // COM for the process (the shortcut routines need it) and the common controls.
  void Initialize();
  // Shows the main form and dispatches messages until the loop ends.
  void Run(TForm& mainForm);
  // Lets every queued window message run, then returns.
  void ProcessMessages();
  // The default error box: the exception's message in a box; the program goes on.
  void ShowException(const std::exception& e);
  // Ends the process at once with exit code 0.
  void Terminate();
  // What Terminate does instead of ending the process; an empty handler brings the real end back.
  void SetTerminateHandler(std::function<void()> handler) { terminateHandler_ = std::move(handler); }

  TForm* MainForm() const { return mainForm_; }

private:
  bool DispatchOne(MSG& msg);
  TForm* mainForm_ = nullptr;
  std::function<void()> terminateHandler_;
};

extern TApplication Application;

// Runs Body; an exception that escapes it goes to the default error box. Every window,
// dialog and timer entry goes through here, so no exception crosses into Win32.
void RunGuarded(const std::function<void()>& body);

// The program file's name up to its first ".", every letter after the first in lower case
// ("WENDRIX.exe" gives "Wendrix"): the caption of plain message boxes.
std::wstring ApplicationTitle();
// The full path of the running program file.
std::wstring ProgramFilePath();
// The arguments after the program's name, split as the run time does: blanks separate them,
// double quotes group and are removed, a backslash escapes nothing, empty pairs of quotes are skipped.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// SplitCommandLine of the process's own command line.
std::vector<std::wstring> CommandLineArguments();
