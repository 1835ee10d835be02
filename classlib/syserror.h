#pragma once
#include <string>

// The system's own text for a Win32 error code, without its trailing line break.
std::wstring SystemErrorText(unsigned long code);
