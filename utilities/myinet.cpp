/*
 * Turns a host name into dotted IPv4 text through a blocking Winsock lookup, which text made only
 * of digits and dots skips.
 */
#include "myinet.h"

#include <winsock2.h>

#include <cstdio>

#include "codepage.h"

bool IsNumericAddress(const std::wstring& text) {
  for (wchar_t c : text)
    if (!((c >= L'0' && c <= L'9') || c == L'.')) return false;
  return true;
}

bool ResolveHost(const std::wstring& host, std::wstring& address) {
  // Only the characters count, so an empty host or "1.2" also succeeds unchanged.
  if (IsNumericAddress(host)) {
    address = host;
    return true;
  }
  // A failed start-up shows up as a failed lookup.
  WSADATA wsa;
  WSAStartup(MAKEWORD(1, 1), &wsa);
  bool found = false;
  std::string name;
  if (TryWideToCp1251(host, name)) {
    const hostent* entry = gethostbyname(name.c_str());
    if (entry && entry->h_addrtype == AF_INET && entry->h_addr_list && entry->h_addr_list[0]) {
      const unsigned char* a = reinterpret_cast<const unsigned char*>(entry->h_addr_list[0]);
      wchar_t text[16];
      swprintf(text, 16, L"%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
      address = text;
      found = true;
    }
  }
  WSACleanup();
  return found;
}
