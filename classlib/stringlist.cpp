#include "stringlist.h"

#include <windows.h>

#include "codepage.h"
#include "exceptions.h"
#include "files.h"
#include "handle.h"
#include "syserror.h"

void TStringList::Insert(int index, const std::wstring& s) {
  strings_.insert(strings_.begin() + index, s);
}

void TStringList::Delete(int index) { strings_.erase(strings_.begin() + index); }

int TStringList::IndexOf(const std::wstring& s) const {
  for (size_t i = 0; i < strings_.size(); ++i)
    if (strings_[i] == s) return static_cast<int>(i);
  return -1;
}

void TStringList::LoadFromFile(const std::wstring& fileName) {
  // Readers share with readers only: a file another program is writing is refused, not read half-done.
  TOwnedHandle h(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.IsOpen())
    throw EFOpenError(L"Cannot open file \"" + fileName + L"\". " + SystemErrorText(GetLastError()));
  std::string bytes;
  char buf[8192];
  DWORD got = 0;
  while (ReadFile(h.Get(), buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  h.Close();  // done with the file before its text is split

  std::wstring text = Cp1251ToWide(bytes);
  strings_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) {
      strings_.push_back(text.substr(start));
      break;
    }
    strings_.push_back(text.substr(start, end - start));
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
  }
}

void TStringList::SaveToFile(const std::wstring& fileName) const {
  std::wstring text;
  for (const std::wstring& s : strings_) text += s + L"\r\n";
  // A line that code page 1251 cannot hold exactly is refused before the file is touched:
  // a look-alike or "?" would be read back as another folder.
  std::string bytes;
  if (!TryWideToCp1251(text, bytes))
    throw EFCreateError(L"Cannot create file \"" + fileName + L"\". " +
                        SystemErrorText(ERROR_NO_UNICODE_TRANSLATION));
  if (unsigned long error = WriteFileWhole(fileName, bytes))
    throw EFCreateError(L"Cannot create file \"" + fileName + L"\". " + SystemErrorText(error));
}
