// Uploads a file or a folder tree with our FTP client the way the copier sends it, and
// prints the time taken and the process's peak memory.
//   ftpbench HOST PORT USER PASSWORD passive|active LOCAL REMOTE_FOLDER [once]
// "once" makes each remote folder only before its first file, to tell the cost of the
// copier's folder commands from that of the stores.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Unit1.h"
#include "ftpclient.h"
#include "ftperror.h"
#include "mysys.h"
#include "stringlist.h"

namespace {

std::wstring Slashes(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';
  return path;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 8 && argc != 9) {
    std::fwprintf(stderr, L"usage: ftpbench HOST PORT USER PASSWORD passive|active LOCAL REMOTE_FOLDER [once]\n");
    return 2;
  }
  TFtpClient client;
  client.Host = argv[1];
  client.Port = static_cast<unsigned short>(std::wcstoul(argv[2], nullptr, 10));
  client.Username = argv[3];
  client.Password = argv[4];
  client.Passive = std::wstring(argv[5]) == L"passive";
  const std::wstring local = RemoveTrailingBackslashes(argv[6]);
  const std::wstring remote = argv[7];
  const bool foldersOnce = argc == 9 && std::wstring(argv[8]) == L"once";

  // A folder goes up under its own name with its whole tree, a file on its own.
  TStringList files;
  std::wstring base;
  if (GetFileAttributesW(local.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
    FindFiles(L"*.*", local, true, files);
    base = EnsureTrailingBackslash(local);
  } else {
    files.Add(local);
    base = ExtractFilePath(local);
  }
  const std::wstring top = (GetFileAttributesW(local.c_str()) & FILE_ATTRIBUTE_DIRECTORY) ? ExtractFileName(local) + L"/" : L"";

  int64_t bytes = 0;
  std::wstring lastFolder;
  // The copier's work handler lets pending window messages run after every piece.
  client.OnWork = [](TWorkMode, int64_t) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  };
  const auto start = std::chrono::steady_clock::now();
  try {
    client.Connect();
    for (const std::wstring& file : files.Strings()) {
      const std::wstring path = remote + L"/" + top + Slashes(file.substr(base.size()));
      const std::wstring folder = path.substr(0, path.rfind(L'/'));
      if (!foldersOnce || folder != lastFolder) ForceRemoteDirsOn(client, folder);
      lastFolder = folder;
      client.OnWorkBegin = [&](TWorkMode, int64_t size) { bytes += size; };
      client.Put(file, path);
    }
    client.Abort();
    client.Quit();
  } catch (const EFtpError& e) {
    std::fwprintf(stderr, L"ftpbench: %ls\n", e.Message().c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::wprintf(L"files %d bytes %lld seconds %.3f peak_kib %llu\n", files.Count(), static_cast<long long>(bytes), seconds,
               static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
  return 0;
}
