// A program for the program-start tests: writes, as UTF-8 lines, its working folder, the
// window state it was given and each of its arguments into the file that the environment
// variable TARQUEN_RECORDER_OUT names.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {
std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t outPath[MAX_PATH];
  if (!GetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", outPath, MAX_PATH)) return 1;

  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  GetStartupInfoW(&si);
  int show = (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : -1;

  std::string text = Utf8(cwd) + "\n" + std::to_string(show) + "\n";
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; i < argc; ++i) text += Utf8(argv[i]) + "\n";
  LocalFree(argv);

  // Written whole under another name first, so the test never reads half a record.
  std::wstring temp = std::wstring(outPath) + L".part";
  HANDLE f = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  // A write that stores fewer bytes than it was given has found the disk full.
  const bool whole = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                     written == text.size();
  if (!CloseHandle(f) || !whole) {
    DeleteFileW(temp.c_str());
    return 1;
  }
  return MoveFileExW(temp.c_str(), outPath, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
