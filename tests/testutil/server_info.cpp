#include "server_info.h"

#include <fstream>
#include <map>

#include "codepage.h"

std::wstring WinePath(const std::string& linuxPath) {
  std::wstring path = L"Z:" + Utf8ToWide(linuxPath);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

ServerInfo ReadServerInfo(const std::string& stateDir, const std::string& kind) {
  std::map<std::string, std::string> values;
  std::ifstream in(WinePath(stateDir + "/" + kind + "/server.env").c_str());
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  ServerInfo info;
  if (values.count("port")) info.port = static_cast<unsigned short>(std::stoi(values["port"]));
  info.root = WinePath(values["root"]);
  info.user = Utf8ToWide(values["user"]);
  info.password = Utf8ToWide(values["password"]);
  return info;
}
