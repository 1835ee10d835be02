#include "scripted_ftp_server.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

ScriptStep Reply(std::string text) { return {ScriptStep::Kind::Reply, std::move(text), 0}; }
ScriptStep Raw(std::string bytes) { return {ScriptStep::Kind::Raw, std::move(bytes), 0}; }
ScriptStep Silent() { return {ScriptStep::Kind::Silent, "", 0}; }
ScriptStep CloseControl() { return {ScriptStep::Kind::Close, "", 0}; }
ScriptStep Pasv() { return {ScriptStep::Kind::Pasv, "", 0}; }
ScriptStep PortOk() { return {ScriptStep::Kind::Port, "200 PORT command successful.", 0}; }
ScriptStep Store(std::string finalReply) { return {ScriptStep::Kind::Store, std::move(finalReply), 0}; }
ScriptStep StoreBreak(size_t afterBytes) { return {ScriptStep::Kind::StoreBreak, "", afterBytes}; }
ScriptStep Flood(std::string line, size_t totalBytes) {
  return {ScriptStep::Kind::Flood, std::move(line), totalBytes};
}
ScriptStep Stall(unsigned holdMs, std::string text) {
  return {ScriptStep::Kind::Reply, std::move(text), 0, 0, holdMs};
}
ScriptStep Trickle(std::string text, unsigned gapMs) { return {ScriptStep::Kind::Trickle, std::move(text), 0, gapMs}; }
ScriptStep StoreStall(size_t afterBytes, unsigned holdMs) {
  return {ScriptStep::Kind::StoreStall, "", afterBytes, 0, holdMs};
}
ScriptStep StoreSilent(unsigned holdMs) { return {ScriptStep::Kind::StoreSilent, "", 0, 0, holdMs}; }
ScriptStep SlowStore(size_t bytesPerGap, unsigned gapMs) {
  return {ScriptStep::Kind::SlowStore, "", bytesPerGap, gapMs};
}

ScriptStep ThinStore(size_t bytesPerGap, unsigned gapMs) {
  return {ScriptStep::Kind::ThinStore, "", bytesPerGap, gapMs};
}
ScriptStep TalkStore(std::string text, size_t bytesPerGap, unsigned gapMs) {
  return {ScriptStep::Kind::TalkStore, std::move(text), bytesPerGap, gapMs};
}
ScriptStep Later(std::string text, unsigned delayMs) { return {ScriptStep::Kind::Later, std::move(text), 0, delayMs}; }

std::vector<ScriptStep> LoginSteps() {
  return {Reply("220 Scripted server ready."), Reply("331 Please specify the password."),
          Reply("230 Login successful."), Reply("200 Switching to Binary mode."), Reply("215 UNIX Type: L8")};
}

namespace {

void SendText(SOCKET s, std::string text) {
  if (text.empty()) return;
  if (text.back() != '\n') text += "\r\n";
  send(s, text.data(), static_cast<int>(text.size()), 0);
}

sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

SOCKET ListenAt(const std::string& address, unsigned short port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = Loopback(port);
  a.sin_addr.s_addr = inet_addr(address.c_str());
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

SOCKET ListenLoopback() { return ListenAt("127.0.0.1", 0); }

unsigned short LocalPort(SOCKET s) {
  sockaddr_in a{};
  int size = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  return ntohs(a.sin_port);
}

}  // namespace

ScriptedFtpServer::ScriptedFtpServer(std::vector<ScriptStep> script, ScriptedServerPlace place)
    : script_(std::move(script)), note_(std::move(place.note)) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  listener_ = ListenAt(place.address, place.port);
  if (listener_ == INVALID_SOCKET) return;
  port_ = LocalPort(listener_);
  thread_ = std::thread([this] { Run(); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  if (dataListener_ != INVALID_SOCKET) closesocket(dataListener_);
  WSACleanup();
}

std::vector<std::string> ScriptedFtpServer::Commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

std::vector<std::string> ScriptedFtpServer::CommandsAfterClose(int count) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::seconds(10), [&] { return closed_ >= count; });
  return commands_;
}

bool ScriptedFtpServer::WaitSteps(size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return stepsDone_ >= count; });
}

std::string ScriptedFtpServer::Stored() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stored_;
}


size_t ScriptedFtpServer::Flooded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return flooded_;
}

void ScriptedFtpServer::Record(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back(line);
}

void ScriptedFtpServer::Arrived(const std::string& line) { Record(note_ ? line + " [" + note_() + "]" : line); }

