#pragma once
// The elevation tool: marks the program named on its command line for running with
// administrator rights through its compatibility-layer value, and reports in one message box.
#include <string>
#include <vector>

// The parameters of a command line after the program's own name, split as the run time does:
// blanks and control characters separate, a double quote opens a stretch that runs to the next
// one, quotes never stay in a parameter, and an empty pair of quotes before a parameter is
// skipped like a blank.
std::vector<std::wstring> SplitParameters(const std::wstring& commandLine);

// One run on parameters 1.. (without the program's name); the process's exit code.
int WendrixMain(const std::vector<std::wstring>& params);
