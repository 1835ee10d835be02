#include "ftpsocket.h"

#include <ws2tcpip.h>
#include <mstcpip.h>

#include "ftperror.h"
#include "syserror.h"

namespace {

// Winsock is started once for the process and left running until it ends.
void StartWinsock() {
  static const int started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (started != 0) throw EFtpError(L"Winsock could not be started: " + SystemErrorText(started));
}

// Windows answers a refused connect by sending its SYN again for about two seconds; on the
// loopback network a refusal is final, so a search over loopback addresses would wait that long
// at every one. Other addresses keep the system's retries and time-out. Systems without this
// control (before Windows 8, Wine) refuse it, and the connect goes on as before.
void NoSynRetriesOnLoopback(SOCKET s, const sockaddr_in& address) {
  if ((ntohl(address.sin_addr.s_addr) >> 24) != 127) return;
  TCP_INITIAL_RTO_PARAMETERS rto{};
  rto.Rtt = TCP_INITIAL_RTO_UNSPECIFIED_RTT;
  rto.MaxSynRetransmissions = TCP_INITIAL_RTO_NO_SYN_RETRANSMISSIONS;
  DWORD returned = 0;
  WSAIoctl(s, SIO_TCP_INITIAL_RTO, &rto, sizeof rto, nullptr, 0, &returned, nullptr, nullptr);
}

int SizeForCall(size_t size) {
  const size_t largest = 1u << 30;
  return static_cast<int>(size < largest ? size : largest);
}

// A limit that starts when it is made; 0 is none.
class TDeadline {
public:
  explicit TDeadline(unsigned limitMs) : limit_(limitMs), start_(GetTickCount64()) {}
  // For select(): null for no limit, otherwise the time left (none left: zero).
  timeval* Left(timeval& left) const {
    if (limit_ == 0) return nullptr;
    const ULONGLONG spent = GetTickCount64() - start_;
    const ULONGLONG rest = spent < limit_ ? limit_ - spent : 0;
    left.tv_sec = static_cast<long>(rest / 1000);
    left.tv_usec = static_cast<long>(rest % 1000 * 1000);
    return &left;
  }

private:
  unsigned limit_;
  ULONGLONG start_;
};

void SetNonBlocking(SOCKET s, bool on) {
  u_long value = on ? 1 : 0;
  if (ioctlsocket(s, FIONBIO, &value) == SOCKET_ERROR) ThrowSocketError(L"Socket error");
}

// A socket connected to Address, or INVALID_SOCKET with Reason (and TimedOut when the limit
// passed first). The connect does not block, so that it can be waited for with a limit:
// Windows reports a failure in the exception set, a success in the write set, and a failure's
// reason in SO_ERROR. The socket blocks again afterwards when Blocking says so.
SOCKET ConnectWithin(const sockaddr_in& address, unsigned limitMs, bool quickRefusal, bool blocking,
                     std::wstring& reason, bool& timedOut) {
  timedOut = false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) ThrowSocketError(L"Socket error");
  if (quickRefusal) NoSynRetriesOnLoopback(s, address);
  int code = 0;
  try {
    SetNonBlocking(s, true);
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
      code = WSAGetLastError();
      if (code == WSAEWOULDBLOCK) {
        fd_set written, failed;
        FD_ZERO(&written);
        FD_ZERO(&failed);
        FD_SET(s, &written);
        FD_SET(s, &failed);
        timeval left{};
        const int ready = select(0, nullptr, &written, &failed, TDeadline(limitMs).Left(left));
        int size = sizeof code;
        code = 0;
        if (ready == SOCKET_ERROR) {
          code = WSAGetLastError();
        } else if (ready == 0) {
          timedOut = true;
        } else if (FD_ISSET(s, &failed)) {
          if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size) == SOCKET_ERROR)
            code = WSAGetLastError();
          if (code == 0) code = WSAECONNREFUSED;  // failed without a reason: never taken for a connection
        }
      }
    }
    if (!timedOut && code == 0) {
      if (blocking) SetNonBlocking(s, false);
      return s;
    }
  } catch (...) {
    closesocket(s);
    throw;
  }
  closesocket(s);
  reason = timedOut ? L"Timed out: no answer within " + LimitText(limitMs)
                    : SystemErrorText(static_cast<unsigned long>(code));
  return INVALID_SOCKET;
}

