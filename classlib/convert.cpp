#include "convert.h"

int32_t StrToInt(const std::wstring& text) {
  size_t i = text.find_first_not_of(L" \t");
  bool negative = false;
  if (i != std::wstring::npos && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  int64_t value = 0;
  const size_t digits = i;
  for (; i != std::wstring::npos && i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Past the 32-bit range already: the rest cannot bring it back.
    if (value > int64_t{INT32_MAX} + 1) break;
  }
  if (negative) value = -value;
  if (digits == std::wstring::npos || i == digits || i != text.size() || value < INT32_MIN || value > INT32_MAX)
    throw EConvertError(L"'" + text + L"' is not a valid integer value");
  return static_cast<int32_t>(value);
}
