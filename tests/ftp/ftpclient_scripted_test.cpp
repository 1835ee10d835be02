// The client against our scripted server: exact command lines, and the faults a real
// server will not produce on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ftpclient.h"
#include "ftperror.h"
#include "scripted_ftp_server.h"
#include "tempdir.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kLogin = {"<connect>", "USER tester", "PASS secret", "TYPE I", "SYST"};

void Configure(TFtpClient& client, const ScriptedFtpServer& server) {
  client.Host = L"127.0.0.1";
  client.Port = server.Port();
  client.Username = L"tester";
  client.Password = L"secret";
}

std::vector<ScriptStep> Script(std::vector<ScriptStep> steps) {
  std::vector<ScriptStep> all = LoginSteps();
  all.insert(all.end(), steps.begin(), steps.end());
  return all;
}

Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The work events of a store: how many, their running totals, and the longest time between
// two of them (from the begin to the end), which is how long a window that lets its messages
// run in them would not answer.
struct WorkLog {
  int begins = 0, works = 0, ends = 0;
  int64_t countMax = -1, last = -1;
  bool ascending = true;  // never less than the one before: a wait reports the same total again
  bool writeMode = true;
  ULONGLONG previous = 0, longestGap = 0;

  void Attach(TFtpClient& client) {
    client.OnWorkBegin = [this](TWorkMode mode, int64_t max) {
      ++begins;
      countMax = max;
      writeMode = writeMode && mode == TWorkMode::wmWrite;
      Mark();
    };
    client.OnWork = [this](TWorkMode mode, int64_t count) {
      ++works;
      ascending = ascending && count >= last;
      last = count;
      writeMode = writeMode && mode == TWorkMode::wmWrite;
      Mark();
    };
    client.OnWorkEnd = [this](TWorkMode mode) {
      ++ends;
      writeMode = writeMode && mode == TWorkMode::wmWrite;
      Mark();
    };
  }
  void Mark() {
    const ULONGLONG now = GetTickCount64();
    if (previous != 0) longestGap = std::max(longestGap, now - previous);
    previous = now;
  }
};

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

}  // namespace

TEST(FtpClientScripted, LogsInWithMultiLineGreetingAndQuits) {
  std::vector<ScriptStep> script = LoginSteps();
  script[0] = Reply("220-Welcome\r\n220-to the scripted server\r\n220 Ready.");
  ScriptedFtpServer server(script);
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Quit();
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"QUIT", "<closed>"}));
}

TEST(FtpClientScripted, LoginWithoutPasswordStepAndSystRefused) {
  ScriptedFtpServer server({Reply("220 Ready"), Reply("230 Already in."), Reply("200 Binary."),
                            Reply("500 SYST not understood.")});
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Quit();
  EXPECT_EQ(server.CommandsAfterClose(), Lines({"<connect>", "USER tester", "TYPE I", "SYST", "QUIT", "<closed>"}));
}

TEST(FtpClientScripted, RefusedLoginStepClosesTheConnectionBeforeTheError) {
  struct Case {
    size_t refusedStep;  // index into LoginSteps
    std::string reply;
    Lines sent;
  } cases[] = {
      {0, "421 Too many users.", {"<connect>"}},
      {0, "120 Wait a minute.", {"<connect>"}},
      {1, "530 Not allowed.", {"<connect>", "USER tester"}},
      {2, "530 Login incorrect.", {"<connect>", "USER tester", "PASS secret"}},
      {3, "504 Type not supported.", {"<connect>", "USER tester", "PASS secret", "TYPE I"}},
      {4, "502 No SYST.", kLogin},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> script = LoginSteps();
    script[c.refusedStep] = Reply(c.reply);
    script.resize(c.refusedStep + 1);
    ScriptedFtpServer server(script);
    TFtpClient client;
    Configure(client, server);
    try {
      client.Connect();
      ADD_FAILURE() << "no error for " << c.reply;
    } catch (const EFtpError& e) {
      EXPECT_EQ(e.Message(), std::wstring(c.reply.begin(), c.reply.end()));
      EXPECT_EQ(e.ReplyCode(), std::stoi(c.reply));
    }
    EXPECT_FALSE(client.Connected()) << c.reply;
    // The server sees the close without any further command.
    EXPECT_EQ(server.CommandsAfterClose(), Concat(c.sent, {"<closed>"})) << c.reply;
  }
}

