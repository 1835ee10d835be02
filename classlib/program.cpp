#include "program.h"

#include <windows.h>

std::wstring ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ApplicationTitle() {
  std::wstring name = ProgramFilePath();
  size_t slash = name.find_last_of(L"\\:");
  if (slash != std::wstring::npos) name = name.substr(slash + 1);
  name = name.substr(0, name.find(L'.'));
  if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
  return name;
}

namespace {
bool IsBlank(wchar_t c) { return c != L'\0' && c <= L' '; }

// Reads one word from P onwards; P ends just after it. Empty pairs of quotes in front of a
// word are skipped, as the run time does.
std::wstring NextWord(const wchar_t*& p) {
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (p[0] == L'"' && p[1] == L'"')
      p += 2;
    else
      break;
  }
  std::wstring word;
  bool quoted = false;
  for (; *p && (quoted || !IsBlank(*p)); ++p) {
    if (*p == L'"')
      quoted = !quoted;
    else
      word += *p;
  }
  return word;
}
}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  const wchar_t* p = commandLine.c_str();
  NextWord(p);  // the program's own name
  std::vector<std::wstring> words;
  for (;;) {
    std::wstring word = NextWord(p);
    if (word.empty() && !*p) break;
    words.push_back(word);
  }
  return words;
}

std::vector<std::wstring> CommandLineArguments() { return SplitCommandLine(GetCommandLineW()); }
