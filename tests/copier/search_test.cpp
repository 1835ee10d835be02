// "Проверка связи" and the server search against a real server on port 21 at one address of
// a loopback range of the test's own (tests/copier/search-servers.sh), and what the test does
// to a copy run under way.
#include <winsock2.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit7.h"
#include "codepage.h"
#include "copier_fixture.h"
#include "ftp_script.h"
#include "server_info.h"
#include "syserror.h"

namespace {

const wchar_t kNotFound[] = L"Не удалось найти сервер";

// What the fixture script left: the server's range, its last number, a range left empty and
// one for the tests' own scripted servers.
struct SearchServers {
  std::wstring prefix, empty, scripted;
  int host = 0;
};

SearchServers ReadSearchServers() {
  std::ifstream in(WinePath(std::string(SEARCH_SERVERS_DIR) + "/search.env").c_str());
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line))
    if (const size_t eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  SearchServers s;
  s.prefix = Utf8ToWide(values["prefix"]);
  s.empty = Utf8ToWide(values["empty"]);
  s.scripted = Utf8ToWide(values["scripted"]);
  if (values.count("host")) s.host = std::stoi(values["host"]);
  return s;
}

// The addresses of Prefix + From..To that accept a connection on port 21.
std::vector<std::wstring> Listening(const std::wstring& prefix, int from, int to) {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  std::vector<std::wstring> found;
  for (int n = from; n <= to; ++n) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(21);
    a.sin_addr.s_addr = inet_addr(WideToUtf8(prefix + std::to_wstring(n)).c_str());
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) found.push_back(prefix + std::to_wstring(n));
    closesocket(s);
  }
  WSACleanup();
  return found;
}

// Acts on the search window once it is shown, from inside the test's wait for it. Without the
// window within the time limit it cancels the wait, so the test fails instead of hanging.
class SearchWindowScript {
public:
  explicit SearchWindowScript(std::function<void(TForm7&)> action) : action_(std::move(action)) {
    current_ = this;
    start_ = GetTickCount64();
    timer_ = SetTimer(nullptr, 0, 10, &SearchWindowScript::Tick);
  }
  ~SearchWindowScript() {
    if (timer_) KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  SearchWindowScript(const SearchWindowScript&) = delete;
  SearchWindowScript& operator=(const SearchWindowScript&) = delete;

  int shown = 0;  // how often the action ran
  bool timedOut = false;

private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    SearchWindowScript* self = current_;
    if (!self || !Form7) return;
    if (Form7->Visible()) {
      ++self->shown;
      self->action_(*Form7);
    } else if (GetTickCount64() - self->start_ > 30000 && SearchState == TSearchState::Waiting) {
      self->timedOut = true;
      SearchState = TSearchState::Cancelled;
    }
  }

  static inline SearchWindowScript* current_ = nullptr;
  std::function<void(TForm7&)> action_;
  UINT_PTR timer_ = 0;
  ULONGLONG start_ = 0;
};

// The user's way through the window: the range, then "Поиск".
std::function<void(TForm7&)> Search(const std::wstring& first, const std::wstring& last) {
  return [first, last](TForm7& w) {
    w.Edit1.SetText(first);
    w.Edit2.SetText(last);
    w.Button1.Click();
  };
}