TEST(FtpClientScripted, ConnectToAClosedPortFails) {
  unsigned short port;
  {
    ScriptedFtpServer gone({});
    port = gone.Port();
  }
  TFtpClient client;
  client.Host = L"127.0.0.1";
  client.Port = port;
  EXPECT_THROW(client.Connect(), EFtpError);
  EXPECT_FALSE(client.Connected());
}

TEST(FtpClientScripted, EmptyHostIsAnErrorAndReachesNoServer) {
  // The resolver takes an empty name for this machine, where the server listens.
  ScriptedFtpServer server(LoginSteps());
  TFtpClient client;
  Configure(client, server);
  client.Host = L"";
  EXPECT_THROW(client.Connect(), EFtpError);
  EXPECT_FALSE(client.Connected());
  EXPECT_TRUE(server.Commands().empty());
}

TEST(FtpClientScripted, FolderCommandsAcceptTheirCodesOnly) {
  ScriptedFtpServer server(Script({Reply("250 Directory changed."), Reply("200 Ok."),
                                   Reply("550 Failed to change directory."), Reply("257 \"/a\" created"),
                                   Reply("550 Create directory operation failed."), Reply("250 Ok.")}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  client.ChangeDir(L"/");
  client.ChangeDir(L"a");
  try {
    client.ChangeDir(L"missing");
    ADD_FAILURE() << "refused CWD accepted";
  } catch (const EFtpError& e) {
    EXPECT_EQ(e.ReplyCode(), 550);
    EXPECT_EQ(e.Message(), L"550 Failed to change directory.");
  }
  client.MakeDir(L"a");
  EXPECT_THROW(client.MakeDir(L"a"), EFtpError);
  // A refused command leaves the connection usable.
  EXPECT_TRUE(client.Connected());
  client.ChangeDir(L"a b");
  client.Abort();
  client.Quit();
  EXPECT_EQ(server.CommandsAfterClose(),
            Concat(kLogin, {"CWD /", "CWD a", "CWD missing", "MKD a", "MKD a", "CWD a b", "ABOR", "QUIT", "<closed>"}));
}

TEST(FtpClientScripted, OverlongReplyLineIsAnError) {
  const std::string longLine(TFtpClient::kMaxReplyLine + 1, 'x');
  for (const std::string& greeting : {"220 " + longLine, "220-Hi\r\n220-" + longLine + "\r\n220 end"}) {
    std::vector<ScriptStep> script = LoginSteps();
    script[0] = Reply(greeting);
    ScriptedFtpServer server(script);
    TFtpClient client;
    Configure(client, server);
    EXPECT_THROW(client.Connect(), EFtpError);
    EXPECT_FALSE(client.Connected());
  }
}

TEST(FtpClientScripted, EndlessReplyIsAnErrorAndClosesTheConnection) {
  // A greeting that never ends; if it is taken in whole, it is accepted at last.
  const size_t flood = 32 * 1024 * 1024;
  struct Case {
    const char* name;
    std::string line;
  } cases[] = {
      {"many short lines", "220-" + std::string(60, 'x')},
      {"few long lines", "220-" + std::string(8000, 'x')},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> script = LoginSteps();
    script[0] = Flood(c.line, flood);
    ScriptedFtpServer server(script);
    TFtpClient client;
    Configure(client, server);
    EXPECT_THROW(client.Connect(), EFtpError) << c.name;
    EXPECT_FALSE(client.Connected()) << c.name;
    EXPECT_EQ(server.CommandsAfterClose(), Lines({"<connect>", "<closed>"})) << c.name;
    // Closed once the reply passed its limit: most of the flood was never even sent.
    EXPECT_LT(server.Flooded(), flood / 2) << c.name;
  }
}

TEST(FtpClientScripted, ServerClosingTheControlConnectionIsNoticed) {
  ScriptedFtpServer server(Script({Reply("250 Ok."), CloseControl()}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  client.ChangeDir(L"/");
  EXPECT_THROW(client.ChangeDir(L"a"), EFtpError);
  EXPECT_FALSE(client.Connected());
  // Abort and quit on a closed connection send nothing and raise nothing.
  client.Abort();
  client.Quit();
}

TEST(FtpClientScripted, ConnectedTestNoticesAServerThatHungUp) {
  ScriptedFtpServer server(Script({CloseControl()}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  client.Abort();  // answered by the server's close
  server.CommandsAfterClose();
  bool connected = true;
  for (int i = 0; i < 100 && connected; ++i) {
    connected = client.Connected();
    if (connected) Sleep(20);
  }
  EXPECT_FALSE(connected);
}

TEST(FtpClientScripted, ConnectedTestNoticesAnUnaskedClosingReply) {
  ScriptedFtpServer server(Script({Reply("421 Timeout.")}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  client.Abort();  // its reply is not awaited; the server's 421 comes instead
  bool connected = true;
  for (int i = 0; i < 100 && connected; ++i) {
    connected = client.Connected();
    if (connected) Sleep(20);
  }
  EXPECT_FALSE(connected);
  EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"ABOR", "<closed>"}));
}

TEST(FtpClientScripted, ConnectedTestDoesNotWaitForAReplyStillOnItsWay) {
  struct Case {
    std::string arrived, rest;  // the reply in two parts: before and after the connected test
    std::wstring message;
  } cases[] = {
      {"421 Tim", "eout.\r\n", L"421 Timeout."},
      {"421-Closing\r\n421 Tim", "eout.\r\n", L"421-Closing\r\n421 Timeout."},
  };
  for (const Case& c : cases) {
    // The first part answers ABOR, the rest answers the next command.
    auto server = std::make_unique<ScriptedFtpServer>(Script({Raw(c.arrived), Raw(c.rest)}));
    TFtpClient client;
    Configure(client, *server);
    client.Connect();
    client.Abort();
    ASSERT_TRUE(server->WaitSteps(LoginSteps().size() + 1));
    std::future<bool> connected = std::async(std::launch::async, [&] { return client.Connected(); });
    if (connected.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the connected test waits for the rest of the reply";
      server.reset();  // its close ends the wait
      connected.get();
      continue;
    }
    // Part of a reply is no reply yet, and what has come of it is kept for the next read.
    EXPECT_TRUE(connected.get());
    try {
      client.ChangeDir(L"/");
      ADD_FAILURE() << "no error";
    } catch (const EFtpError& e) {
      EXPECT_EQ(e.ReplyCode(), 421);
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(server->CommandsAfterClose(), Concat(kLogin, {"ABOR", "CWD /", "<closed>"}));
  }
}

TEST(FtpClientScripted, StoresPassiveAndActive) {
  TempDir dir;
  // Several chunks and a short last one.
  const std::string bytes = Pattern(TFtpClient::kChunkSize * 2 + 1000);
  const std::wstring local = dir.File(L"big.bin", bytes);
  for (bool passive : {true, false}) {
    ScriptedFtpServer server(Script({passive ? Pasv() : PortOk(), Store()}));
    TFtpClient client;
    Configure(client, server);
    client.Passive = passive;
    WorkLog work;
    work.Attach(client);
    client.Connect();
    client.Put(local, L"/upload//big.bin");
    client.Quit();
    Lines sent = server.CommandsAfterClose();
    ASSERT_EQ(sent.size(), kLogin.size() + 4);
    if (passive) {
      EXPECT_EQ(sent[kLogin.size()], "PASV");
    } else {
      EXPECT_EQ(sent[kLogin.size()].rfind("PORT 127,0,0,1,", 0), 0u) << sent[kLogin.size()];
    }
    EXPECT_EQ(sent[kLogin.size() + 1], "STOR /upload//big.bin");
    EXPECT_TRUE(server.Stored() == bytes) << "stored " << server.Stored().size() << " bytes";
    EXPECT_EQ(work.begins, 1);
    EXPECT_EQ(work.countMax, static_cast<int64_t>(bytes.size()));
    // One after each piece; a wait of the loaded machine may add one of its own.
    EXPECT_GE(work.works, 3);
    EXPECT_EQ(work.last, static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(work.ascending);
    EXPECT_EQ(work.ends, 1);
    EXPECT_TRUE(work.writeMode);
  }
}

TEST(FtpClientScripted, StoreSendsTheFileAsItWasOpened) {
  TempDir dir;
  const std::string bytes = Pattern(TFtpClient::kChunkSize * 2 + 1000);
  const std::wstring local = dir.File(L"growing.log", bytes);
  ScriptedFtpServer server(Script({Pasv(), Store()}));
  TFtpClient client;
  Configure(client, server);
  client.Passive = true;
  // Another program appends to the file while it is being sent.
  bool appended = false;
  client.OnWork = [&](TWorkMode, int64_t) {
    if (appended) return;
    appended = true;
    WriteFileBytes(local, bytes + std::string(300000, 'x'));
  };
  client.Connect();
  const TStoreSource source = client.Put(local, L"/growing.log");
  client.Quit();
  server.CommandsAfterClose();
  EXPECT_TRUE(appended);
  EXPECT_EQ(server.Stored().size(), bytes.size());
  EXPECT_TRUE(server.Stored() == bytes);
  EXPECT_EQ(source.AtOpen.Size, static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(source.Sent, static_cast<int64_t>(bytes.size()));
}

TEST(FtpClientScripted, StoreFailures) {
  TempDir dir;
  const std::wstring local = dir.File(L"f.bin", Pattern(8 * 1024 * 1024));
  struct Case {
    const char* name;
    std::vector<ScriptStep> steps;
    int begins;  // work events begin only once the data connection stands
    int code;
  } cases[] = {
      {"STOR refused", {Pasv(), Reply("553 Could not create file.")}, 0, 553},
      {"PASV refused", {Reply("500 No passive mode.")}, 0, 500},
      {"final reply refused", {Pasv(), Store("552 Disk full.")}, 1, 552},
      {"data connection broken", {Pasv(), StoreBreak(100000)}, 1, 426},
  };
  for (const Case& c : cases) {
    ScriptedFtpServer server(Script(c.steps));
    TFtpClient client;
    Configure(client, server);
    client.Passive = true;
    WorkLog work;
    work.Attach(client);
    client.Connect();
    try {
      client.Put(local, L"/f.bin");
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EFtpError& e) {
      EXPECT_EQ(e.ReplyCode(), c.code) << c.name;
    }
    EXPECT_EQ(work.begins, c.begins) << c.name;
    EXPECT_EQ(work.ends, c.begins) << c.name;
    // The control connection stays in step with the server.
    EXPECT_TRUE(client.Connected()) << c.name;
  }
}

TEST(FtpClientScripted, WorkEventThatAbortsAndQuitsEndsTheStore) {
  TempDir dir;
  const std::wstring local = dir.File(L"f.bin", Pattern(TFtpClient::kChunkSize * 4));
  ScriptedFtpServer server(Script({Pasv(), Store()}));
  TFtpClient client;
  Configure(client, server);
  client.Passive = true;
  WorkLog work;
  work.Attach(client);
  client.OnWork = [&](TWorkMode, int64_t) {
    ++work.works;
    client.Abort();
    client.Quit();
  };
  client.Connect();
  EXPECT_THROW(client.Put(local, L"/f.bin"), EFtpError);
  EXPECT_EQ(work.works, 1);
  EXPECT_EQ(work.ends, 1);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"PASV", "STOR /f.bin", "ABOR", "QUIT", "<closed>"}));
}

TEST(FtpClientScripted, MissingLocalFileSendsNothing) {
  TempDir dir;
  ScriptedFtpServer server(Script({}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  EXPECT_THROW(client.Put(dir.Path() + L"\\none.bin", L"/none.bin"), EFtpError);
  client.Quit();
  EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"QUIT", "<closed>"}));
}

TEST(FtpClientScripted, UnsafeOrUnsendableArgumentsAreRefusedBeforeSending) {
  TempDir dir;
  const std::wstring local = dir.File(L"f.txt", "x");
  struct Case {
    const char* name;
    void (*act)(TFtpClient&, const std::wstring& local);
  } afterLogin[] = {
      {"CWD with CRLF", [](TFtpClient& c, const std::wstring&) { c.ChangeDir(L"a\r\nDELE b"); }},
      {"MKD with LF", [](TFtpClient& c, const std::wstring&) { c.MakeDir(L"a\nb"); }},
      {"MKD with NUL", [](TFtpClient& c, const std::wstring&) { c.MakeDir(std::wstring(L"a\0b", 3)); }},
      {"STOR with CR", [](TFtpClient& c, const std::wstring& f) { c.Put(f, L"/a\rb"); }},
      {"CWD outside 1251", [](TFtpClient& c, const std::wstring&) { c.ChangeDir(L"\u4E2D\u6587"); }},
      {"STOR outside 1251", [](TFtpClient& c, const std::wstring& f) { c.Put(f, L"/\u00E9t\u00E9.txt"); }},
  };
  for (const Case& c : afterLogin) {
    ScriptedFtpServer server(Script({}));
    TFtpClient client;
    Configure(client, server);
    client.Passive = true;
    client.Connect();
    EXPECT_THROW(c.act(client, local), EFtpError) << c.name;
    EXPECT_TRUE(client.Connected()) << c.name;
    client.Quit();
    EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"QUIT", "<closed>"})) << c.name;
  }
  // Login arguments are checked before the connection is made.
  struct Login {
    std::wstring user, password;
  } logins[] = {{L"tester\r\nDELE x", L"secret"}, {L"tester", L"se\ncret"}, {L"\u4E2D", L"secret"},
                {L"tester", L"\u4E2D"}};
  for (const Login& l : logins) {
    ScriptedFtpServer server(LoginSteps());
    TFtpClient client;
    Configure(client, server);
    client.Username = l.user;
    client.Password = l.password;
    try {
      client.Connect();
      ADD_FAILURE() << "login arguments accepted";
    } catch (const EFtpError& e) {
      // The password is never shown.
      EXPECT_EQ(e.Message().find(l.password), std::wstring::npos);
    }
    EXPECT_FALSE(client.Connected());
    Sleep(50);
    EXPECT_TRUE(server.Commands().empty());
  }
}

TEST(FtpClientScripted, CyrillicNamesTravelAsCodePage1251) {
  ScriptedFtpServer server(Script({Reply("257 created"), Reply("250 Ok.")}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  client.MakeDir(L"\u0424\u043E\u0442\u043E \u2116");  // "Фото №"
  client.ChangeDir(L"\u0401\u0436");                    // "Ёж"
  client.Quit();
  EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"MKD \xD4\xEE\xF2\xEE \xB9", "CWD \xA8\xE6", "QUIT", "<closed>"}));
}

