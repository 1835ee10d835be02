/*
 * Finds numbered fields by counting separators from the left; GetField cuts the tail that
 * FieldTail returns at its first separator.
 */
#include "mystr.h"

std::wstring FieldTail(int index, const std::wstring& text, wchar_t separator) {
  if (text.empty()) return {};
  if (text.size() == 1) return index == 1 ? text : std::wstring();
  int field = 1;
  for (size_t pos = 0; pos + 1 < text.size(); ++pos) {
    // Tested before the separator is counted, so a tail starts after it: field 2 of "a|bc" is
    // "bc".
    if (field == index) return text.substr(pos);
    if (text[pos] == separator) ++field;
  }
  // Field Index begins at the last character.
  if (field == index) return text.substr(text.size() - 1);
  return {};
}

std::wstring GetField(int index, const std::wstring& text, wchar_t separator) {
  std::wstring tail = FieldTail(index, text, separator);
  size_t sep = tail.find(separator);
  return sep == std::wstring::npos ? tail : tail.substr(0, sep);
}

std::wstring GetPipeField(int index, const std::wstring& text) { return GetField(index, text, L'|'); }

int CountFields(const std::wstring& text, wchar_t separator) {
  if (text.empty()) return 0;
  // A trailing separator still opens a field: "a|" counts 2, the second empty.
  int n = 1;
  for (wchar_t c : text)
    if (c == separator) ++n;
  return n;
}