class SearchTest : public CopierTest {
protected:
  void SetUp() override {
    servers = ReadSearchServers();
    info = ReadServerInfo(SEARCH_SERVERS_DIR, "pyftpdlib");
    ASSERT_EQ(info.port, 21) << "no search server running";
    ASSERT_FALSE(servers.prefix.empty());
    server = servers.prefix + std::to_wstring(servers.host);
    form = Start();
    Form1 = form.get();
    form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    form7 = std::make_unique<TForm7>();
    Form7 = form7.get();
    form->Edit5.SetText(info.user);
    form->Edit6.SetText(info.password);
    // A desktop's notification area is never empty. Wine's stand-in for it under Xvfb hides
    // whenever its last icon goes, and then waits 2 s for a window manager there is none of.
    otherIcon.SetActive(true);
  }
  void TearDown() override {
    Form7 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
  }
  // The server's neighbour Offset numbers away: nothing listens there.
  std::wstring Near(int offset) const { return servers.prefix + std::to_wstring(servers.host + offset); }
  std::wstring Num(int offset) const { return std::to_wstring(servers.host + offset); }
  // Nothing but our server listens from Host + From to Host + To.
  void ExpectRangeOurs(int from, int to) const {
    std::vector<std::wstring> ours;
    if (from <= 0 && to >= 0) ours.push_back(server);
    EXPECT_EQ(Listening(servers.prefix, servers.host + from, servers.host + to), ours)
        << "another server listens in this test's range";
  }
  // As a click does it: the window's message handling shows what escapes.
  void ClickTest() const {
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Button1.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form->Button1.Handle()));
  }
  std::vector<std::wstring> Log() const {
    std::vector<std::wstring> lines;
    for (int i = 0; i < form->Memo1.Lines().Count(); ++i) lines.push_back(form->Memo1.Lines()[i]);
    return lines;
  }
  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const DialogRequest& r : dialogs.asked) texts.push_back(r.text);
    return texts;
  }
  // The log of a test of the typed address followed by the scan of Candidates.
  std::vector<std::wstring> TestLog(const std::wstring& typed, const std::vector<std::wstring>& candidates) const {
    std::vector<std::wstring> lines{L"Проверка связи с " + typed};
    for (const std::wstring& c : candidates) lines.push_back(L"Проверка связи с " + c);
    return lines;
  }
  // Number N of the scripted servers' range. The tests run side by side: each keeps to
  // numbers of its own.
  std::wstring Scripted(int n) const { return servers.scripted + std::to_wstring(n); }
  // A scripted server on port 21 at Scripted(N) that notes, as a connection or a line arrives,
  // whether the main window shows.
  std::unique_ptr<ScriptedFtpServer> ScriptedAt(int n, std::vector<ScriptStep> script) const {
    const HWND window = form->Handle();
    auto server = std::make_unique<ScriptedFtpServer>(
        std::move(script), ScriptedServerPlace{WideToUtf8(Scripted(n)), 21, [window] {
          return std::string(IsWindowVisible(window) ? "shown" : "hidden");
        }});
    EXPECT_TRUE(server->Listening()) << "no scripted server at " << WideToUtf8(Scripted(n));
    return server;
  }
  std::wstring Offer(const std::wstring& typed) const { return L"Связи c " + typed + L" нет , запустить сканер?"; }
  std::wstring Hit(const std::wstring& address) const { return L"Связь Есть с " + address + L", Сохранить адрес?"; }

  TTrayIcon otherIcon;
  SearchServers servers;
  ServerInfo info;
  std::wstring server;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm7> form7;
};

TEST_F(SearchTest, AnsweringServerGivesConnectionAndIsClosedAfter) {
  form->Edit4.SetText(server);
  bool openAtMessage = false;
  SetDialogHandler([&](const DialogRequest& r) {
    dialogs.asked.push_back(r);
    openAtMessage = form->IdFTP1.Connected();
    return DialogAnswer{IDOK, {}};
  });
  ClickTest();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Message);
  EXPECT_EQ(dialogs.asked[0].text, L"Связь есть");
  EXPECT_TRUE(openAtMessage);
  EXPECT_FALSE(form->IdFTP1.Connected());
  EXPECT_EQ(Log(), TestLog(server, {}));
  EXPECT_EQ(form->IdFTP1.Host, server);
  EXPECT_EQ(form->JvTrayIcon1.Hint(), L"Проверка связи с " + server);
  EXPECT_FALSE(form->JvTrayIcon1.Active());
  EXPECT_FALSE(form7->Visible());
  EXPECT_FALSE(FileExists(Setting(L".MyIni")));  // the test saves nothing
}

