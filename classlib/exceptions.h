#pragma once
// The class library's exception family: every error carries a Russian or English
// message text that the default error box shows as it stands. The bottom of the class
// library, with the text conversions.
#include <exception>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
  explicit Exception(std::wstring message);
  const std::wstring& Message() const { return message_; }

private:
  std::wstring message_;
};

// The text of any caught exception: the message of one of ours as it stands, the what() of
// any other read as UTF-8.
std::wstring ExceptionText(const std::exception& e);

// A malformed file mask.
class EMaskException : public Exception {
public:
  using Exception::Exception;
};

// A failed file-system operation (current folder, file read or write).
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

// A file that could not be opened for reading / created for writing by a string list.
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};
class EFCreateError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list of items.
class EListError : public Exception {
public:
  using Exception::Exception;
};

// A COM object could not be created (COM not initialised, class missing) or lacks an
// interface; carries the platform's text for the error code.
class EOleSysError : public Exception {
public:
  using Exception::Exception;
};
