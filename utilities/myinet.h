#pragma once
// Host names and dotted IPv4 addresses.
#include <string>

// True when every character is a digit or "." (the empty text included).
bool IsNumericAddress(const std::wstring& text);
// A numeric Host is returned as it stands; otherwise the first IPv4 address of its lookup.
// Address is written only on success.
bool ResolveHost(const std::wstring& host, std::wstring& address);