// A failed first attempt, the offer, and a scan of five neighbours where only the middle one
// answers: accepted, it becomes the server address and is saved.
TEST_F(SearchTest, ScanFindsTheServerAndAnAcceptedHitIsSaved) {
  ExpectRangeOurs(-2, 12);
  const std::wstring typed = Near(10);
  form->Edit4.SetText(typed);
  std::wstring firstPreview, lastPreview, prefixShown;
  SearchWindowScript script([&](TForm7& w) {
    firstPreview = w.StaticText2.Text();
    lastPreview = w.StaticText4.Text();
    prefixShown = SearchPrefix;
    Search(Num(-2), Num(2))(w);
  });
  dialogs.Answer(IDOK);   // the offer
  dialogs.Answer(IDOK);   // the hit
  dialogs.Answer(IDYES);  // keep the password
  ClickTest();

  EXPECT_EQ(script.shown, 1);
  EXPECT_FALSE(script.timedOut);
  EXPECT_EQ(firstPreview, servers.prefix + L"1");
  EXPECT_EQ(lastPreview, servers.prefix + L"10");
  EXPECT_EQ(prefixShown, servers.prefix);
  EXPECT_EQ(form7->StaticText2.Text(), Near(-2));  // the previews follow the fields
  EXPECT_EQ(form7->StaticText4.Text(), Near(2));
  ASSERT_EQ(Messages(), (std::vector<std::wstring>{Offer(typed), Hit(server), L"Сохранить пароль?"}));
  for (size_t i : {0, 1}) {
    EXPECT_EQ(dialogs.asked[i].kind, DialogRequest::MessageBox);
    EXPECT_EQ(dialogs.asked[i].caption, L"Вопрос");
    EXPECT_EQ(dialogs.asked[i].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1));
    EXPECT_EQ(dialogs.asked[i].owner, form->Handle());
  }
  EXPECT_EQ(Log(), TestLog(typed, {Near(-2), Near(-1), server}));
  EXPECT_EQ(form->Edit4.Text(), server);
  EXPECT_EQ(FtpConfig.ServerAddress, server);
  TFtpConfigRecord saved;
  ASSERT_TRUE(ReadFtpConfigFile(Setting(L".MyIni"), saved));
  EXPECT_EQ(saved.ServerAddress, server);
  EXPECT_EQ(saved.LoginName, info.user);
  EXPECT_EQ(ReadFileBytes(Setting(L".inisearch")), WideToUtf8(Num(-2) + L"|" + Num(2) + L"\r\n"));
  EXPECT_FALSE(form->IdFTP1.Connected());
  EXPECT_FALSE(form7->Visible());
  EXPECT_EQ(SearchState, TSearchState::Scan);
}

// Every hit declined: the scan goes on to the end; the last hit's connection is closed only
// after "Не удалось найти сервер".
TEST_F(SearchTest, DeclinedHitsGoOnToTheEnd) {
  ExpectRangeOurs(-4, 10);
  const std::wstring typed = Near(10);
  form->Edit4.SetText(typed);
  SearchWindowScript script(Search(Num(-4), Num(0)));
  bool openAtEnd = false;
  SetDialogHandler([&](const DialogRequest& r) {
    dialogs.asked.push_back(r);
    if (r.text == kNotFound) openAtEnd = form->IdFTP1.Connected();
    return DialogAnswer{r.text == Hit(server) ? IDCANCEL : IDOK, {}};
  });
  ClickTest();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{Offer(typed), Hit(server), kNotFound}));
  EXPECT_EQ(Log(), TestLog(typed, {Near(-4), Near(-3), Near(-2), Near(-1), server}));
  EXPECT_TRUE(openAtEnd);
  EXPECT_FALSE(form->IdFTP1.Connected());
  EXPECT_EQ(form->Edit4.Text(), typed);
  EXPECT_FALSE(FileExists(Setting(L".MyIni")));
}

