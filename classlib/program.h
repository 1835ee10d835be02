#pragma once
// The program-wide facts: the running program's file, its title and its command line. Below
// the dialogs (their caption is the title) and everything that shows a window.
#include <string>
#include <vector>

// The full path of the running program file.
std::wstring ProgramFilePath();
// The program file's name up to its first ".", every letter after the first in lower case
// ("WENDRIX.exe" gives "Wendrix"): the caption of plain message boxes.
std::wstring ApplicationTitle();
// The arguments after the program's name, split as the run time does: blanks separate them,
// double quotes group and are removed, a backslash escapes nothing, empty pairs of quotes are skipped.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// SplitCommandLine of the process's own command line.
std::vector<std::wstring> CommandLineArguments();
