#pragma once
// FTP replies: collecting the lines of one reply, judging its code, and the
// address texts of the PASV and PORT commands.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct TFtpReply {
  int Code = 0;
  std::vector<std::string> Lines;  // code page 1251, without line ends
  // The reply's lines joined with line breaks, for error texts.
  std::wstring Text() const;
};

// Collects the lines of one reply (RFC 959 section 4.2): "ddd text" alone, or
// "ddd-text" ... up to a line that starts with the same "ddd ".
class TReplyParser {
public:
  // Most lines and bytes (line ends not counted) of one reply: a server that never ends
  // one must not fill the memory.
  static constexpr size_t kMaxLines = 1000;
  static constexpr size_t kMaxBytes = 256 * 1024;

  // True when Line completed the reply; a doubled 0xFF in it is kept once. Throws EFtpError
  // when the first line has no code or the reply grows past its limits.
  bool Add(const std::string& line);
  const TFtpReply& Reply() const { return reply_; }

private:
  TFtpReply reply_;
  bool multiLine_ = false;
  size_t bytes_ = 0;
};

// The one place that decides whether a reply is what a command expects.
bool ReplyAccepted(const TFtpReply& reply, std::initializer_list<int> accepted);

// The port of "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)" (RFC 959 section 4.1.2, PASV).
// The address is read but not returned: data connections go to the control connection's peer.
bool ParsePasvReply(const std::string& line, uint16_t& port);

// "h1,h2,h3,h4,p1,p2" for PORT (RFC 959 section 4.1.2); Address in network byte order.
std::string FormatPortArgument(uint32_t address, uint16_t port);