bool ScriptedFtpServer::WaitReadable(SOCKET s, unsigned limitMs) {
  const ULONGLONG start = GetTickCount64();
  while (!stop_ && (limitMs == 0 || GetTickCount64() - start < limitMs)) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{0, 50000};
    if (select(0, &set, nullptr, nullptr, &wait) != 0) return true;
  }
  return false;
}

bool ScriptedFtpServer::WaitWritable(SOCKET s) {
  while (!stop_) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{0, 50000};
    if (select(0, nullptr, &set, nullptr, &wait) != 0) return true;
  }
  return false;
}

void ScriptedFtpServer::SendFlood(SOCKET s, const ScriptStep& step) {
  // Whole lines only, so no cut can leave a line that ends the reply early.
  const std::string line = step.text + "\r\n";
  std::string chunk;
  while (chunk.size() < 65536) chunk += line;
  const size_t total = step.limit - step.limit % line.size();
  size_t sent = 0;
  while (sent < total && WaitWritable(s)) {
    const size_t at = sent % chunk.size();
    const int got = send(s, chunk.data() + at, static_cast<int>(std::min(chunk.size() - at, total - sent)), 0);
    if (got <= 0) break;  // the client has closed the connection
    sent += static_cast<size_t>(got);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    flooded_ = sent;
  }
  if (sent == total) SendText(s, step.text.substr(0, 3) + " end");
}

void ScriptedFtpServer::Run() {
  while (WaitReadable(listener_)) {
    SOCKET s = accept(listener_, nullptr, nullptr);
    if (s == INVALID_SOCKET) continue;
    Session(s);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++closed_;
    }
    changed_.notify_all();
  }
}

bool ScriptedFtpServer::ReadLine(SOCKET s, std::string& buffer, std::string& line, unsigned hold, bool& givenUp) {
  for (;;) {
    const size_t end = buffer.find("\r\n");
    if (end != std::string::npos) {
      line = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      return true;
    }
    if (!WaitReadable(s, hold)) {
      givenUp = !stop_;
      return false;
    }
    char chunk[1024];
    const int got = recv(s, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
  }
}

SOCKET ScriptedFtpServer::OpenData() {
  if (havePort_) {
    havePort_ = false;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(s, reinterpret_cast<sockaddr*>(&portAddress_), sizeof portAddress_) == 0) return s;
    closesocket(s);
    return INVALID_SOCKET;
  }
  if (dataListener_ == INVALID_SOCKET || !WaitReadable(dataListener_)) return INVALID_SOCKET;
  SOCKET s = accept(dataListener_, nullptr, nullptr);
  closesocket(dataListener_);
  dataListener_ = INVALID_SOCKET;
  return s;
}

void ScriptedFtpServer::Session(SOCKET s) {
  Arrived("<connect>");
  auto nextStep = [this] { return next_ < script_.size() ? script_[next_++] : Silent(); };
  std::string buffer, line;
  ScriptStep step = nextStep();
  bool open = Perform(s, step, line);
  bool givenUp = false;
  while (open && ReadLine(s, buffer, line, step.hold, givenUp)) {
    Arrived(line);
    step = nextStep();
    open = Perform(s, step, line);
  }
  if (givenUp) {
    Record("<hung up>");
  } else if (open) {
    Record("<closed>");
  }
  closesocket(s);
}

void ScriptedFtpServer::ReadToEnd(SOCKET data, std::string& bytes, size_t pause, unsigned gapMs) {
  std::vector<char> chunk(65536);
  size_t burst = 0;
  while (WaitReadable(data)) {
    const int got = recv(data, chunk.data(), static_cast<int>(chunk.size()), 0);
    if (got <= 0) break;
    bytes.append(chunk.data(), static_cast<size_t>(got));
    burst += static_cast<size_t>(got);
    if (pause != 0 && burst >= pause) {
      Sleep(gapMs);
      burst = 0;
    }
  }
}

