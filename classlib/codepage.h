#pragma once
// Text conversions. Inside, texts are UTF-16; code page 1251 only where bytes are
// stored (settings files) or sent (FTP command lines).
#include <string>

std::wstring Cp1251ToWide(const std::string& bytes);
// Characters that code page 1251 cannot carry exactly become "?", never a look-alike.
std::string WideToCp1251(const std::wstring& text);
// False, and Bytes untouched, when a character has no code page 1251 byte.
bool TryWideToCp1251(const std::wstring& text, std::string& bytes);

std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& bytes);
