#pragma once
// The real side of the password question: a small modal dialog built in memory.
#include "dialogs.h"

DialogAnswer RunPasswordDialog(HWND owner, const std::wstring& caption, const std::wstring& prompt);
