#pragma once
// The one error of the FTP client: a refused reply (with its code), a socket failure,
// a local file that cannot be read, or an argument that may not be sent.
#include "exceptions.h"

class EFtpError : public Exception {
public:
  explicit EFtpError(std::wstring message, int replyCode = 0)
      : Exception(std::move(message)), replyCode_(replyCode) {}
  // The server's reply code, 0 when the error did not come from a reply.
  int ReplyCode() const { return replyCode_; }

private:
  int replyCode_;
};

// A wait on the network that ran past its limit: the connection cannot be trusted any further.
class EFtpTimeout : public EFtpError {
public:
  using EFtpError::EFtpError;
};