// "я" is 0xFF in code page 1251, Telnet's escape byte. It goes out once, as the servers we
// meet take it; a server that follows Telnet doubles it in its replies, which read it once.
TEST(FtpClientScripted, TelnetEscapeByteGoesOutOnceAndReadsBackOnceFromAReply) {
  ScriptedFtpServer server(Script({Reply("550 \"/\xEF\xFF\xFF\xF2\xED\xE8\xF6\xE0\" exists.")}));
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  try {
    client.MakeDir(L"\u043F\u044F\u0442\u043D\u0438\u0446\u0430");  // "пятница"
    ADD_FAILURE() << "no error";
  } catch (const EFtpError& e) {
    EXPECT_EQ(e.Message(), L"550 \"/\u043F\u044F\u0442\u043D\u0438\u0446\u0430\" exists.");
  }
  client.Quit();
  EXPECT_EQ(server.CommandsAfterClose(), Concat(kLogin, {"MKD \xEF\xFF\xF2\xED\xE8\xF6\xE0", "QUIT", "<closed>"}));
}

TEST(FtpClientScripted, ConnectWhileConnectedIsRefusedAndReconnectAfterQuitWorks) {
  std::vector<ScriptStep> script = LoginSteps();
  script.push_back(Silent());  // ABOR
  script.push_back(Silent());  // QUIT
  std::vector<ScriptStep> again = LoginSteps();
  script.insert(script.end(), again.begin(), again.end());
  ScriptedFtpServer server(script);
  TFtpClient client;
  Configure(client, server);
  client.Connect();
  EXPECT_THROW(client.Connect(), EFtpError);
  EXPECT_TRUE(client.Connected());
  client.Abort();
  client.Quit();
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Quit();
  EXPECT_EQ(server.CommandsAfterClose(2),
            Concat(Concat(kLogin, {"ABOR", "QUIT", "<closed>"}), Concat(kLogin, {"QUIT", "<closed>"})));
}

