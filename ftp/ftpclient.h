#pragma once
// Our FTP client component: one control connection on the caller's thread, whose calls wait
// for the server, binary stores over passive or active data connections (RFC 959).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "filestamp.h"
#include "ftpreply.h"
#include "ftpsocket.h"

enum class TWorkMode { wmRead, wmWrite };

// What a store read of its local file: the file's size and last-write time as it was opened,
// and how many bytes of that size went out. A store sends the file as it was at the open and
// never more, so a file that another program appends to meanwhile arrives as it was then.
struct TStoreSource {
  TFileStamp AtOpen;
  int64_t Sent = 0;
};

class TFtpClient {
public:
  TFtpClient() : reader_(control_) {}
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  std::wstring Host;
  unsigned short Port = 21;
  std::wstring Username;
  std::wstring Password;
  // Data connections: "PASV" first when True, "PORT" first when False.
  bool Passive = false;
  // Limits in milliseconds; 0, the default, is none. ConnectTimeout: each connect, of the
  // control connection and of a passive data connection. ReadTimeout: every wait for the
  // server (a reply, room to send on either connection, an active-mode data connection, the
  // end of a store's data) ends once no byte has moved for that long, so a slow transfer that
  // moves goes on; the wait for a store's final reply counts from the end of its data.
  // LoginTimeout: Connect as a whole, the connect, the greeting and the login, ends within
  // that long, however the server spreads its bytes. A wait that runs out fails as a dropped
  // connection does: the control connection is closed and EFtpTimeout raised.
  unsigned ConnectTimeout = 0;
  unsigned ReadTimeout = 0;
  unsigned LoginTimeout = 0;

  // Progress of a store: the byte count, then running totals, then the end, also when the
  // transfer fails. A running total comes after every piece sent, and at least every
  // TDataSender::kTickMs while the store waits for the server, the same total again when no
  // byte moved. They may let window messages run; control commands give none.
  std::function<void(TWorkMode mode, int64_t countMax)> OnWorkBegin;
  std::function<void(TWorkMode mode, int64_t count)> OnWork;
  std::function<void(TWorkMode mode)> OnWorkEnd;

  // True while the control connection is open; a close by the server, and a reply it sent
  // unasked ("421" before it closes), are noticed here. Never waits for the network.
  bool Connected();
  // Connects to Host:Port and logs in; on any error the connection is closed first.
  void Connect();
  // "ABOR" without awaiting a reply. An open data connection is reset, so the server sees the
  // store fail; the store, when this comes from its work event, fails at once, awaiting no reply.
  void Abort();
  // "QUIT" without awaiting a reply, then the control connection is closed.
  void Quit();
  void ChangeDir(const std::wstring& name);
  void MakeDir(const std::wstring& name);
  // Stores LocalFile as RemotePath ("STOR " + RemotePath as it stands) and tells what of the
  // file it read and sent; a file that ends before its size at the open is sent as far as it goes.
  TStoreSource Put(const std::wstring& localFile, const std::wstring& remotePath);

  // Bytes read from the file and sent in one piece.
  static constexpr size_t kChunkSize = 256 * 1024;
  // Longest reply line accepted; a longer one is an error.
  static constexpr size_t kMaxReplyLine = 16 * 1024;

private:
  TFtpReply Command(const char* verb, const std::string& argument, std::initializer_list<int> accepted);
  void SendCommand(const char* verb, const std::string& argument);
  TFtpReply ReadReply();
  TFtpReply TakeReply();
  void Judge(const TFtpReply& reply, std::initializer_list<int> accepted);
  void RequireConnected();
  void OpenDataConnection(TFtpSocket& listener);
  void AcceptDataConnection(TFtpSocket& listener);
  void SendFile(void* file, TStoreSource& source);
  void CloseControl();
  // ReadTimeout, within what is left of the login's deadline.
  unsigned WaitLimit() const;

  TFtpSocket control_;
  TLineReader reader_;
  // The reply being read: lines of it may have arrived before the read that awaits it.
  TReplyParser pending_;
  TFtpSocket data_;
  // The server's address, where data connections go and come from, and ours.
  sockaddr_in server_{};
  sockaddr_in local_{};
  // Counts closes of the control connection, so a store notices one made from its work events.
  unsigned session_ = 0;
  // Set by Abort when it ended a data connection.
  bool aborted_ = false;
  // GetTickCount64 time by which Connect must end; 0 outside it or without LoginTimeout.
  uint64_t loginDeadline_ = 0;
  // The send rate the last store measured, bytes per second, for the next one's buffer.
  uint64_t sendRate_ = 0;
  std::vector<char> chunk_;
};

// The argument as code page 1251 bytes; refuses CR, LF and NUL (they would end or cut the
// command line) and characters that code page 1251 cannot carry. Secret keeps the value
// out of the error text.
std::string EncodeFtpArgument(const std::wstring& text, const wchar_t* what, bool secret = false);