// The window is in the tray during each attempt, and back when the attempt is over: each
// scripted server notes it as the connection and each line arrive, the dialogs as they come.
// The typed address and a candidate refuse the login, one candidate has no server, the last
// one logs in.
TEST_F(SearchTest, WindowIsInTheTrayDuringEachAttemptOnly) {
  form->Show();
  form->Edit5.SetText(L"tester");
  form->Edit6.SetText(L"secret");
  std::vector<ScriptStep> refused = LoginSteps();
  refused[2] = Reply("530 Login incorrect.");
  refused.resize(3);
  const auto typed = ScriptedAt(1, refused);
  const auto other = ScriptedAt(3, refused);
  const auto hit = ScriptedAt(4, AnswersFor({"ABOR", "QUIT"}));
  form->Edit4.SetText(Scripted(1));
  SearchWindowScript script(Search(L"2", L"4"));
  std::vector<bool> shownAtDialog;
  SetDialogHandler([&](const DialogRequest& r) {
    dialogs.asked.push_back(r);
    shownAtDialog.push_back(IsWindowVisible(form->Handle()) != FALSE);
    return DialogAnswer{r.text == Hit(Scripted(4)) ? IDCANCEL : IDOK, {}};
  });
  ClickTest();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{Offer(Scripted(1)), Hit(Scripted(4)), kNotFound}));
  EXPECT_EQ(shownAtDialog, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Log(), TestLog(Scripted(1), {Scripted(2), Scripted(3), Scripted(4)}));
  const Lines refusedInTheTray = {"<connect> [hidden]", "USER tester [hidden]", "PASS secret [hidden]", "<closed>"};
  EXPECT_EQ(typed->CommandsAfterClose(), refusedInTheTray);
  EXPECT_EQ(other->CommandsAfterClose(), refusedInTheTray);
  // The hit's connection is closed after the last message, with the window back.
  EXPECT_EQ(hit->CommandsAfterClose(), (Lines{"<connect> [hidden]", "USER tester [hidden]", "PASS secret [hidden]",
                                              "TYPE I [hidden]", "SYST [hidden]", "ABOR [shown]", "QUIT [shown]",
                                              "<closed>"}));
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->JvTrayIcon1.Active());
}