// Limits of the waits. The server gives up on a silent client only after kHold: a "<closed>"
// in its record shows that the client closed first, within its own limit.
namespace {

// Well above what a loaded machine may take for a scripted reply, well below kHold.
constexpr unsigned kLimit = 1000;
constexpr unsigned kHold = 10000;

// More than the loopback connection's buffers take in on both sides, so a server that stops
// reading stops the client's sends.
constexpr size_t kPastTheBuffers = 32 * 1024 * 1024;

bool EndsWithLines(const Lines& all, const Lines& tail) {
  return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - static_cast<long>(tail.size()));
}

}  // namespace

TEST(FtpLimitText, WholeSecondsAndTheirFractions) {
  const struct {
    unsigned ms;
    const wchar_t* text;
  } cases[] = {{60000, L"60 s"}, {1000, L"1 s"}, {750, L"0.75 s"}, {1500, L"1.5 s"}, {5001, L"5.001 s"}, {20, L"0.02 s"}};
  for (const auto& c : cases) EXPECT_EQ(LimitText(c.ms), c.text) << c.ms;
}

TEST(FtpClientScripted, ServerThatGoesSilentTimesOutAndLeavesTheClientUnconnected) {
  TempDir dir;
  const std::wstring local = dir.File(L"f.bin", Pattern(kPastTheBuffers));
  const std::wstring noReply = L"Timed out: no reply from the server for 1 s";
  enum Act { Login, Cwd, Put };
  struct Case {
    const char* name;
    std::vector<ScriptStep> script;
    bool passive;
    Act act;
    Lines tail;  // the last lines the server received
    std::wstring message;
  } cases[] = {
      {"silent greeting", {Stall(kHold)}, true, Login, {"<connect>", "<closed>"}, noReply},
      {"silent reply to PASS", {Reply("220 Ready."), Reply("331 Password."), Stall(kHold)}, true, Login,
       {"PASS secret", "<closed>"}, noReply},
      {"silent reply to CWD", Script({Stall(kHold)}), true, Cwd, {"CWD /", "<closed>"}, noReply},
      {"silent reply to STOR", Script({Pasv(), Stall(kHold)}), true, Put, {"STOR /f.bin", "<closed>"}, noReply},
      {"no data connection in active mode", Script({PortOk(), Stall(kHold, "150 Ok to send data.")}), false, Put,
       {"STOR /f.bin", "<closed>"}, L"Timed out: the server made no data connection for 1 s"},
      {"data no longer read, passive", Script({Pasv(), StoreStall(65536, kHold)}), true, Put,
       {"STOR /f.bin", "<closed>"}, L"Timed out: the server took no data for 1 s"},
      {"data no longer read, active", Script({PortOk(), StoreStall(65536, kHold)}), false, Put,
       {"STOR /f.bin", "<closed>"}, L"Timed out: the server took no data for 1 s"},
      {"no final reply", Script({Pasv(), StoreSilent(kHold)}), true, Put, {"STOR /f.bin", "<closed>"}, noReply},
  };
  for (const Case& c : cases) {
    ScriptedFtpServer server(c.script);
    TFtpClient client;
    Configure(client, server);
    client.Passive = c.passive;
    client.ReadTimeout = kLimit;
    WorkLog work;
    work.Attach(client);
    try {
      client.Connect();
      if (c.act == Cwd) client.ChangeDir(L"/");
      if (c.act == Put) client.Put(local, L"/f.bin");
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EFtpTimeout& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    } catch (const EFtpError& e) {
      ADD_FAILURE() << c.name << ": " << std::string(e.what());
    }
    // As after a dropped connection: the next command needs a new one.
    EXPECT_FALSE(client.Connected()) << c.name;
    EXPECT_EQ(work.begins, work.ends) << c.name;
    const Lines sent = server.CommandsAfterClose();
    EXPECT_TRUE(EndsWithLines(sent, c.tail)) << c.name << ": ends with " << sent.back();
  }
}

