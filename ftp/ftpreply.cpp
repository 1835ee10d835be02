#include "ftpreply.h"

#include "codepage.h"
#include "ftperror.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasCode(const std::string& line) {
  return line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
         (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

// The control connection is Telnet (RFC 959 section 4.2, RFC 854): a server that follows it
// sends a data byte 0xFF (IAC; "я" in code page 1251) twice.
std::string UndoubleTelnetEscapes(const std::string& line) {
  std::string text;
  text.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    text += line[i];
    if (line[i] == '\xFF' && i + 1 < line.size() && line[i + 1] == '\xFF') ++i;
  }
  return text;
}

}  // namespace

std::wstring TFtpReply::Text() const {
  std::wstring text;
  for (const std::string& line : Lines) {
    if (!text.empty()) text += L"\r\n";
    text += Cp1251ToWide(line);
  }
  return text;
}

bool TReplyParser::Add(const std::string& received) {
  const std::string line = UndoubleTelnetEscapes(received);
  bytes_ += line.size();
  if (reply_.Lines.size() >= kMaxLines || bytes_ > kMaxBytes) throw EFtpError(L"Reply too long");
  if (reply_.Lines.empty()) {
    if (!HasCode(line))
      throw EFtpError(L"Malformed reply from the server: " + Cp1251ToWide(line.substr(0, 80)));
    reply_.Code = std::stoi(line.substr(0, 3));
    reply_.Lines.push_back(line);
    multiLine_ = line.size() > 3 && line[3] == '-';
    return !multiLine_;
  }
  reply_.Lines.push_back(line);
  // Inner lines of a multi-line reply may hold anything, even other codes; only the
  // same code followed by a blank ends it.
  return HasCode(line) && std::stoi(line.substr(0, 3)) == reply_.Code && (line.size() == 3 || line[3] == ' ');
}

bool ReplyAccepted(const TFtpReply& reply, std::initializer_list<int> accepted) {
  for (int code : accepted)
    if (reply.Code == code) return true;
  return false;
}

bool ParsePasvReply(const std::string& line, uint16_t& port) {
  // Servers differ in the words and the brackets around the numbers: take the first
  // run of six comma-separated numbers after the code.
  for (size_t start = 3; start < line.size(); ++start) {
    if (!IsDigit(line[start]) || IsDigit(line[start - 1])) continue;
    unsigned values[6];
    size_t pos = start;
    int count = 0;
    for (; count < 6; ++count) {
      if (pos >= line.size() || !IsDigit(line[pos])) break;
      unsigned value = 0;
      int digits = 0;
      while (pos < line.size() && IsDigit(line[pos]) && digits < 4) {
        value = value * 10 + static_cast<unsigned>(line[pos] - '0');
        ++pos;
        ++digits;
      }
      if (value > 255 || (pos < line.size() && IsDigit(line[pos]))) break;
      values[count] = value;
      if (count < 5) {
        if (pos >= line.size() || line[pos] != ',') break;
        ++pos;
      }
    }
    if (count == 6) {
      port = static_cast<uint16_t>(values[4] * 256 + values[5]);
      return port != 0;
    }
  }
  return false;
}

std::string FormatPortArgument(uint32_t address, uint16_t port) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(&address);
  return std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," +
         std::to_string(a[3]) + "," + std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
}