[[noreturn]] void ThrowConnectError(const std::wstring& message, bool timedOut) {
  if (timedOut) throw EFtpTimeout(message);
  throw EFtpError(message);
}

}  // namespace

std::wstring LimitText(unsigned limitMs) {
  std::wstring text = std::to_wstring(limitMs / 1000);
  if (const unsigned ms = limitMs % 1000) {
    std::wstring fraction = std::to_wstring(1000 + ms).substr(1);
    while (fraction.back() == L'0') fraction.pop_back();
    text += L"." + fraction;
  }
  return text + L" s";
}

unsigned LimitWithin(unsigned limitMs, uint64_t deadline) {
  if (deadline == 0) return limitMs;
  const uint64_t now = GetTickCount64();
  if (now >= deadline) throw EFtpTimeout(L"Timed out");
  const uint64_t rest = deadline - now;
  return limitMs != 0 && limitMs < rest ? limitMs : static_cast<unsigned>(rest);
}

bool WaitReadable(const TFtpSocket& first, const TFtpSocket* second, unsigned limitMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(first.Handle(), &set);
  if (second) FD_SET(second->Handle(), &set);
  timeval left{};
  const int ready = select(0, &set, nullptr, nullptr, TDeadline(limitMs).Left(left));
  if (ready == SOCKET_ERROR) ThrowSocketError(L"Socket error");
  return ready > 0;
}

TReady WaitReady(const TFtpSocket& socket, bool write, const TFtpSocket* other, unsigned limitMs) {
  fd_set read, written;
  FD_ZERO(&read);
  FD_ZERO(&written);
  FD_SET(socket.Handle(), write ? &written : &read);
  if (other) FD_SET(other->Handle(), &read);
  timeval left{static_cast<long>(limitMs / 1000), static_cast<long>(limitMs % 1000 * 1000)};
  const int ready = select(0, read.fd_count ? &read : nullptr, written.fd_count ? &written : nullptr, nullptr, &left);
  if (ready == SOCKET_ERROR) ThrowSocketError(L"Socket error");
  if (ready == 0) return TReady::None;
  return other && FD_ISSET(other->Handle(), &read) ? TReady::Other : TReady::Socket;
}

void ThrowSocketError(const wchar_t* what) {
  const int code = WSAGetLastError();
  throw EFtpError(std::wstring(what) + L": " + SystemErrorText(static_cast<unsigned long>(code)));
}

void TFtpSocket::TakeFrom(TFtpSocket& other) {
  s_ = other.s_;
  blocking_ = other.blocking_;
  receiveLimit_ = other.receiveLimit_;
  sendLimit_ = other.sendLimit_;
  other.s_ = INVALID_SOCKET;
}

TFtpSocket& TFtpSocket::operator=(TFtpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    TakeFrom(other);
  }
  return *this;
}

