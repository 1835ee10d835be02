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

}  // namespace

void ThrowSocketError(const wchar_t* what) {
  const int code = WSAGetLastError();
  throw EFtpError(std::wstring(what) + L": " + SystemErrorText(static_cast<unsigned long>(code)));
}

TFtpSocket& TFtpSocket::operator=(TFtpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    s_ = other.s_;
    other.s_ = INVALID_SOCKET;
  }
  return *this;
}

void TFtpSocket::Connect(const std::wstring& host, uint16_t port) {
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
  int lastError = 0;
  for (ADDRINFOW* a = found; a; a = a->ai_next) {
    try {
      Connect(*reinterpret_cast<const sockaddr_in*>(a->ai_addr));
      FreeAddrInfoW(found);
      return;
    } catch (const EFtpError&) {
      lastError = WSAGetLastError();
    }
  }
  FreeAddrInfoW(found);
  WSASetLastError(lastError);
  ThrowSocketError((L"Could not connect to " + host).c_str());
}

void TFtpSocket::Connect(const sockaddr_in& address) {
  StartWinsock();
  Close();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) ThrowSocketError(L"Socket error");
  NoSynRetriesOnLoopback(s, address);
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
    const int code = WSAGetLastError();
    closesocket(s);
    WSASetLastError(code);
    ThrowSocketError(L"Could not connect");
  }
  s_ = s;
}

void TFtpSocket::Listen(const sockaddr_in& address) {
  StartWinsock();
  Close();
  s_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s_ == INVALID_SOCKET) ThrowSocketError(L"Socket error");
  if (bind(s_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
      listen(s_, 1) == SOCKET_ERROR) {
    const int code = WSAGetLastError();
    Close();
    WSASetLastError(code);
    ThrowSocketError(L"Could not listen for the data connection");
  }
}

TFtpSocket TFtpSocket::Accept(sockaddr_in& peer) {
  int size = sizeof peer;
  SOCKET s = accept(s_, reinterpret_cast<sockaddr*>(&peer), &size);
  if (s == INVALID_SOCKET) ThrowSocketError(L"Could not accept the data connection");
  TFtpSocket accepted;
  accepted.s_ = s;
  return accepted;
}

void TFtpSocket::SendAll(const char* data, size_t size) {
  while (size > 0) {
    const int sent = send(s_, data, SizeForCall(size), 0);
    if (sent == SOCKET_ERROR) ThrowSocketError(L"Send failed");
    data += sent;
    size -= static_cast<size_t>(sent);
  }
}

size_t TFtpSocket::Receive(char* data, size_t size) {
  const int got = recv(s_, data, SizeForCall(size), 0);
  if (got == SOCKET_ERROR) ThrowSocketError(L"Receive failed");
  return static_cast<size_t>(got);
}

bool TFtpSocket::Readable() const {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s_, &set);
  timeval zero{0, 0};
  return select(0, &set, nullptr, nullptr, &zero) != 0;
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

std::string TLineReader::ReadLine(size_t maxLine) {
  std::string line;
  while (!TakeLine(maxLine, line)) ReceiveMore();
  return line;
}

bool TLineReader::TryReadLine(size_t maxLine, std::string& line) {
  while (!TakeLine(maxLine, line)) {
    if (!socket_.Readable()) return false;
    ReceiveMore();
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

void TLineReader::ReceiveMore() {
  char chunk[4096];
  const size_t got = socket_.Receive(chunk, sizeof chunk);
  if (got == 0) throw EFtpError(L"Connection closed by the server");
  buffer_.append(chunk, got);
}
