// The main window's FTP routines for the copy run: connect and log in, close the connection,
// make a remote folder path level by level, store one file; and the two remote-path text helpers.
#include <exception>

#include "Unit1.h"
#include "application.h"
#include "ftperror.h"
#include "mystr.h"

std::wstring MakeRootedPath(const std::wstring& remoteText) {
  const size_t first = remoteText.find_first_not_of(L'/');
  if (first == std::wstring::npos) return L"/";
  return L"/" + remoteText.substr(first);
}

std::wstring ExcludeTrailingSlash(const std::wstring& remoteText) {
  const size_t last = remoteText.find_last_not_of(L'/');
  return last == std::wstring::npos ? std::wstring() : remoteText.substr(0, last + 1);
}

// A minute with no byte moving: far above the pauses of a slow or lossy link and the time a
// server takes for its final reply after a large store (counted from the end of its data), and
// short enough that a server gone silent gives the window back after about a minute (at most two
// at the end of a store, whose last bytes may still be on their way). The connect gets the same
// limit: the system's own ends sooner on Windows (about 21 s), the Linux one under Wine only
// after two minutes.
unsigned CopyIdleLimitMs = 60000;

void TForm1::UseCopyRunLimits() {
  IdFTP1.ConnectTimeout = CopyIdleLimitMs;
  IdFTP1.ReadTimeout = CopyIdleLimitMs;
  // Each wait of the run has its own limit; only the connection test's login has one deadline.
  IdFTP1.LoginTimeout = 0;
}

TFtpLogin SettingsLogin() { return {FtpConfig.ServerAddress, FtpConfig.LoginName, FtpPassword}; }

bool TForm1::ConnectFtpHost(const std::wstring& address) {
  Application.ProcessMessages();
  UseCopyRunLimits();
  const bool connected = FreshConnection(address, RunLogin());
  // The caller reports a failure; the error text is not shown.
  if (!connected) Application.ProcessMessages();
  Application.ProcessMessages();
  return connected;
}

void TForm1::CloseFtpConnection(TCloseErrors errors) {
  try {
    if (IdFTP1.Connected()) {
      IdFTP1.Abort();
      IdFTP1.Quit();
    }
  } catch (const std::exception&) {
    if (errors == TCloseErrors::Pass) throw;
  }
}

bool TForm1::FreshConnection(const std::wstring& address, const TFtpLogin& login) {
  CloseFtpConnection(TCloseErrors::Pass);
  IdFTP1.Host = address;
  IdFTP1.Username = login.LoginName;
  IdFTP1.Password = login.Password;
  try {
    IdFTP1.Connect();  // closes the connection itself on any error
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ForceRemoteDirsOn(TFtpClient& ftp, const std::wstring& folder) {
  ftp.ChangeDir(L"/");
  // Field 1 is what stands before the first "/": never a level of its own.
  const int count = CountFields(folder, L'/');
  for (int i = 2; i <= count; ++i) {
    const std::wstring level = GetField(i, folder, L'/');
    if (level.empty()) continue;
    try {
      ftp.MakeDir(level);
    } catch (const EFtpError& e) {
      // A level that exists already is refused too; the change below tells whether it is usable.
      // A connection that broke, went silent or was closed by the server (421) is the error, with
      // its own reason: such an error carries no reply code of a refusal, and the client has
      // closed the connection itself, so no look at the network is needed for it.
      if (e.ReplyCode() == 0 || e.ReplyCode() == 421) throw;
    }
    ftp.ChangeDir(level);
  }
  ftp.ChangeDir(L"/");
}

void TForm1::ForceRemoteDirs(const std::wstring& folder) { ForceRemoteDirsOn(IdFTP1, folder); }

bool TForm1::UploadFile(const std::wstring& localFile, const std::wstring& remotePath, TStoreSource* source) {
  if (!IdFTP1.Connected()) ConnectFtpHost(RunLogin().Address);
  // No connection to be had: this store fails, as one over a lost connection would.
  if (!IdFTP1.Connected()) {
    Application.ProcessMessages();
    return false;
  }
  const size_t slash = remotePath.rfind(L'/');
  ForceRemoteDirs(slash == std::wstring::npos ? std::wstring() : remotePath.substr(0, slash));
  try {
    const TStoreSource sent = IdFTP1.Put(localFile, remotePath);
    if (source) *source = sent;
    return true;
  } catch (const std::exception&) {
    Application.ProcessMessages();
    return false;
  }
}