// The limits are for silence only: a server that sends its greeting byte by byte, or reads the
// data with pauses, each pause below the limit, may take longer than the limit in all.
TEST(FtpClientScripted, SlowButSteadyServerDoesNotTimeOut) {
  TempDir dir;
  const std::string bytes = Pattern(2 * kPastTheBuffers);
  const std::wstring local = dir.File(L"f.bin", bytes);
  std::vector<ScriptStep> script = LoginSteps();
  script[0] = Trickle("220 Slow but steady server ready.", 50);
  script.push_back(Pasv());
  script.push_back(SlowStore(2 * 1024 * 1024, 100));
  ScriptedFtpServer server(script);
  TFtpClient client;
  Configure(client, server);
  client.Passive = true;
  client.ReadTimeout = kLimit;
  client.ConnectTimeout = kLimit;
  client.Connect();
  // On loopback the system takes megabytes of a store into its buffers, and room in them shows
  // only once a good part has gone, as the end of the store shows only once all has: the
  // reader's pauses, and the time it takes for what is buffered, are well below this limit,
  // the whole store (32 pauses) well above it.
  client.ReadTimeout = 2000;
  client.Put(local, L"/f.bin");
  EXPECT_TRUE(server.Stored() == bytes);
  EXPECT_TRUE(client.Connected());
  client.Quit();
  EXPECT_TRUE(EndsWithLines(server.CommandsAfterClose(), {"STOR /f.bin", "QUIT", "<closed>"}));
}

