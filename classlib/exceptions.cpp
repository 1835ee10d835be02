#include "exceptions.h"

#include "codepage.h"

Exception::Exception(std::wstring message)
    : std::runtime_error(WideToUtf8(message)), message_(std::move(message)) {}

std::wstring ExceptionText(const std::exception& e) {
  const auto* own = dynamic_cast<const Exception*>(&e);
  return own ? own->Message() : Utf8ToWide(e.what());
}
