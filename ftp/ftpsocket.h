#pragma once
// Blocking IPv4 TCP sockets over Winsock 2, and a line reader for the control connection.
#include <winsock2.h>

#include <cstddef>
#include <cstdint>
#include <string>

class TFtpSocket {
public:
  TFtpSocket() = default;
  ~TFtpSocket() { Close(); }
  TFtpSocket(TFtpSocket&& other) noexcept : s_(other.s_) { other.s_ = INVALID_SOCKET; }
  TFtpSocket& operator=(TFtpSocket&& other) noexcept;
  TFtpSocket(const TFtpSocket&) = delete;
  TFtpSocket& operator=(const TFtpSocket&) = delete;

  bool IsOpen() const { return s_ != INVALID_SOCKET; }
  SOCKET Handle() const { return s_; }

  // Host is a name or a dotted address; every IPv4 address of it is tried in turn. An empty
  // Host is an error.
  void Connect(const std::wstring& host, uint16_t port);
  void Connect(const sockaddr_in& address);
  // Listens on Address (port 0: one the system picks).
  void Listen(const sockaddr_in& address);
  TFtpSocket Accept(sockaddr_in& peer);

  void SendAll(const char* data, size_t size);
  // 0 when the peer has closed the connection.
  size_t Receive(char* data, size_t size);
  // True when a read would not block (data, end of stream or an error are waiting).
  bool Readable() const;

  sockaddr_in LocalAddress() const;
  sockaddr_in PeerAddress() const;

  // Ends the sending side first so the peer reads everything sent before the end.
  void Shutdown();
  void Close();

private:
  SOCKET s_ = INVALID_SOCKET;
};

// Throws EFtpError with the system's text for the last Winsock error.
[[noreturn]] void ThrowSocketError(const wchar_t* what);

// Reads the control connection line by line: CRLF or a bare LF ends a line.
class TLineReader {
public:
  explicit TLineReader(TFtpSocket& socket) : socket_(socket) {}
  // Waits for a whole line. Throws EFtpError when the line is longer than MaxLine bytes or
  // the peer closed.
  std::string ReadLine(size_t maxLine);
  // The next line if it has arrived whole, without waiting: false when it has not (what has
  // come of it stays for the next read). Errors as for ReadLine.
  bool TryReadLine(size_t maxLine, std::string& line);
  void Clear() { buffer_.clear(); }

private:
  bool TakeLine(size_t maxLine, std::string& line);
  void ReceiveMore();

  TFtpSocket& socket_;
  std::string buffer_;
};