// A server that takes the connection and then says nothing, at the greeting or in the login, or
// sends its greeting a byte at a time, each byte well within any wait's limit: the attempt ends
// at its one deadline (short here; the server would give up on it only after kHold), the window
// comes back and the scan is offered.
TEST_F(SearchTest, SilentOrTricklingServerEndsTheAttemptAtItsDeadline) {
  constexpr unsigned kHold = 30000;
  struct Limit {
    Limit() : before(ProbeLoginLimitMs) { ProbeLoginLimitMs = 2000; }
    ~Limit() { ProbeLoginLimitMs = before; }
    unsigned before;
  } limit;
  std::vector<ScriptStep> trickling = LoginSteps();
  trickling[0] = Trickle("220 Slowly, a byte at a time, ready.", 250);
  form->Show();
  form->Edit5.SetText(L"tester");
  form->Edit6.SetText(L"secret");
  const struct {
    const char* name;
    int number;
    std::vector<ScriptStep> script;
    Lines received;
  } cases[] = {
      {"greeting", 10, {Stall(kHold)}, {"<connect> [hidden]", "<closed>"}},
      {"login", 11, {Reply("220 Ready."), Reply("331 Password."), Stall(kHold)},
       {"<connect> [hidden]", "USER tester [hidden]", "PASS secret [hidden]", "<closed>"}},
      {"greeting a byte at a time", 12, trickling, {"<connect> [hidden]", "<closed>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto server = ScriptedAt(c.number, c.script);
    form->Edit4.SetText(Scripted(c.number));
    dialogs.asked.clear();
    bool shownAtOffer = false;
    SetDialogHandler([&](const DialogRequest& r) {
      dialogs.asked.push_back(r);
      shownAtOffer = IsWindowVisible(form->Handle()) != FALSE;
      return DialogAnswer{IDCANCEL, {}};
    });
    ClickTest();
    EXPECT_EQ(Messages(), std::vector<std::wstring>{Offer(Scripted(c.number))});
    EXPECT_TRUE(shownAtOffer);
    EXPECT_EQ(server->CommandsAfterClose(), c.received);
    EXPECT_FALSE(form->IdFTP1.Connected());
  }
}

// A server that looks up the caller's name before it greets, as pure-ftpd does (3.8 to 5.3 s
// where the name server does not answer) or one with reverse or ident lookups (10 to 30 s): the
// host took the connection, so it is given the whole deadline for its greeting and the login.
TEST_F(SearchTest, ServerThatGreetsAfterItsNameLookupsIsFound) {
  std::vector<ScriptStep> script = AnswersFor({"ABOR", "QUIT"});
  script[0] = Later("220 Ready, your name looked up.", 10000);
  const auto late = ScriptedAt(20, script);
  form->Edit4.SetText(Scripted(20));
  form->Edit5.SetText(L"tester");
  form->Edit6.SetText(L"secret");
  ClickTest();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Связь есть"});
  EXPECT_EQ(late->CommandsAfterClose(), (Lines{"<connect> [hidden]", "USER tester [hidden]", "PASS secret [hidden]",
                                               "TYPE I [hidden]", "SYST [hidden]", "ABOR [shown]", "QUIT [shown]",
                                               "<closed>"}));
  EXPECT_FALSE(form->IdFTP1.Connected());
}

// Ways through the window that make no attempt, or exactly one.
TEST_F(SearchTest, RangesAndWaysOutOfTheWindow) {
  ExpectRangeOurs(0, 10);
  const std::wstring typed = Near(10);
  const auto click = [](TButton TForm7::*button) { return [button](TForm7& w) { (w.*button).Click(); }; };
  const auto closeBox = [](TForm7& w) { SendMessageW(w.Handle(), WM_CLOSE, 0, 0); };
  const std::string same = WideToUtf8(Num(0) + L"|" + Num(0) + L"\r\n");
  const struct {
    const char* name;
    const char* rangeFile;  // nullptr: none; "/": a folder in the way
    std::function<void(TForm7&)> action;
    std::vector<std::wstring> messages, candidates;
    std::optional<std::string> savedRange;  // none: no range file afterwards
    bool conversionError;
  } cases[] = {
      {"last below first", nullptr, Search(L"5", L"3"), {kNotFound}, {}, "5|3\r\n", false},
      {"first equals last", nullptr, Search(Num(0), Num(0)), {Hit(server), kNotFound}, {server}, same, false},
      {"Отмена", nullptr, click(&TForm7::Button2), {}, {}, std::nullopt, false},
      {"close box", nullptr, closeBox, {}, {}, std::nullopt, false},
      {"not a number", nullptr, Search(L"a1", L"10"), {L"'a1' is not a valid integer value"}, {}, "a1|10\r\n", true},
      {"empty range file", "", click(&TForm7::Button1), {L"'' is not a valid integer value"}, {}, "|\r\n", true},
      // The range cannot be saved: the scan runs all the same.
      {"range file not created", "/", Search(Num(0), Num(0)),
       {L"Ошибка 70\nНе удалось сохранить файл - " + Setting(L".inisearch") + L"\n" +
            SystemErrorText(ERROR_ACCESS_DENIED),
        Hit(server), kNotFound},
       {server},
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(Setting(L".inisearch").c_str());
    if (c.rangeFile && std::string(c.rangeFile) == "/")
      CreateDirectoryW(Setting(L".inisearch").c_str(), nullptr);
    else if (c.rangeFile)
      WriteFileBytes(Setting(L".inisearch"), c.rangeFile);
    form->Memo1.Lines().Clear();
    form->Edit4.SetText(typed);
    dialogs.asked.clear();
    SetDialogHandler([&](const DialogRequest& r) {
      dialogs.asked.push_back(r);
      return DialogAnswer{r.text == Hit(server) ? IDCANCEL : IDOK, {}};
    });
    SearchWindowScript script(c.action);
    ClickTest();
    EXPECT_EQ(script.shown, 1);
    std::vector<std::wstring> expected{Offer(typed)};
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(!dialogs.asked.empty() && dialogs.asked.back().kind == DialogRequest::Error, c.conversionError);
    EXPECT_EQ(Log(), TestLog(typed, c.candidates));
    if (c.savedRange) {
      EXPECT_EQ(ReadFileBytes(Setting(L".inisearch")), *c.savedRange);
    } else if (c.rangeFile) {
      EXPECT_EQ(GetFileAttributesW(Setting(L".inisearch").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    } else {
      EXPECT_FALSE(FileExists(Setting(L".inisearch")));
    }
    RemoveDirectoryW(Setting(L".inisearch").c_str());
    EXPECT_FALSE(form7->Visible());
    EXPECT_FALSE(form->IdFTP1.Connected());
  }
}

// "Поиск" saves the range; the next offer, in a window made anew as at the next start, shows it.
TEST_F(SearchTest, RangeFileRestoresTheFieldsAtTheNextOffer) {
  ExpectRangeOurs(1, 10);
  const std::wstring typed = Near(10);
  form->Edit4.SetText(typed);
  {
    SearchWindowScript script(Search(Num(1), Num(3)));
    ClickTest();
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{Offer(typed), kNotFound}));
  }
  form7 = std::make_unique<TForm7>();
  Form7 = form7.get();
  EXPECT_EQ(form7->Edit1.Text(), L"1");
  std::wstring first, last, firstPreview, lastPreview;
  SearchWindowScript script([&](TForm7& w) {
    first = w.Edit1.Text();
    last = w.Edit2.Text();
    firstPreview = w.StaticText2.Text();
    lastPreview = w.StaticText4.Text();
    w.Button2.Click();
  });
  dialogs.asked.clear();
  form->Memo1.Lines().Clear();
  ClickTest();
  EXPECT_EQ(first, Num(1));
  EXPECT_EQ(last, Num(3));
  EXPECT_EQ(firstPreview, Near(1));
  EXPECT_EQ(lastPreview, Near(3));
  EXPECT_EQ(Messages(), std::vector<std::wstring>{Offer(typed)});
  EXPECT_EQ(Log(), TestLog(typed, {}));
}

// A range of 254 addresses where nothing listens: every attempt fails at once on loopback.
// The time goes to the output, for the record; it is not a limit.
TEST_F(SearchTest, ScanOfAnEmptyRangeTriesEveryAddress) {
  ASSERT_TRUE(Listening(servers.empty, 1, 254).empty()) << "another server listens in this test's range";
  const std::wstring typed = servers.empty + L"1";
  form->Edit4.SetText(typed);
  SearchWindowScript script(Search(L"1", L"254"));
  const auto start = std::chrono::steady_clock::now();
  ClickTest();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "scan of 254 addresses where nothing listens: " << seconds << " s\n";
  RecordProperty("scan_seconds", std::to_string(seconds));
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{Offer(typed), kNotFound}));
  ASSERT_EQ(Log().size(), 255u);
  EXPECT_EQ(Log()[1], L"Проверка связи с " + servers.empty + L"1");
  EXPECT_EQ(Log()[254], L"Проверка связи с " + servers.empty + L"254");
}

// The test during a copy run closes the run's connection. A store under way fails and the run
// reports it, the file kept even when moving; between two files the run connects again and
// nothing is lost.
class SearchDuringRunTest : public SearchTest {
protected:
  void SetUp() override {
    SearchTest::SetUp();
    own = Utf8ToWide(testing::UnitTest::GetInstance()->current_test_info()->name());
    form->Edit4.SetText(server);
    form->ComboBox1.SetText(L"/" + own);
    form2->CheckBox2.SetChecked(true);  // moving: no question
  }
  void PostTestClick() const {
    PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Button1.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form->Button1.Handle()));
  }
  std::wstring OnServer(const std::wstring& name) const { return info.root + L"\\" + own + L"\\" + name; }
  // A run of two files that does Act between them: after the first file's end event has let
  // its messages run, so that what Act posts waits for the run's next pumping.
  void RunActingBetweenTwoFiles(std::function<void()> act) {
    a = dir.File(L"src\\a.txt", "first file");
    b = dir.File(L"src\\b.txt", "second file");
    form->Edit1.SetText(dir.Path() + L"\\src");
    form->Edit2.SetText(L"*.*");
    int ended = 0;
    form->IdFTP1.OnWorkEnd = [this, act, ended](TWorkMode mode) mutable {
      form->IdFTP1WorkEnd(mode);
      if (++ended == 1) act();
    };
    form->Button2Click();
  }
  // Both on the run's own server and moved.
  void ExpectBothMoved() const {
    EXPECT_EQ(ReadFileBytes(OnServer(L"src\\a.txt")), "first file");
    EXPECT_EQ(ReadFileBytes(OnServer(L"src\\b.txt")), "second file");
    EXPECT_FALSE(FileExists(a));
    EXPECT_FALSE(FileExists(b));
    EXPECT_TRUE(CopyIdle);
  }
  std::wstring own, a, b;
};

