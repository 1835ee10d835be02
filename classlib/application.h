#pragma once
// The application: its title and (later) the message loop and process end.
#include <string>

// The program file's name up to its first ".", every letter after the first in lower case
// ("WENDRIX.exe" gives "Wendrix"): the caption of plain message boxes.
std::wstring ApplicationTitle();
