#pragma once
// IPv4 TCP sockets over Winsock 2 whose waits may have a limit, and a line reader for the
// control connection. The sockets do not block: every wait is a select() with the caller's
// limit in milliseconds, 0 meaning none. A wait that passes its limit throws EFtpTimeout.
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

  // Host is a name or a dotted address; every IPv4 address of it is tried in turn, each for
  // at most LimitMs. An empty Host is an error.
  void Connect(const std::wstring& host, uint16_t port, unsigned limitMs);
  void Connect(const sockaddr_in& address, unsigned limitMs);
  // Listens on Address (port 0: one the system picks).
  void Listen(const sockaddr_in& address);
  // Takes a connection that has arrived (WaitReadable waits for one).
  TFtpSocket Accept(sockaddr_in& peer);

  // Sends everything; fails when no byte could go out for IdleMs.
  void SendAll(const char* data, size_t size, unsigned idleMs);
  // Waits at most IdleMs for bytes; 0 when the peer has closed the connection.
  size_t Receive(char* data, size_t size, unsigned idleMs);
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

// Waits at most LimitMs (0: no limit) until First or Second (when given) is readable: for a
// listener, a connection has arrived. False when the limit passed.
bool WaitReadable(const TFtpSocket& first, const TFtpSocket* second, unsigned limitMs);
// A limit as the error texts give it: "60 s", "0.75 s".
std::wstring LimitText(unsigned limitMs);

// Reads the control connection line by line: CRLF or a bare LF ends a line.
class TLineReader {
public:
  explicit TLineReader(TFtpSocket& socket) : socket_(socket) {}
  // Waits for a whole line, at most IdleMs each time no byte comes. Throws EFtpError when
  // the line is longer than MaxLine bytes or the peer closed, EFtpTimeout when it went silent.
  std::string ReadLine(size_t maxLine, unsigned idleMs);
  // The next line if it has arrived whole, without waiting: false when it has not (what has
  // come of it stays for the next read). Errors as for ReadLine.
  bool TryReadLine(size_t maxLine, std::string& line);
  void Clear() { buffer_.clear(); }

private:
  bool TakeLine(size_t maxLine, std::string& line);
  void ReceiveMore(unsigned idleMs);

  TFtpSocket& socket_;
  std::string buffer_;
};
