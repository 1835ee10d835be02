#pragma once
// Text to number conversion that raises, as the class library's conversions do.
#include <cstdint>
#include <string>

#include "exceptions.h"

// A text that is not a number of the asked kind.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A whole decimal number of 32 bits: blanks before it and a sign are allowed, nothing after
// it. Anything else raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const std::wstring& text);
