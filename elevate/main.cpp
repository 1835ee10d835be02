// WENDRIX.exe: no window of its own; everything happens in WendrixMain.
#include <windows.h>

#include "program.h"
#include "wendrix.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return WendrixMain(CommandLineArguments()); }
