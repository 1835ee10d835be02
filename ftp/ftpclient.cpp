#include "ftpclient.h"

#include <windows.h>

#include <algorithm>

#include "codepage.h"
#include "ftpdata.h"
#include "ftperror.h"
#include "handle.h"
#include "syserror.h"

namespace {

bool HasLineBreakOrNul(const std::string& bytes) { return bytes.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Ends the work events of a transfer however it ends.
class TWorkScope {
public:
  TWorkScope(TFtpClient& client, int64_t size) : client_(client) {
    if (client_.OnWorkBegin) client_.OnWorkBegin(TWorkMode::wmWrite, size);
  }
  ~TWorkScope() {
    if (client_.OnWorkEnd) client_.OnWorkEnd(TWorkMode::wmWrite);
  }
  TWorkScope(const TWorkScope&) = delete;
  TWorkScope& operator=(const TWorkScope&) = delete;

private:
  TFtpClient& client_;
};

}  // namespace

std::string EncodeFtpArgument(const std::wstring& text, const wchar_t* what, bool secret) {
  const std::wstring shown = secret ? std::wstring() : L": " + text.substr(0, 200);
  if (text.find_first_of(std::wstring(L"\r\n\0", 3)) != std::wstring::npos)
    throw EFtpError(std::wstring(L"The ") + what + L" holds a line break or NUL character and cannot be sent");
  std::string bytes;
  if (!TryWideToCp1251(text, bytes))
    throw EFtpError(std::wstring(L"The ") + what + L" holds a character that code page 1251 cannot carry" + shown);
  return bytes;
}

bool TFtpClient::Connected() {
  if (!control_.IsOpen()) return false;
  // Between commands, what has arrived is a close by the server or a reply it sent unasked,
  // such as "421 Timeout." before closing (RFC 959 section 5.4). Only what is there already
  // is looked at: a reply still on its way, even half a line of it, is left for the next read.
  try {
    std::string line;
    while (reader_.TryReadLine(kMaxReplyLine, line)) {
      if (pending_.Add(line)) {
        TakeReply();  // closes the connection on 421
        break;
      }
    }
  } catch (const EFtpError&) {
    CloseControl();
  }
  return control_.IsOpen();
}

void TFtpClient::Connect() {
  if (control_.IsOpen()) throw EFtpError(L"Already connected");
  // Both are checked before anything goes out.
  const std::string user = EncodeFtpArgument(Username, L"user name");
  const std::string password = EncodeFtpArgument(Password, L"password", true);
  const uint64_t start = GetTickCount64();
  loginDeadline_ = LoginTimeout ? start + LoginTimeout : 0;
  sendRate_ = 0;
  try {
    reader_.Clear();
    pending_ = TReplyParser();
    const unsigned connectLimit =
        LoginTimeout && (ConnectTimeout == 0 || LoginTimeout < ConnectTimeout) ? LoginTimeout : ConnectTimeout;
    control_.Connect(Host, Port, connectLimit);
    server_ = control_.PeerAddress();
    local_ = control_.LocalAddress();
    Judge(ReadReply(), {220});
    const TFtpReply reply = Command("USER", user, {230, 331});
    if (reply.Code == 331) Command("PASS", password, {230});
    // RFC 959 section 3.1.1.3: image type, every byte as it stands.
    Command("TYPE", "I", {200});
    Command("SYST", "", {200, 215, 500});
  } catch (const EFtpTimeout&) {
    CloseControl();
    loginDeadline_ = 0;
    // A wait cut short by the deadline says so; the slack covers the system timer's steps.
    const uint64_t slackMs = 50;
    if (LoginTimeout != 0 && GetTickCount64() - start + slackMs >= LoginTimeout)
      throw EFtpTimeout(L"Timed out: no login within " + LimitText(LoginTimeout));
    throw;
  } catch (...) {
    CloseControl();
    loginDeadline_ = 0;
    throw;
  }
  loginDeadline_ = 0;
}

void TFtpClient::Abort() {
  if (data_.IsOpen()) {
    data_.Abort();
    aborted_ = true;
  }
  if (!control_.IsOpen()) return;
  SendCommand("ABOR", "");
}

void TFtpClient::Quit() {
  if (!control_.IsOpen()) return;
  try {
    SendCommand("QUIT", "");
  } catch (...) {
    CloseControl();
    throw;
  }
  control_.Shutdown();
  CloseControl();
}

void TFtpClient::ChangeDir(const std::wstring& name) {
  const std::string argument = EncodeFtpArgument(name, L"folder name");
  RequireConnected();
  Command("CWD", argument, {200, 250});
}

void TFtpClient::MakeDir(const std::wstring& name) {
  const std::string argument = EncodeFtpArgument(name, L"folder name");
  RequireConnected();
  Command("MKD", argument, {257});
}

TStoreSource TFtpClient::Put(const std::wstring& localFile, const std::wstring& remotePath) {
  const std::string path = EncodeFtpArgument(remotePath, L"remote path");
  RequireConnected();
  // Shared with other readers and writers, as a file being written elsewhere may be sent.
  TOwnedHandle file(CreateFileW(localFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsOpen())
    throw EFtpError(L"Cannot open " + localFile + L": " + SystemErrorText(GetLastError()));
  TStoreSource source;
  if (!StampOfHandle(file.Get(), source.AtOpen))
    throw EFtpError(L"Cannot read the size of " + localFile + L": " + SystemErrorText(GetLastError()));

  TFtpSocket listener;
  aborted_ = false;
  try {
    OpenDataConnection(listener);
    try {
      // RFC 959 section 5.4: STOR answers 125 or 150 before the data, then 226 or 250 after it.
      Command("STOR", path, {125, 150});
      if (!Passive) AcceptDataConnection(listener);
    } catch (...) {
      data_.Close();
      throw;
    }
  } catch (const EFtpTimeout&) {
    // A server that has gone silent on one connection is not trusted with the next command.
    CloseControl();
    throw;
  }
  SendFile(file.Get(), source);
  return source;
}

void TFtpClient::OpenDataConnection(TFtpSocket& listener) {
  if (Passive) {
    const TFtpReply reply = Command("PASV", "", {227});
    uint16_t port = 0;
    if (!ParsePasvReply(reply.Lines.front(), port))
      throw EFtpError(L"Malformed passive reply: " + reply.Text(), reply.Code);
    // The address in the reply is not used: a server may not point us at another host.
    sockaddr_in address = server_;
    address.sin_port = htons(port);
    data_.ConnectNonBlocking(address, ConnectTimeout);
  } else {
    sockaddr_in address = local_;
    address.sin_port = 0;
    listener.Listen(address);
    const sockaddr_in listening = listener.LocalAddress();
    Command("PORT", FormatPortArgument(listening.sin_addr.s_addr, ntohs(listening.sin_port)), {200});
  }
}

void TFtpClient::AcceptDataConnection(TFtpSocket& listener) {
  // A server that cannot connect says so on the control connection instead. That reply may
  // have come in the same piece as the 150 before it ("150 Ok\r\n425 Can't open data
  // connection.\r\n"): then it waits in the reader, and nothing more comes to wait for.
  while (!reader_.HasLine()) {
    if (!WaitReadable(listener, &control_, ReadTimeout))
      throw EFtpTimeout(L"Timed out: the server made no data connection for " + LimitText(ReadTimeout));
    if (!listener.Readable()) break;
    sockaddr_in peer{};
    TFtpSocket accepted = listener.Accept(peer);
    // Only the server itself may deliver the data connection.
    if (peer.sin_addr.s_addr == server_.sin_addr.s_addr) {
      data_ = std::move(accepted);
      return;
    }
  }
  Judge(ReadReply(), {});
}

void TFtpClient::SendFile(void* file, TStoreSource& source) {
  const unsigned session = session_;
  std::wstring failure;
  bool timedOut = false;
  {
    const int64_t size = source.AtOpen.Size;
    TWorkScope work(*this, size);
    try {
      TDataSender sender(data_, control_, ReadTimeout, size, sendRate_, [&](int64_t sent) {
        if (OnWork) OnWork(TWorkMode::wmWrite, sent);
        // The work event may have aborted, quit or reconnected: this transfer is over.
        if (session != session_ || !data_.IsOpen()) throw EFtpError(L"Transfer aborted");
      });
      const size_t piece = static_cast<size_t>(std::min<int64_t>(size, kChunkSize));
      if (chunk_.size() < piece) chunk_.resize(piece);
      while (source.Sent < size) {
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(size - source.Sent, kChunkSize));
        DWORD got = 0;
        if (!ReadFile(file, chunk_.data(), want, &got, nullptr))
          throw EFtpError(L"Cannot read the local file: " + SystemErrorText(GetLastError()));
        if (got == 0) break;
        sender.Send(chunk_.data(), got);
        source.Sent += got;
        sender.Report();
      }
      sender.Finish(reader_.HasLine());
      sendRate_ = sender.Rate();
    } catch (const EFtpError& e) {
      failure = e.Message();
      timedOut = dynamic_cast<const EFtpTimeout*>(&e) != nullptr;
      // Ended on our side or broken: a reset, so the server does not keep a cut file as a whole one.
      data_.Abort();
    } catch (...) {
      data_.Abort();
      throw;
    }
  }
  // A server that stopped taking the data will not answer the store either.
  if (timedOut) {
    CloseControl();
    throw EFtpTimeout(failure);
  }
  if (session != session_ || !control_.IsOpen() || aborted_)
    throw EFtpError(failure.empty() ? L"Transfer aborted" : failure);
  // The server answers every store, also a broken one; reading it keeps the control
  // connection in step for the next command. Its wait counts from the end of the data.
  const TFtpReply reply = ReadReply();
  if (!failure.empty()) throw EFtpError(failure + L"\r\n" + reply.Text(), reply.Code);
  Judge(reply, {226, 250});
}

TFtpReply TFtpClient::Command(const char* verb, const std::string& argument, std::initializer_list<int> accepted) {
  SendCommand(verb, argument);
  const TFtpReply reply = ReadReply();
  Judge(reply, accepted);
  return reply;
}

void TFtpClient::SendCommand(const char* verb, const std::string& argument) {
  if (HasLineBreakOrNul(argument)) throw EFtpError(L"A command argument holds a line break or NUL character");
  // RFC 959 section 4.1: the verb, one blank before an argument, CRLF at the end. A byte 0xFF
  // ("я") goes out once, not doubled as Telnet would have it: vsftpd and pyftpdlib take
  // command bytes as they stand, and would make a doubled one two letters.
  std::string line = verb;
  if (!argument.empty()) line += " " + argument;
  line += "\r\n";
  try {
    control_.SendAll(line.data(), line.size(), WaitLimit());
  } catch (...) {
    CloseControl();
    throw;
  }
}

TFtpReply TFtpClient::ReadReply() {
  try {
    while (!pending_.Add(reader_.ReadLine(kMaxReplyLine, ReadTimeout, loginDeadline_))) {
    }
  } catch (...) {
    // A closed, broken or garbled control connection cannot be used any further.
    CloseControl();
    throw;
  }
  return TakeReply();
}

TFtpReply TFtpClient::TakeReply() {
  const TFtpReply reply = pending_.Reply();
  pending_ = TReplyParser();
  // RFC 959 section 5.4: 421 may answer any command; the server closes the connection.
  if (reply.Code == 421) CloseControl();
  return reply;
}

void TFtpClient::Judge(const TFtpReply& reply, std::initializer_list<int> accepted) {
  if (!ReplyAccepted(reply, accepted)) throw EFtpError(reply.Text(), reply.Code);
}

void TFtpClient::RequireConnected() {
  if (!control_.IsOpen()) throw EFtpError(L"Not connected");
}

unsigned TFtpClient::WaitLimit() const { return LimitWithin(ReadTimeout, loginDeadline_); }

void TFtpClient::CloseControl() {
  // A data connection still open here is a store cut short.
  data_.Abort();
  if (control_.IsOpen()) ++session_;
  control_.Close();
  reader_.Clear();
  pending_ = TReplyParser();
}