// A listener whose queue is full answers no further SYN, as a host that is off does.
TEST(FtpClientScripted, ConnectLimitEndsAConnectThatIsNeverAnswered) {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  int size = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
  SOCKET filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  TFtpClient client;
  client.Host = L"127.0.0.1";
  client.Port = ntohs(a.sin_port);
  client.ConnectTimeout = kLimit;
  try {
    client.Connect();
    ADD_FAILURE() << "connected to a full queue";
  } catch (const EFtpTimeout& e) {
    EXPECT_EQ(e.Message(), L"Could not connect to 127.0.0.1: Timed out: no answer within 1 s");
  }
  EXPECT_FALSE(client.Connected());
  closesocket(filler);
  closesocket(listener);
  WSACleanup();
}

// A server that writes on the data connection of a store, and takes a reset of it for the end
// of the file. Closing that connection with its bytes unread would reset it and drop the data
// still on its way; the orderly end reads them and waits for the server's close.
TEST(FtpClientScripted, StoreEndsTheDataConnectionInOrder) {
  TempDir dir;
  const std::string bytes = Pattern(3000000);
  const std::wstring local = dir.File(L"f.bin", bytes);
  for (bool passive : {true, false}) {
    // Slow enough that the client is done sending long before the server is done reading.
    ScriptedFtpServer server(Script({passive ? Pasv() : PortOk(), TalkStore("Hello from the server.", 65536, 50)}));
    TFtpClient client;
    Configure(client, server);
    client.Passive = passive;
    client.ReadTimeout = kHold;
    client.Connect();
    client.Put(local, L"/f.bin");
    EXPECT_EQ(server.Stored().size(), bytes.size()) << passive;
    EXPECT_TRUE(server.Stored() == bytes) << passive;
    EXPECT_TRUE(client.Connected()) << passive;
    client.Quit();
  }
}