TEST_F(SearchDuringRunTest, DuringAStoreTheStoreFailsAndTheFileStays) {
  const std::string bytes(3 * TFtpClient::kChunkSize + 5, 'b');
  const std::wstring file = dir.File(L"src\\big.bin", bytes);
  form->Edit1.SetText(dir.Path() + L"\\src");
  form->Edit2.SetText(L"big.bin");
  bool posted = false;
  form->IdFTP1.OnWork = [&](TWorkMode mode, int64_t count) {
    if (!posted) PostTestClick();
    posted = true;
    form->IdFTP1Work(mode, count);
  };
  form->Button2Click();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Связь есть", L"Ошибка копирования " + file}));
  EXPECT_EQ(ReadFileBytes(file), bytes);
  EXPECT_NE(ReadFileBytes(OnServer(L"big.bin")), bytes);
  const std::vector<std::wstring> log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], L"Проверка связи с " + server);
  EXPECT_NE(log[3].find(L": ошибка копирования " + file), std::wstring::npos);
  EXPECT_FALSE(form->IdFTP1.Connected());
  EXPECT_TRUE(CopyIdle);
}

TEST_F(SearchDuringRunTest, BetweenFilesTheRunConnectsAgain) {
  RunActingBetweenTwoFiles([this] { PostTestClick(); });
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Связь есть"});
  ExpectBothMoved();
  const std::vector<std::wstring> log = Log();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[3], L"Проверка связи с " + server);
  EXPECT_FALSE(form->IdFTP1.Connected());
}

