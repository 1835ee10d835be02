#pragma once
// The elevation tool: marks the program named on its command line for running with
// administrator rights through its compatibility-layer value, and reports in one message box.
#include <string>
#include <vector>

// One run on parameters 1.. (without the program's name); the process's exit code.
int WendrixMain(const std::vector<std::wstring>& params);
