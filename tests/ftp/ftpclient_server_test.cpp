// The client against real FTP servers (pyftpdlib and vsftpd), started on loopback by the
// test fixture, which leaves the port and the root folder in a file per server.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "codepage.h"
#include "ftpclient.h"
#include "ftperror.h"
#include "server_info.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

std::string Pattern(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += {digits[c >> 4], digits[c & 15]};
  return hex;
}

// The names below Folder (a Windows path on drive Z:) as Linux holds them, each path relative
// to Folder as the hex of its bytes, sorted. Wine shows a name that is not UTF-8 only as
// replacement characters, so Debian's Python looks; the file it leaves says it is done.
std::vector<std::string> LinuxNames(const std::wstring& folder) {
  std::string linuxFolder = WideToUtf8(folder.substr(2));
  std::replace(linuxFolder.begin(), linuxFolder.end(), '\\', '/');
  const std::string out = linuxFolder + ".names";
  std::wstring command =
      L"Z:\\usr\\bin\\python3 -c \"import os,sys; t=os.fsencode(sys.argv[1]); "
      L"n=sorted(os.path.relpath(os.path.join(d,x),t).hex() for d,ds,fs in os.walk(t) for x in ds+fs); "
      L"open(sys.argv[2]+'.tmp','w').write(' '.join(n)); os.replace(sys.argv[2]+'.tmp',sys.argv[2])\" \"" +
      Utf8ToWide(linuxFolder + "\" \"" + out) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return {"python3 did not start"};
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The exit of a Linux process cannot be awaited from Wine: its file can.
  const std::wstring result = WinePath(out);
  for (int i = 0; i < 1500 && GetFileAttributesW(result.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(20);
  if (GetFileAttributesW(result.c_str()) == INVALID_FILE_ATTRIBUTES) return {"python3 left no listing"};
  std::vector<std::string> names;
  std::string all = ReadFileBytes(result);
  DeleteFileW(result.c_str());
  for (size_t start = 0; start < all.size();) {
    const size_t end = std::min(all.find(' ', start), all.size());
    names.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

struct Target {
  const char* server;
  bool passive;
};

void PrintTo(const Target& t, std::ostream* out) { *out << t.server << (t.passive ? " passive" : " active"); }

class FtpClientServer : public testing::TestWithParam<Target> {
protected:
  void SetUp() override {
    info_ = ReadServerInfo(FTP_SERVERS_DIR, GetParam().server);
    ASSERT_NE(info_.port, 0) << "no running " << GetParam().server;
    client_.Host = L"127.0.0.1";
    client_.Port = info_.port;
    client_.Username = info_.user;
    client_.Password = info_.password;
    client_.Passive = GetParam().passive;
    client_.Connect();
    // Tests run side by side on one server: each works below a folder of its own.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->name()) + "_" + test->test_suite_name();
    for (char& c : name)
      if (c == '/') c = '_';
    own_ = Utf8ToWide(name);
  }
  void TearDown() override {
    client_.Abort();
    client_.Quit();
  }

  // Makes and enters the folder levels from the root, as the copier does.
  void ForceDirs(const std::vector<std::wstring>& levels) {
    client_.ChangeDir(L"/");
    for (const std::wstring& level : levels) {
      try {
        client_.MakeDir(level);
      } catch (const EFtpError&) {
      }
      client_.ChangeDir(level);
    }
    client_.ChangeDir(L"/");
  }

  std::wstring OnServer(const std::wstring& relative) const { return info_.root + L"\\" + relative; }

  ServerInfo info_;
  TFtpClient client_;
  std::wstring own_;
};

}  // namespace

TEST_P(FtpClientServer, StoresATreeByteForByte) {
  TempDir dir;
  struct File {
    std::wstring remote;
    std::string bytes;
  } files[] = {
      {L"/" + own_ + L"/empty.bin", ""},
      {L"/" + own_ + L"/a/one.bin", "\x7F"},
      {L"/" + own_ + L"/a/b/big.bin", Pattern(3 * 1024 * 1024 + 17, 7)},
      {L"/" + own_ + L"/a/b/c/crlf.txt", "line\r\nline\n\r\x00\x1A end"},
  };
  ForceDirs({own_, L"a", L"b", L"c"});
  int64_t lastCount = -1;
  client_.OnWork = [&](TWorkMode, int64_t count) { lastCount = count; };
  for (const File& f : files) {
    lastCount = -1;
    client_.Put(dir.File(L"src.bin", f.bytes), f.remote);
    EXPECT_EQ(lastCount, f.bytes.empty() ? -1 : static_cast<int64_t>(f.bytes.size()));
  }
  client_.Quit();  // the server has the whole file once the connection is done
  for (const File& f : files) {
    std::wstring local = f.remote.substr(1);
    for (wchar_t& c : local)
      if (c == L'/') c = L'\\';
    EXPECT_TRUE(ReadFileBytes(OnServer(local)) == f.bytes) << WideToUtf8(f.remote);
  }
}

TEST_P(FtpClientServer, ExistingFolderRefusesMkdButCanBeEntered) {
  ForceDirs({own_});
  client_.ChangeDir(L"/");
  EXPECT_THROW(client_.MakeDir(own_), EFtpError);
  client_.ChangeDir(own_);
  EXPECT_THROW(client_.ChangeDir(L"no such folder"), EFtpError);
  EXPECT_TRUE(client_.Connected());
}

TEST_P(FtpClientServer, StoresOverAnExistingFile) {
  TempDir dir;
  ForceDirs({own_});
  client_.Put(dir.File(L"1.txt", "first version, longer"), L"/" + own_ + L"/f.txt");
  client_.Put(dir.File(L"2.txt", "second"), L"/" + own_ + L"/f.txt");
  client_.Quit();
  EXPECT_EQ(ReadFileBytes(OnServer(own_ + L"\\f.txt")), "second");
}

TEST_P(FtpClientServer, CyrillicNames) {
  TempDir dir;
  const std::wstring folder = L"\u0424\u043E\u0442\u043E";          // "Фото"
  const std::wstring file = L"\u041E\u0442\u0447\u0451\u0442.txt";  // "Отчёт.txt"
  ForceDirs({own_, folder});
  client_.Put(dir.File(L"r.txt", "report"), L"/" + own_ + L"/" + folder + L"/" + file);
  // The folder made from the code page 1251 name is found again by the same name.
  client_.ChangeDir(L"/" + own_ + L"/" + folder);
  EXPECT_THROW(client_.MakeDir(L"/" + own_ + L"/" + folder), EFtpError);
  client_.Quit();
  if (std::string(GetParam().server) == "pyftpdlib") {
    // Our pyftpdlib reads code page 1251 and names its files in UTF-8, which Wine shows.
    EXPECT_EQ(ReadFileBytes(OnServer(own_ + L"\\" + folder + L"\\" + file)), "report");
  } else {
    // vsftpd keeps the code page 1251 bytes as the Linux name, which Wine cannot show as
    // they are: one folder holding one file with the bytes sent is all there is to see.
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(OnServer(own_)))) found.push_back(e.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(ReadFileBytes(found[0].wstring() + L"\\" + found[1].filename().wstring()), "report");
  }
}

// "я" is the byte 0xFF in code page 1251, the Telnet escape (IAC); in "пятница" it comes
// before "т", 0xF2, which after IAC is Telnet's data mark. Both servers take the byte as it
// stands, so the client sends it once: doubled, they would make "пяятница".
TEST_P(FtpClientServer, LetterThatIsTheTelnetEscapeByte) {
  TempDir dir;
  const std::wstring name = L"\u043F\u044F\u0442\u043D\u0438\u0446\u0430";  // "пятница"
  ForceDirs({own_, name});
  client_.Put(dir.File(L"f.txt", "friday"), L"/" + own_ + L"/" + name + L"/" + name + L".txt");
  client_.ChangeDir(L"/" + own_ + L"/" + name);
  client_.Quit();
  // Our pyftpdlib reads code page 1251 and names its files in UTF-8; vsftpd keeps the bytes.
  const bool utf8 = std::string(GetParam().server) == "pyftpdlib";
  std::string folder, file;
  ASSERT_TRUE(TryWideToCp1251(name, folder));
  if (utf8) folder = WideToUtf8(name);
  file = folder + "/" + folder + ".txt";
  std::vector<std::string> expected = {Hex(folder), Hex(file)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(LinuxNames(OnServer(own_)), expected);
  if (utf8) {
    EXPECT_EQ(ReadFileBytes(OnServer(own_ + L"\\" + name + L"\\" + name + L".txt")), "friday");
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpClientServer,
                         testing::Values(Target{"pyftpdlib", true}, Target{"pyftpdlib", false},
                                         Target{"vsftpd", true}, Target{"vsftpd", false}),
                         [](const testing::TestParamInfo<Target>& p) {
                           return std::string(p.param.server) + (p.param.passive ? "Passive" : "Active");
                         });

// A store that ends on the client's side, from a work event, resets its data connection, so that
// vsftpd, which tells a reset from an orderly end, fails the upload ("426 Failure reading network
// stream.") instead of keeping a cut file as if it were whole. Its log tells what it made of each.
TEST(FtpClientVsftpd, StoreEndedByTheClientIsAFailedUploadForTheServer) {
  const ServerInfo info = ReadServerInfo(FTP_SERVERS_DIR, "vsftpd");
  ASSERT_NE(info.port, 0) << "no running vsftpd";
  TempDir dir;
  const std::wstring local = dir.File(L"f.bin", Pattern(8 * 1024 * 1024, 3));
  struct Case {
    const char* name;
    void (*act)(TFtpClient&);  // in the first work event
    const char* verdict;
  } cases[] = {
      {"completed", nullptr, "OK UPLOAD"},
      {"aborted", [](TFtpClient& c) { c.Abort(); }, "FAIL UPLOAD"},
      {"quit", [](TFtpClient& c) { c.Quit(); }, "FAIL UPLOAD"},
  };
  const std::wstring log = WinePath(std::string(FTP_SERVERS_DIR) + "/vsftpd/vsftpd.log");
  for (bool passive : {true, false}) {
    for (const Case& c : cases) {
      const std::string remote = std::string("/FtpClientVsftpd_") + c.name + (passive ? "_passive" : "_active") + ".bin";
      TFtpClient client;
      client.Host = L"127.0.0.1";
      client.Port = info.port;
      client.Username = info.user;
      client.Password = info.password;
      client.Passive = passive;
      bool acted = false;
      client.OnWork = [&](TWorkMode, int64_t) {
        if (c.act && !acted) c.act(client);
        acted = true;
      };
      client.Connect();
      try {
        client.Put(local, Utf8ToWide(remote));
        EXPECT_EQ(c.act, nullptr) << c.name;
      } catch (const EFtpError& e) {
        EXPECT_NE(c.act, nullptr) << c.name << ": " << std::string(e.what());
      }
      client.Quit();
      // The server logs a transfer once it has ended it.
      std::string line;
      for (int i = 0; i < 500 && line.empty(); ++i) {
        const std::string all = ReadFileBytes(log);
        const size_t at = all.rfind("\"" + remote + "\"");
        if (at != std::string::npos) {
          const size_t before = all.rfind('\n', at);
          const size_t from = before == std::string::npos ? 0 : before + 1;
          line = all.substr(from, at - from);
        }
        if (line.empty()) Sleep(20);
      }
      EXPECT_NE(line.find(c.verdict), std::string::npos)
          << c.name << (passive ? " passive" : " active") << ": " << (line.empty() ? "not logged" : line);
    }
  }
}
