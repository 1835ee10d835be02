#pragma once
// What the real-server fixture (tests/servers/ftp-server.sh) left for the tests: the port,
// root folder and account of a running pyftpdlib or vsftpd on loopback.
#include <string>

struct ServerInfo {
  unsigned short port = 0;  // 0 when the server is not running
  std::wstring root;        // Windows path
  std::wstring user, password;
};

// A Linux path as Wine shows it: drive Z: is the Linux root.
std::wstring WinePath(const std::string& linuxPath);
// Reads StateDir/Kind/server.env; StateDir is a Linux path.
ServerInfo ReadServerInfo(const std::string& stateDir, const std::string& kind);
