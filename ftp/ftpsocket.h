#pragma once
// IPv4 TCP sockets over Winsock 2 whose waits have limits, and a line reader for the control
// connection. A connect is waited for by select() with its own limit. A connected socket
// blocks, and the idle limit of each receive and send is the socket's own time-out
// (SO_RCVTIMEO, SO_SNDTIMEO): under Wine every socket call is a round trip to its server, and
// a limit that way costs none of its own. A data connection that reports progress while it
// waits is made non-blocking instead, and waits in slices (TrySend, WaitReady). A wait that
// passes its limit throws EFtpTimeout; 0 as a limit means none.
#include <winsock2.h>

#include <cstddef>
#include <cstdint>
#include <string>

class TFtpSocket {
public:
  TFtpSocket() = default;
  ~TFtpSocket() { Close(); }
  TFtpSocket(TFtpSocket&& other) noexcept { TakeFrom(other); }
  TFtpSocket& operator=(TFtpSocket&& other) noexcept;
  TFtpSocket(const TFtpSocket&) = delete;
  TFtpSocket& operator=(const TFtpSocket&) = delete;

  bool IsOpen() const { return s_ != INVALID_SOCKET; }
  SOCKET Handle() const { return s_; }

  // Host is a name or a dotted address; every IPv4 address of it is tried in turn, each for
  // at most LimitMs. An empty Host is an error.
  void Connect(const std::wstring& host, uint16_t port, unsigned limitMs);
  // A data connection: it stays non-blocking, as a transfer uses it.
  void ConnectNonBlocking(const sockaddr_in& address, unsigned limitMs);
  // Listens on Address (port 0: one the system picks).
  void Listen(const sockaddr_in& address);
  // Takes a connection that has arrived (WaitReadable waits for one); like the listener, it
  // does not block.
  TFtpSocket Accept(sockaddr_in& peer);

  // For a socket that blocks. Sends everything; fails when no byte could go out for IdleMs.
  void SendAll(const char* data, size_t size, unsigned idleMs);
  // For a socket that blocks. Waits at most IdleMs for bytes; 0 when the peer has closed the
  // connection.
  size_t Receive(char* data, size_t size, unsigned idleMs);
  // Never waits: false when nothing has arrived; otherwise Got is what was read, 0 when the
  // peer has closed the connection.
  bool TryReceive(char* data, size_t size, size_t& got);
  // True when a read would not block (data, end of stream or an error are waiting).
  bool Readable() const;

  // From now on the socket never blocks: for TrySend and waits in slices.
  void MakeNonBlocking();
  // What the system took of Data at once, 0 when its send buffer is full. Non-blocking only.
  size_t TrySend(const char* data, size_t size);
  // The system's send buffer, in bytes (SO_SNDBUF).
  void SetSendBuffer(int bytes);

  sockaddr_in LocalAddress() const;
  sockaddr_in PeerAddress() const;

  // Ends the sending side first so the peer reads everything sent before the end.
  void Shutdown();
  // An orderly close: what has been sent still reaches the peer, then the end of the stream.
  void Close();
  // A reset (SO_LINGER on, time 0): what is still queued is dropped and the peer's next read
  // fails, so a server never takes a cut transfer for a whole one.
  void Abort();

private:
  void TakeFrom(TFtpSocket& other);
  void SetTimeout(int option, unsigned limitMs, unsigned& current);
  void SetBlocking(bool blocking);

  SOCKET s_ = INVALID_SOCKET;
  bool blocking_ = true;
  // The time-outs last given to the system: a call only when a limit changes.
  unsigned receiveLimit_ = 0;
  unsigned sendLimit_ = 0;
};

// Throws EFtpError with the system's text for the last Winsock error.
[[noreturn]] void ThrowSocketError(const wchar_t* what);

// Waits at most LimitMs (0: no limit) until First or Second (when given) is readable: for a
// listener, a connection has arrived. False when the limit passed.
bool WaitReadable(const TFtpSocket& first, const TFtpSocket* second, unsigned limitMs);
// Waits at most LimitMs (never without a limit) until Socket has room to send (Write) or is
// readable, or Other (when given) is readable; says which, Other first when both are.
enum class TReady { None, Socket, Other };
TReady WaitReady(const TFtpSocket& socket, bool write, const TFtpSocket* other, unsigned limitMs);
// A limit as the error texts give it: "60 s", "0.75 s".
std::wstring LimitText(unsigned limitMs);
// The shorter of a limit and the time left until Deadline (a GetTickCount64 time, 0 for none);
// a limit of 0 is none. EFtpTimeout when the deadline has passed.
unsigned LimitWithin(unsigned limitMs, uint64_t deadline);

// Reads the control connection line by line: CRLF or a bare LF ends a line.
class TLineReader {
public:
  explicit TLineReader(TFtpSocket& socket) : socket_(socket) {}
  // Waits for a whole line, at most IdleMs each time no byte comes and, when Deadline (a
  // GetTickCount64 time) is not 0, never past it. Throws EFtpError when the line is longer than
  // MaxLine bytes or the peer closed, EFtpTimeout when it went silent or the deadline passed.
  std::string ReadLine(size_t maxLine, unsigned idleMs, uint64_t deadline = 0);
  // The next line if it has arrived whole, without waiting: false when it has not (what has
  // come of it stays for the next read). Errors as for ReadLine.
  bool TryReadLine(size_t maxLine, std::string& line);
  // True when a whole line has been read from the connection and waits here.
  bool HasLine() const { return buffer_.find('\n') != std::string::npos; }
  void Clear() { buffer_.clear(); }

private:
  bool TakeLine(size_t maxLine, std::string& line);
  void ReceiveMore(unsigned idleMs, uint64_t deadline);

  TFtpSocket& socket_;
  std::string buffer_;
};
