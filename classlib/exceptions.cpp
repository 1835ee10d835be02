#include "exceptions.h"

#include "codepage.h"

Exception::Exception(std::wstring message)
    : std::runtime_error(WideToUtf8(message)), message_(std::move(message)) {}