void TFtpSocket::Connect(const std::wstring& host, uint16_t port, unsigned limitMs) {
  // GetAddrInfoW takes an empty name for the local machine: no address is no server.
  if (host.empty()) throw EFtpError(L"No server address given");
  StartWinsock();
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  ADDRINFOW* found = nullptr;
  const std::wstring service = std::to_wstring(port);
  if (GetAddrInfoW(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
    ThrowSocketError((L"Host not found: " + host).c_str());
  Close();
  std::wstring reason;
  bool timedOut = false;
  try {
    for (ADDRINFOW* a = found; a && !IsOpen(); a = a->ai_next)
      s_ = ConnectWithin(*reinterpret_cast<const sockaddr_in*>(a->ai_addr), limitMs, true, true, reason, timedOut);
  } catch (...) {
    FreeAddrInfoW(found);
    throw;
  }
  FreeAddrInfoW(found);
  if (!IsOpen()) ThrowConnectError(L"Could not connect to " + host + L": " + reason, timedOut);
  blocking_ = true;
  receiveLimit_ = sendLimit_ = 0;
}

void TFtpSocket::ConnectNonBlocking(const sockaddr_in& address, unsigned limitMs) {
  StartWinsock();
  Close();
  std::wstring reason;
  bool timedOut = false;
  // A data connection goes to a port the server has just opened for it: a refusal there is
  // no search, and is not worth a call of its own to hurry.
  s_ = ConnectWithin(address, limitMs, false, false, reason, timedOut);
  if (!IsOpen()) ThrowConnectError(L"Could not connect: " + reason, timedOut);
  blocking_ = false;
  receiveLimit_ = sendLimit_ = 0;
}

void TFtpSocket::Listen(const sockaddr_in& address) {
  StartWinsock();
  Close();
  s_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s_ == INVALID_SOCKET) ThrowSocketError(L"Socket error");
  blocking_ = true;
  if (bind(s_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
      listen(s_, 1) == SOCKET_ERROR) {
    const int code = WSAGetLastError();
    Close();
    WSASetLastError(code);
    ThrowSocketError(L"Could not listen for the data connection");
  }
  // Waited for by select() with a limit, so the accept never blocks.
  try {
    MakeNonBlocking();
  } catch (...) {
    Close();
    throw;
  }
}

TFtpSocket TFtpSocket::Accept(sockaddr_in& peer) {
  int size = sizeof peer;
  SOCKET s = accept(s_, reinterpret_cast<sockaddr*>(&peer), &size);
  if (s == INVALID_SOCKET) ThrowSocketError(L"Could not accept the data connection");
  TFtpSocket accepted;
  accepted.s_ = s;
  accepted.blocking_ = blocking_;  // an accepted socket is made like its listener
  return accepted;
}

void TFtpSocket::SetTimeout(int option, unsigned limitMs, unsigned& current) {
  if (limitMs == current) return;
  const DWORD ms = limitMs;
  if (setsockopt(s_, SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms) == SOCKET_ERROR)
    ThrowSocketError(L"Socket error");
  current = limitMs;
}

void TFtpSocket::SetBlocking(bool blocking) {
  if (blocking == blocking_) return;
  SetNonBlocking(s_, !blocking);
  blocking_ = blocking;
}

void TFtpSocket::MakeNonBlocking() { SetBlocking(false); }

void TFtpSocket::SendAll(const char* data, size_t size, unsigned idleMs) {
  SetTimeout(SO_SNDTIMEO, idleMs, sendLimit_);
  while (size > 0) {
    const int sent = send(s_, data, SizeForCall(size), 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAETIMEDOUT)
        throw EFtpTimeout(L"Timed out: the server took no data for " + LimitText(idleMs));
      ThrowSocketError(L"Send failed");
    }
    data += sent;
    size -= static_cast<size_t>(sent);
  }
}

size_t TFtpSocket::Receive(char* data, size_t size, unsigned idleMs) {
  SetTimeout(SO_RCVTIMEO, idleMs, receiveLimit_);
  const int got = recv(s_, data, SizeForCall(size), 0);
  if (got != SOCKET_ERROR) return static_cast<size_t>(got);
  if (WSAGetLastError() == WSAETIMEDOUT)
    throw EFtpTimeout(L"Timed out: no reply from the server for " + LimitText(idleMs));
  ThrowSocketError(L"Receive failed");
}

bool TFtpSocket::TryReceive(char* data, size_t size, size_t& got) {
  if (blocking_) {
    if (!Readable()) return false;
    // Bytes that have arrived are read without waiting. Readable with none means the end of
    // the stream or an error, and now and then nothing at all (select may say so, and the read
    // would then block): that read is made without blocking.
    u_long ready = 0;
    if (ioctlsocket(s_, FIONREAD, &ready) == SOCKET_ERROR) ThrowSocketError(L"Receive failed");
    if (ready == 0) {
      SetBlocking(false);
      const int n = recv(s_, data, SizeForCall(size), 0);
      const int code = WSAGetLastError();
      SetBlocking(true);
      if (n == SOCKET_ERROR) {
        if (code == WSAEWOULDBLOCK) return false;
        WSASetLastError(code);
        ThrowSocketError(L"Receive failed");
      }
      got = static_cast<size_t>(n);
      return true;
    }
    size = ready < size ? ready : size;
  }
  const int n = recv(s_, data, SizeForCall(size), 0);
  if (n == SOCKET_ERROR) {
    if (WSAGetLastError() == WSAEWOULDBLOCK) return false;
    ThrowSocketError(L"Receive failed");
  }
  got = static_cast<size_t>(n);
  return true;
}

bool TFtpSocket::Readable() const {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s_, &set);
  timeval zero{0, 0};
  return select(0, &set, nullptr, nullptr, &zero) != 0;
}