std::string ScriptedFtpServer::ReadData(SOCKET data, const ScriptStep& step) {
  std::string bytes;
  if (data == INVALID_SOCKET) return bytes;
  using Kind = ScriptStep::Kind;
  if (step.kind == Kind::StoreStall || step.kind == Kind::StoreBreak) {
    std::vector<char> chunk(65536);
    while (bytes.size() < step.limit && WaitReadable(data)) {
      const int got = recv(data, chunk.data(), static_cast<int>(std::min(chunk.size(), step.limit - bytes.size())), 0);
      if (got <= 0) break;
      bytes.append(chunk.data(), static_cast<size_t>(got));
    }
    return bytes;
  }
  const bool slow = step.kind == Kind::SlowStore || step.kind == Kind::ThinStore || step.kind == Kind::TalkStore;
  if (slow) {
    // Little room of its own: the client's sends wait on this reader.
    const int size = step.kind == Kind::ThinStore ? 16 * 1024 : 256 * 1024;
    setsockopt(data, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
  }
  if (step.kind == Kind::TalkStore) send(data, step.text.data(), static_cast<int>(step.text.size()), 0);
  ReadToEnd(data, bytes, slow ? step.limit : 0, step.gap);
  return bytes;
}

bool ScriptedFtpServer::Perform(SOCKET s, const ScriptStep& step, const std::string& line) {
  bool open = true;
  switch (step.kind) {
    case ScriptStep::Kind::Reply:
      SendText(s, step.text);
      break;
    case ScriptStep::Kind::Raw:
      send(s, step.text.data(), static_cast<int>(step.text.size()), 0);
      break;
    case ScriptStep::Kind::Silent:
      break;
    case ScriptStep::Kind::Flood:
      SendFlood(s, step);
      break;
    case ScriptStep::Kind::Close:
      open = false;
      break;
    case ScriptStep::Kind::Pasv: {
      dataListener_ = ListenLoopback();
      const unsigned short p = LocalPort(dataListener_);
      // A foreign address in the reply: the client must use the control connection's peer.
      SendText(s, "227 Entering Passive Mode (127,0,0,2," + std::to_string(p >> 8) + "," +
                      std::to_string(p & 0xFF) + ").");
      break;
    }
    case ScriptStep::Kind::Port: {
      unsigned h[6] = {};
      if (std::sscanf(line.c_str(), "PORT %u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3], &h[4], &h[5]) == 6) {
        portAddress_ = Loopback(0);
        portAddress_.sin_addr.s_addr = htonl((h[0] << 24) | (h[1] << 16) | (h[2] << 8) | h[3]);
        portAddress_.sin_port = htons(static_cast<unsigned short>(h[4] * 256 + h[5]));
        havePort_ = true;
      }
      SendText(s, step.text);
      break;
    }
    case ScriptStep::Kind::Later:
      for (const ULONGLONG start = GetTickCount64(); !stop_ && GetTickCount64() - start < step.gap;) Sleep(20);
      SendText(s, step.text);
      break;
    case ScriptStep::Kind::Trickle: {
      const std::string bytes = step.text + "\r\n";
      for (char c : bytes) {
        if (send(s, &c, 1, 0) != 1) break;
        Sleep(step.gap);
      }
      break;
    }
    case ScriptStep::Kind::Store:
    case ScriptStep::Kind::StoreBreak:
    case ScriptStep::Kind::StoreStall:
    case ScriptStep::Kind::StoreSilent:
    case ScriptStep::Kind::SlowStore:
    case ScriptStep::Kind::ThinStore:
    case ScriptStep::Kind::TalkStore: {
      SendText(s, "150 Ok to send data.");
      SOCKET data = OpenData();
      const std::string bytes = ReadData(data, step);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stored_ = bytes;
      }
      if (step.kind == ScriptStep::Kind::StoreStall) {
        // The data stays open and unread until the client gives up: its close, or any line,
        // ends the wait.
        if (!WaitReadable(s, step.hold)) {
          if (data != INVALID_SOCKET) closesocket(data);
          if (!stop_) Record("<hung up>");
          open = false;
          break;
        }
      }
      if (step.kind == ScriptStep::Kind::StoreBreak && data != INVALID_SOCKET) {
        // A reset rather than an orderly end: the client's sends fail.
        linger hard{1, 0};
        setsockopt(data, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
      }
      if (data != INVALID_SOCKET) closesocket(data);
      const std::string finalReply = step.kind == ScriptStep::Kind::TalkStore ? "" : step.text;
      if (step.kind == ScriptStep::Kind::StoreBreak) {
        SendText(s, !finalReply.empty() ? finalReply : "426 Failure writing network stream.");
      } else if (step.kind != ScriptStep::Kind::StoreStall && step.kind != ScriptStep::Kind::StoreSilent) {
        SendText(s, !finalReply.empty() ? finalReply : "226 Transfer complete.");
      }
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stepsDone_;
  }
  changed_.notify_all();
  return open;
}
