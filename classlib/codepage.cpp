#include "codepage.h"

#include <windows.h>

namespace {
constexpr UINT kRussianAnsi = 1251;

std::wstring ToWide(UINT codePage, const std::string& bytes) {
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, const std::wstring& text, BOOL* usedDefault, DWORD flags = 0) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, usedDefault);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      usedDefault);
  return out;
}
}  // namespace

std::wstring Cp1251ToWide(const std::string& bytes) { return ToWide(kRussianAnsi, bytes); }

// No best fit: a look-alike ("e" for "é") would name another file or folder; "?" at least shows.
std::string WideToCp1251(const std::wstring& text) {
  return FromWide(kRussianAnsi, text, nullptr, WC_NO_BEST_FIT_CHARS);
}

bool TryWideToCp1251(const std::wstring& text, std::string& bytes) {
  BOOL usedDefault = FALSE;
  // No best fit either: "é" must not quietly become "e" and name another file.
  std::string out = FromWide(kRussianAnsi, text, &usedDefault, WC_NO_BEST_FIT_CHARS);
  if (usedDefault) return false;
  bytes = std::move(out);
  return true;
}

// UTF-8 takes no lpUsedDefaultChar (the call fails with it), hence the separate pair.
std::string WideToUtf8(const std::wstring& text) { return FromWide(CP_UTF8, text, nullptr); }
std::wstring Utf8ToWide(const std::string& bytes) { return ToWide(CP_UTF8, bytes); }