size_t TFtpSocket::TrySend(const char* data, size_t size) {
  const int sent = send(s_, data, SizeForCall(size), 0);
  if (sent != SOCKET_ERROR) return static_cast<size_t>(sent);
  if (WSAGetLastError() != WSAEWOULDBLOCK) ThrowSocketError(L"Send failed");
  return 0;
}

void TFtpSocket::SetSendBuffer(int bytes) {
  if (setsockopt(s_, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes) == SOCKET_ERROR)
    ThrowSocketError(L"Socket error");
}

sockaddr_in TFtpSocket::LocalAddress() const {
  sockaddr_in a{};
  int size = sizeof a;
  getsockname(s_, reinterpret_cast<sockaddr*>(&a), &size);
  return a;
}

sockaddr_in TFtpSocket::PeerAddress() const {
  sockaddr_in a{};
  int size = sizeof a;
  getpeername(s_, reinterpret_cast<sockaddr*>(&a), &size);
  return a;
}

void TFtpSocket::Shutdown() {
  if (IsOpen()) shutdown(s_, SD_SEND);
}

void TFtpSocket::Close() {
  if (IsOpen()) {
    closesocket(s_);
    s_ = INVALID_SOCKET;
  }
}

void TFtpSocket::Abort() {
  if (!IsOpen()) return;
  // Windows' closesocket page: a linger time of 0 makes the close "hard", a reset.
  linger hard{1, 0};
  setsockopt(s_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
  Close();
}

std::string TLineReader::ReadLine(size_t maxLine, unsigned idleMs, uint64_t deadline) {
  std::string line;
  while (!TakeLine(maxLine, line)) ReceiveMore(idleMs, deadline);
  return line;
}

bool TLineReader::TryReadLine(size_t maxLine, std::string& line) {
  char chunk[4096];
  while (!TakeLine(maxLine, line)) {
    size_t got = 0;
    if (!socket_.TryReceive(chunk, sizeof chunk, got)) return false;
    if (got == 0) throw EFtpError(L"Connection closed by the server");
    buffer_.append(chunk, got);
  }
  return true;
}

bool TLineReader::TakeLine(size_t maxLine, std::string& line) {
  const size_t end = buffer_.find('\n');
  if (end == std::string::npos) {
    // Room for the line end after the longest line allowed.
    if (buffer_.size() > maxLine + 1) throw EFtpError(L"Reply line too long");
    return false;
  }
  line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxLine) throw EFtpError(L"Reply line too long");
  return true;
}

void TLineReader::ReceiveMore(unsigned idleMs, uint64_t deadline) {
  char chunk[4096];
  const size_t got = socket_.Receive(chunk, sizeof chunk, LimitWithin(idleMs, deadline));
  if (got == 0) throw EFtpError(L"Connection closed by the server");
  buffer_.append(chunk, got);
}