// What the window's fields hold when the test or a save runs during a copy run applies to the
// next run: the run connects again to the server and login it started with.
TEST_F(SearchDuringRunTest, ATestOfAnotherServerLeavesTheRunOnItsOwnServer) {
  const auto other = ScriptedAt(40, AnswersFor({"ABOR", "QUIT"}));
  RunActingBetweenTwoFiles([this] {
    form->Edit4.SetText(Scripted(40));
    PostTestClick();
  });
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Связь есть"});
  ExpectBothMoved();
  EXPECT_EQ(other->CommandsAfterClose(), (Lines{"<connect> [hidden]", "USER " + WideToUtf8(info.user) + " [hidden]",
                                                "PASS " + WideToUtf8(info.password) + " [hidden]", "TYPE I [hidden]",
                                                "SYST [hidden]", "ABOR [shown]", "QUIT [shown]", "<closed>"}));
  EXPECT_EQ(Log()[3], L"Проверка связи с " + Scripted(40));
}

TEST_F(SearchDuringRunTest, ASaveOfOtherSettingsLeavesTheRunOnItsOwnServer) {
  // The connection is lost as the save ends, so the run connects again.
  SetDialogHandler([&](const DialogRequest& r) {
    dialogs.asked.push_back(r);
    if (r.text == L"Сохранено") form->IdFTP1.Quit();
    return DialogAnswer{r.text == L"Сохранить пароль?" ? IDYES : IDOK, {}};
  });
  RunActingBetweenTwoFiles([this] {
    form->Edit4.SetText(Scripted(41));
    form->Edit5.SetText(L"someone else");
    PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Button3.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form->Button3.Handle()));
  });
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Сохранить пароль?", L"Сохранено"}));
  ExpectBothMoved();
  EXPECT_EQ(FtpConfig.ServerAddress, Scripted(41));  // for the next run
  EXPECT_EQ(FtpConfig.LoginName, L"someone else");
}

}  // namespace