// Over a thin link the idle limit means what it says: while bytes move, a store goes on however
// long it takes in all, and its work events come often enough for a window to answer. Here the
// link takes 64 KB/s, so the store of 640 KiB lasts about ten seconds against a limit of three.
TEST(FtpClientScripted, ThinLinkStoreIsNotCutOffAndReportsItsProgress) {
  TempDir dir;
  const std::string bytes = Pattern(640 * 1024);
  const std::wstring local = dir.File(L"f.bin", bytes);
  ScriptedFtpServer server(Script({Pasv(), ThinStore(16 * 1024, 250)}));
  TFtpClient client;
  Configure(client, server);
  client.Passive = true;
  client.ReadTimeout = 3000;
  WorkLog work;
  work.Attach(client);
  client.Connect();
  const ULONGLONG start = GetTickCount64();
  try {
    client.Put(local, L"/f.bin");
  } catch (const EFtpError& e) {
    ADD_FAILURE() << std::string(e.what()) << " after " << GetTickCount64() - start << " ms";
  }
  EXPECT_TRUE(server.Stored() == bytes) << server.Stored().size() << " bytes stored";
  EXPECT_EQ(work.last, static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(work.ascending);
  // At least every 100 ms; a loaded machine may take longer now and then.
  EXPECT_LT(work.longestGap, 1000u);
  EXPECT_EQ(work.ends, 1);
  EXPECT_TRUE(client.Connected());
  client.Quit();
}

// Active mode: a server that cannot make the data connection may say so in the same piece as
// its 150. The refusal is there already, and the store fails at once with the server's text.
TEST(FtpClientScripted, RefusalThatCameWithThe150FailsAtOnce) {
  TempDir dir;
  const std::wstring local = dir.File(L"f.bin", "data");
  ScriptedFtpServer server(Script({PortOk(), Raw("150 Ok to send data.\r\n425 Can't open data connection.\r\n")}));
  TFtpClient client;
  Configure(client, server);
  client.ReadTimeout = kHold / 2;
  client.Connect();
  const ULONGLONG start = GetTickCount64();
  try {
    client.Put(local, L"/f.bin");
    ADD_FAILURE() << "no error";
  } catch (const EFtpTimeout& e) {
    ADD_FAILURE() << "timed out: " << std::string(e.what());
  } catch (const EFtpError& e) {
    EXPECT_EQ(e.ReplyCode(), 425);
    EXPECT_EQ(e.Message(), L"425 Can't open data connection.");
  }
  EXPECT_LT(GetTickCount64() - start, 2000u);
  EXPECT_TRUE(client.Connected());
  client.Quit();
}

// LoginTimeout is one deadline for the connect, the greeting and the login together, however
// the server spreads its bytes: a greeting that comes a byte at a time, each byte within the
// idle limit, is given up on at the deadline, and one that is whole before it logs in.
TEST(FtpClientScripted, LoginTimeoutIsOneDeadlineForTheWholeLogin) {
  const std::string greeting = "220 Slowly, a byte at a time, ready.";
  struct Case {
    unsigned gapMs;
    bool logsIn;
  } cases[] = {{250, false}, {10, true}};
  for (const Case& c : cases) {
    std::vector<ScriptStep> script = LoginSteps();
    script[0] = Trickle(greeting, c.gapMs);
    ScriptedFtpServer server(script);
    TFtpClient client;
    Configure(client, server);
    client.ReadTimeout = kLimit;
    client.LoginTimeout = 2000;
    const ULONGLONG start = GetTickCount64();
    try {
      client.Connect();
      EXPECT_TRUE(c.logsIn) << c.gapMs;
    } catch (const EFtpTimeout& e) {
      EXPECT_FALSE(c.logsIn) << c.gapMs;
      EXPECT_EQ(e.Message(), L"Timed out: no login within 2 s");
      EXPECT_LT(GetTickCount64() - start, 3000u);
    }
    EXPECT_EQ(client.Connected(), c.logsIn) << c.gapMs;
    client.Quit();
    const Lines expected = c.logsIn ? Concat(kLogin, {"QUIT", "<closed>"}) : Lines{"<connect>", "<closed>"};
    EXPECT_EQ(server.CommandsAfterClose(), expected) << c.gapMs;
  }
}
