#pragma once
// Time texts: remaining-time display and log stamps.
#include <string>

// H:MM:SS, hours without bound; a negative count is written with one leading "-" (-0:01:05).
std::wstring FormatHMS(int seconds);
// "dd-mm-yyyy" + " " + the time in the user's long time format.
std::wstring NowStamp();
