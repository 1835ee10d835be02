#pragma once
// Which names the file system keeps as ordinary files: a name the platform takes for a device
// (NUL, COM1...) would send a user's file nowhere, or hang the program that reads it.
#include <string>

enum class TFileNameFault {
  None,
  Character,  // a control character or one of \ / : * ? " < > |
  Device,     // a device name: CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$, CONOUT$...
};

// Why FileName, a name with its extension and without a folder, would not become an ordinary
// file of that name. A device name counts also with an extension and with blanks after it
// ("nul.txt", "COM1 .lnk"), compared without regard to case, as the platform parses names.
TFileNameFault FileNameFault(const std::wstring& fileName);

// The message refusing FileName (with its extension) as typed into the field Field, such as
// "Имя файла программы"; an empty text when FileNameFault finds nothing.
std::wstring FileNameRefusal(const std::wstring& fileName, const std::wstring& field);

// True when Path names an existing file on a disk: not a folder, not a device. A path whose
// name is a device name is never opened (a read of a serial device does not return).
bool IsDiskFile(const std::wstring& path);
