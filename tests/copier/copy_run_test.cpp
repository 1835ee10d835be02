// The copy run behind "Старт копирования": its checks, the remote paths it builds, runs
// against a real server, a failing store, a refused folder change and the end-of-run options.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "Unit1.h"
#include "Unit2.h"
#include "codepage.h"
#include "copier_fixture.h"
#include "ftp_script.h"
#include "ftperror.h"
#include "imports.h"
#include "mysys.h"
#include "server_info.h"
#include "syserror.h"

namespace {

const wchar_t kQuestion[] = L"Удалить исходные файлы после копирования (перенос файлов)?";

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class CopyRunTest : public CopierTest {
protected:
  void SetUp() override {
    form = Start();
    Form1 = form.get();
    form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    form->Edit4.SetText(L"127.0.0.1");
    form->Edit5.SetText(L"tester");
    form->Edit6.SetText(L"secret");
  }
  void TearDown() override {
    Form2 = nullptr;
    Form1 = nullptr;
  }
  void Source(const std::wstring& folder, const std::wstring& file, const std::wstring& destination) {
    form->Edit1.SetText(folder);
    form->Edit2.SetText(file);
    form->ComboBox1.SetText(destination);
  }
  std::vector<std::wstring> Log() const {
    std::vector<std::wstring> lines;
    for (int i = 0; i < form->Memo1.Lines().Count(); ++i) lines.push_back(form->Memo1.Lines()[i]);
    return lines;
  }
  // Stamp, then Text: the stamp's own form is the log stamp's business.
  void ExpectLog(const std::vector<std::wstring>& texts) const {
    const std::vector<std::wstring> lines = Log();
    ASSERT_EQ(lines.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(EndsWith(lines[i], texts[i])) << WideToUtf8(lines[i]);
  }
  void ExpectIdle() const {
    EXPECT_TRUE(CopyIdle);
    EXPECT_TRUE(form->Button2.Enabled());
    EXPECT_FALSE(form->Timer1.Enabled());
  }
  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const DialogRequest& r : dialogs.asked) texts.push_back(r.text);
    return texts;
  }

  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm2> form2;
};

unsigned short ClosedPort() {
  ScriptedFtpServer gone({});
  return gone.Port();
}

TEST_F(CopyRunTest, ChecksInTheirOrderWithTheirMessages) {
  const std::wstring src = dir.Folder(L"src");
  dir.File(L"src\\a.txt", "a");
  dir.Folder(L"src\\x.jpg");  // a folder whose name matches a pattern
  const std::wstring missing = dir.Path() + L"\\missing";
  const std::wstring tail = L"Исходящий файл может быть или именем файла или \"*.*\"";
  const struct {
    std::wstring folder, file, destination, message;
  } cases[] = {
      {src, L"*.*", L"upload", L"Папка назначения должна начинаться с \"/\""},
      {missing, L"*.*", L"upload", L"Папка назначения должна начинаться с \"/\""},  // the destination first
      {missing, L"*.*", L"/upload", L"Нет папки - " + missing},
      {src, L"b.txt", L"/upload", L"Нет  файла - " + src + L"\\b.txt" + tail},
      {src + L"\\", L"b.txt", L"/upload", L"Нет  файла - " + src + L"\\b.txt" + tail},
      {src, L"*.jpg", L"/upload", L"Нет  файла - " + src + L"\\*.jpg" + tail},
      {src, L"a.txt", L"/up\\load", L"В Папке назначения должны быть не \"\\\" а \"/\""},
      {src, L"missing.txt", L"/up\\load", L"Нет  файла - " + src + L"\\missing.txt" + tail},  // sources before "\"
  };
  for (const auto& c : cases) {
    dialogs.asked.clear();
    Source(c.folder, c.file, c.destination);
    form->Button2Click();
    ASSERT_EQ(dialogs.asked.size(), 1u) << WideToUtf8(c.message);
    EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::Message);
    EXPECT_EQ(dialogs.asked[0].text, c.message);
    EXPECT_EQ(form->ComboBox1.Text(), c.destination);
    ExpectIdle();
    EXPECT_FALSE(form2->CheckBox2.Checked());
  }
}

TEST_F(CopyRunTest, EmptyDestinationBecomesRootAndNoConnectionStopsTheRun) {
  const std::wstring src = dir.Folder(L"src");
  // Sparse: sizes over 4 GiB without the bytes; the listing comes before the connection.
  {
    HANDLE h = CreateFileW((src + L"\\huge.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 5LL << 30;
    SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
  }
  dir.File(L"src\\sub\\small.bin", std::string(2048, 's'));
  Source(src, L"*.*", L"");
  form->IdFTP1.Port = ClosedPort();
  dialogs.Answer(IDNO);
  form->Button2Click();
  EXPECT_EQ(form->ComboBox1.Text(), L"/");
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].kind, DialogRequest::MessageBox);
  EXPECT_EQ(dialogs.asked[0].text, kQuestion);
  EXPECT_EQ(dialogs.asked[0].caption, L"вопрос");
  EXPECT_EQ(dialogs.asked[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
  EXPECT_EQ(dialogs.asked[0].owner, form->Handle());
  EXPECT_EQ(dialogs.asked[1].text, L"Нет связи");
  EXPECT_EQ(TotalBytes, (5LL << 30) + 2048);
  EXPECT_EQ(form->Label18.Text(), L"5120 Mb");
  EXPECT_EQ(form->ProgressBar2.Max(), (5 << 20) + 2);
  EXPECT_EQ(FileList.Count(), 2);
  EXPECT_EQ(Log().size(), 0u);
  ExpectIdle();
}

// The worked examples: what each listed file's store sends, after the destination's folders.
// No address is no server: the run must not reach whatever listens on this machine.
TEST_F(CopyRunTest, AnEmptyServerAddressIsNoConnection) {
  dir.File(L"src\\a.txt", "a");
  ScriptedFtpServer server(LoginSteps());
  form->IdFTP1.Port = server.Port();
  form->Edit4.SetText(L"");
  Source(dir.Path() + L"\\src", L"*.*", L"/d");
  dialogs.Answer(IDNO);
  form->Button2Click();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{kQuestion, L"Нет связи"}));
  EXPECT_TRUE(server.Commands().empty());
  ExpectIdle();
}

TEST_F(CopyRunTest, RemotePathsOfTheWorkedExamples) {
  const Lines upload = {"CWD /", "MKD upload", "CWD upload", "CWD /"};
  const Lines root = {"CWD /", "CWD /"};
  const Lines deep = {"CWD /", "MKD upload", "CWD upload", "MKD photos", "CWD photos",
                      "MKD 2019", "CWD 2019", "CWD /"};
  const struct {
    const wchar_t *folder, *file, *destination, *listed;
    Lines destinationCommands, fileCommands;
    const char* stor;
  } rows[] = {
      {L"photos", L"*.*", L"/upload", L"photos\\2019\\a.jpg", upload, deep, "STOR /upload/photos/2019/a.jpg"},
      {L"photos", L"*.*", L"/upload", L"photos\\b.txt", upload,
       {"CWD /", "MKD upload", "CWD upload", "MKD photos", "CWD photos", "CWD /"}, "STOR /upload/photos/b.txt"},
      {L"photos\\2019", L"a.jpg", L"/upload", L"photos\\2019\\a.jpg", upload, upload, "STOR /upload//a.jpg"},
      {L"photos", L"*.*", L"/", L"photos\\2019\\a.jpg", root,
       {"CWD /", "MKD photos", "CWD photos", "MKD 2019", "CWD 2019", "CWD /"}, "STOR /photos/2019/a.jpg"},
      {L"photos", L"*.*", L"/upload/", L"photos\\2019\\a.jpg", upload, deep, "STOR /upload/photos/2019/a.jpg"},
      {L"data", L"a.jpg", L"/", L"data\\a.jpg", root, root, "STOR /a.jpg"},
      // A trailing backslash leaves the folder's own name out.
      {L"photos\\", L"*.*", L"/upload", L"photos\\2019\\a.jpg", upload,
       {"CWD /", "MKD upload", "CWD upload", "MKD 2019", "CWD 2019", "CWD /"}, "STOR /upload//2019/a.jpg"},
  };
  int n = 0;
  for (const auto& r : rows) {
    const std::wstring row = L"row" + std::to_wstring(++n);
    const std::wstring base = dir.Path() + L"\\" + row;
    const std::wstring local = dir.File(row + L"\\" + r.listed, "bytes of " + WideToUtf8(r.listed));
    const Lines commands =
        Concat(Concat(Concat(r.destinationCommands, r.fileCommands), {"PASV", r.stor}), {"ABOR", "QUIT"});
    ScriptedFtpServer server(AnswersFor(commands));
    form->IdFTP1.Port = server.Port();
    Source(base + L"\\" + r.folder, r.file, r.destination);
    form->Memo1.Lines().Clear();
    dialogs.asked.clear();
    dialogs.Answer(IDNO);
    form->Button2Click();
    EXPECT_EQ(server.CommandsAfterClose(), Concat(Concat(kLogin, commands), {"<closed>"})) << r.stor;
    EXPECT_EQ(server.Stored(), ReadFileBytes(local));
    EXPECT_EQ(Messages(), std::vector<std::wstring>{kQuestion});
    ExpectLog({L": +Установлена связь с сервером", L": Начал копироваться файл : " + local,
               L": Скопирован файл " + local});
    EXPECT_TRUE(FileExists(local));
    ExpectIdle();
  }
}

// A store refused at the tenth of twenty files: nine stored and, when moving, deleted; the
// rest untouched; the connection left open, and the next run quits it before connecting.
TEST_F(CopyRunTest, FailedStoreStopsTheRunAndLeavesTheRestInPlace) {
  const std::wstring src = dir.Folder(L"twenty");
  for (int i = 1; i <= 20; ++i) dir.File(L"twenty\\f" + std::to_wstring(100 + i) + L".bin", std::string(3000, 'a' + i));
  const Lines perFile = {"CWD /", "MKD d", "CWD d", "MKD twenty", "CWD twenty", "CWD /", "PASV"};
  std::vector<ScriptStep> script = AnswersFor({"CWD /", "MKD d", "CWD d", "CWD /"});
  for (int i = 1; i <= 9; ++i) script = AnswersFor(Concat(perFile, {"STOR"}), script);
  script = AnswersFor(perFile, script);
  script.push_back(Store("552 Requested file action aborted: disk full."));
  script.push_back(Silent());  // ABOR of the next run
  script.push_back(Silent());  // QUIT
  std::vector<ScriptStep> refused = LoginSteps();
  refused[2] = Reply("530 Login incorrect.");
  script.insert(script.end(), refused.begin(), refused.end());
  ScriptedFtpServer server(script);
  form->IdFTP1.Port = server.Port();
  Source(src, L"*.*", L"/d");
  dialogs.Answer(IDYES);  // move
  form->Button2Click();

  ASSERT_EQ(FileList.Count(), 20);
  const std::wstring tenth = FileList[9];
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{kQuestion, L"Ошибка копирования " + tenth}));
  EXPECT_TRUE(form2->CheckBox2.Checked());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(FileExists(FileList[i]), i >= 9) << i;
  const std::vector<std::wstring> log = Log();
  ASSERT_EQ(log.size(), 1u + 9 * 2 + 2);
  EXPECT_TRUE(EndsWith(log[19], L": Начал копироваться файл : " + tenth));
  EXPECT_TRUE(EndsWith(log[20], L": ошибка копирования " + tenth));
  EXPECT_TRUE(form->IdFTP1.Connected());
  ExpectIdle();
  const size_t before = server.Commands().size();
  const std::vector<std::wstring> listed = FileList.Strings();
  EXPECT_EQ(server.Commands().back(), "STOR /d/twenty/" + WideToUtf8(tenth.substr(src.size() + 1)));

  // The next run: ABOR and QUIT on the old connection, then a new one (refused here).
  dialogs.asked.clear();
  form->Button2Click();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Нет связи"});  // moving still on: no question
  const Lines all = server.CommandsAfterClose(2);
  EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()),
            (Lines{"ABOR", "QUIT", "<closed>", "<connect>", "USER tester", "PASS secret", "<closed>"}));
  for (int i = 9; i < 20; ++i) EXPECT_TRUE(FileExists(listed[static_cast<size_t>(i)]));
}

// A refused folder change ends the run with the default error box; the window is ready for
// the next run whether it came before the uploads or during them.
TEST_F(CopyRunTest, RefusedFolderChangeLeavesTheWindowReady) {
  const std::wstring src = dir.Folder(L"src");
  const std::wstring file = dir.File(L"src\\a.txt", "a");
  const struct {
    const char* name;
    Lines accepted;
    std::wstring logged;
  } cases[] = {
      {"destination", {"CWD /", "MKD d"}, L": ошибка копирования /d : 550 Failed to change directory."},
      {"file's folder", {"CWD /", "MKD d", "CWD d", "CWD /", "CWD /", "MKD d"},
       L": ошибка копирования " + file + L" : 550 Failed to change directory."},
  };
  for (const auto& c : cases) {
    std::vector<ScriptStep> script = AnswersFor(c.accepted);
    script.push_back(Reply("550 Failed to change directory."));
    ScriptedFtpServer server(script);
    form->IdFTP1.Port = server.Port();
    Source(src, L"*.*", L"/d");
    form2->CheckBox2.SetChecked(false);
    form->Memo1.Lines().Clear();
    dialogs.asked.clear();
    dialogs.Answer(IDYES);
    // As a click does it: the window's message handling shows what escapes.
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Button2.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form->Button2.Handle()));
    ASSERT_EQ(dialogs.asked.size(), 2u) << c.name;
    EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Error) << c.name;
    EXPECT_EQ(dialogs.asked[1].text, L"550 Failed to change directory.") << c.name;
    EXPECT_TRUE(EndsWith(Log().back(), c.logged)) << c.name << ": " << WideToUtf8(Log().back());
    EXPECT_TRUE(FileExists(file));
    ExpectIdle();
  }
}

// A server that goes silent during a run. Past the run's idle limit (short here) the step fails
// as over a dropped connection, through the run's own error path: the file stays although the
// run moves, and the window is ready for the next run. The server gives up on the copier only
// after kHold: "<closed>" at the end of its record shows that the copier closed first.
TEST_F(CopyRunTest, ServerThatGoesSilentEndsTheRunAfterTheIdleLimit) {
  struct Limit {
    Limit() : before(CopyIdleLimitMs) { CopyIdleLimitMs = 1000; }
    ~Limit() { CopyIdleLimitMs = before; }
    unsigned before;
  } limit;
  constexpr unsigned kHold = 10000;
  // More than loopback's buffers take in, so a server that stops reading stops the sends.
  const std::string bytes(32 * 1024 * 1024, 'm');
  const std::wstring file = dir.File(L"src\\a.bin", bytes);
  const std::wstring silent = L"Timed out: no reply from the server for 1 s";
  const Lines toStore = {"CWD /", "MKD d",   "CWD d",   "CWD /", "CWD /", "MKD d",
                         "CWD d", "MKD src", "CWD src", "CWD /", "PASV"};
  const auto then = [](std::vector<ScriptStep> script, ScriptStep last) {
    script.push_back(last);
    return script;
  };
  const struct {
    const char* name;
    std::vector<ScriptStep> script;
    std::vector<std::wstring> messages;
    std::wstring logged;  // the last log line after its stamp; empty: no log line
    Lines tail;           // what the server received last
  } cases[] = {
      {"greeting", {Stall(kHold)}, {L"Нет связи"}, L"", {"<connect>", "<closed>"}},
      {"folder change", then(AnswersFor({"CWD /", "MKD d"}), Stall(kHold)), {silent},
       L": ошибка копирования /d : " + silent, {"CWD d", "<closed>"}},
      // A refused level is no error, but a silent one is, and it says so.
      {"folder making", then(AnswersFor({"CWD /"}), Stall(kHold)), {silent}, L": ошибка копирования /d : " + silent,
       {"MKD d", "<closed>"}},
      {"store command", then(AnswersFor(toStore), Stall(kHold)), {L"Ошибка копирования " + file},
       L": ошибка копирования " + file, {"STOR /d/src/a.bin", "<closed>"}},
      {"data no longer read", then(AnswersFor(toStore), StoreStall(65536, kHold)), {L"Ошибка копирования " + file},
       L": ошибка копирования " + file, {"STOR /d/src/a.bin", "<closed>"}},
      {"no final reply", then(AnswersFor(toStore), StoreSilent(kHold)), {L"Ошибка копирования " + file},
       L": ошибка копирования " + file, {"STOR /d/src/a.bin", "<closed>"}},
  };
  form2->CheckBox2.SetChecked(true);  // moving: asked no more
  for (const auto& c : cases) {
    ScriptedFtpServer server(c.script);
    form->IdFTP1.Port = server.Port();
    Source(dir.Path() + L"\\src", L"*.*", L"/d");
    form->Memo1.Lines().Clear();
    dialogs.asked.clear();
    // As a click does it: the window's message handling shows what escapes.
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Button2.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form->Button2.Handle()));
    EXPECT_EQ(Messages(), c.messages) << c.name;
    if (c.logged.empty()) {
      EXPECT_TRUE(Log().empty()) << c.name;
    } else {
      ASSERT_FALSE(Log().empty()) << c.name;
      EXPECT_TRUE(EndsWith(Log().back(), c.logged)) << c.name << ": " << WideToUtf8(Log().back());
    }
    EXPECT_TRUE(ReadFileBytes(file) == bytes) << c.name;
    EXPECT_FALSE(form->IdFTP1.Connected()) << c.name;
    ExpectIdle();
    const Lines received = server.CommandsAfterClose();
    EXPECT_TRUE(received.size() >= c.tail.size() && Lines(received.end() - static_cast<long>(c.tail.size()),
                                                         received.end()) == c.tail)
        << c.name << ": ends with " << received.back();
  }
}

// The end of a run over an empty source folder: connection, destination, then at once the
// end: abort and quit, report, power-off tool, and the program's end last.
TEST_F(CopyRunTest, EndOfRunOptions) {
  const std::wstring src = dir.Folder(L"empty");
  const std::wstring tools = dir.Folder(L"Files");
  std::filesystem::copy_file(WinePath(RECORDER_EXE), tools + L"\\Glimmock.exe");
  const std::wstring record = dir.Path() + L"\\glimmock.txt";
  SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", record.c_str());

  struct Case {
    const char* name;
    bool powerOff, report, exit;
  } cases[] = {{"none", false, false, false}, {"all", true, true, true}, {"report and exit", false, true, true}};
  for (const Case& c : cases) {
    ScriptedFtpServer server(AnswersFor({"CWD /", "MKD d", "CWD d", "CWD /", "ABOR", "QUIT"}));
    form->IdFTP1.Port = server.Port();
    Source(src, L"*.*", L"/d");
    form2->CheckBox2.SetChecked(false);
    form2->CheckBox1.SetChecked(c.powerOff);  // before the report box: its rule unchecks that one
    form2->CheckBox3.SetChecked(c.report);
    form2->CheckBox4.SetChecked(c.exit);
    form->Memo1.Lines().Clear();
    dialogs.asked.clear();
    dialogs.Answer(IDNO);
    int terminatedAtReport = -1;
    SetDialogHandler([&](const DialogRequest& r) {
      dialogs.asked.push_back(r);
      if (r.text == L"Копирование завершено") terminatedAtReport = terminated;
      DialogAnswer a = dialogs.answers.empty() ? DialogAnswer{IDOK, {}} : dialogs.answers.front();
      if (!dialogs.answers.empty()) dialogs.answers.pop_front();
      return a;
    });
    terminated = 0;
    DeleteFileW(record.c_str());
    form->Button2Click();

    EXPECT_EQ(server.CommandsAfterClose(),
              Concat(kLogin, {"CWD /", "MKD d", "CWD d", "CWD /", "ABOR", "QUIT", "<closed>"}))
        << c.name;
    ExpectLog({L": +Установлена связь с сервером"});
    std::vector<std::wstring> expected{kQuestion};
    if (c.report) expected.push_back(L"Копирование завершено");
    EXPECT_EQ(Messages(), expected) << c.name;
    if (c.report) {
      EXPECT_EQ(terminatedAtReport, 0) << c.name;  // the end waits for the box
    }
    EXPECT_EQ(terminated, c.exit ? 1 : 0) << c.name;
    ExpectIdle();
    if (c.powerOff) {
      const std::vector<std::wstring> lines = WaitForRecordLines(record);
      ASSERT_FALSE(lines.empty()) << c.name;
      EXPECT_EQ(RemoveTrailingBackslashes(lines[0]), RemoveTrailingBackslashes(tools)) << c.name;
    } else {
      Sleep(300);
      EXPECT_FALSE(FileExists(record)) << c.name;
    }
  }
  SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", nullptr);
}

// The close question answered OK, or the administrator command, in the middle of a store: the
// store is aborted before the program ends, so the server sees a failed transfer rather than a
// whole file, and the log says so; the file stays.
TEST_F(CopyRunTest, EndingTheProgramDuringAStoreAbortsTheStore) {
  const std::string bytes(4 * TFtpClient::kChunkSize, 'e');
  const std::wstring file = dir.File(L"src\\big.bin", bytes);
  const std::wstring tools = dir.Folder(L"Files");
  std::filesystem::copy_file(WinePath(RECORDER_EXE), tools + L"\\WENDRIX.exe");
  SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", (dir.Path() + L"\\wendrix.txt").c_str());
  const struct {
    const char* name;
    bool closeRequest;  // otherwise the administrator command
  } rows[] = {{"close question answered OK", true}, {"administrator command", false}};
  for (const auto& r : rows) {
    std::vector<ScriptStep> script = AnswersFor({"CWD /", "MKD d", "CWD d", "CWD /", "CWD /", "MKD d", "CWD d",
                                                 "MKD src", "CWD src", "CWD /", "PASV"});
    script.push_back(SlowStore(64 * 1024, 20));
    script.push_back(Silent());  // ABOR
    ScriptedFtpServer server(script);
    form->IdFTP1.Port = server.Port();
    Source(dir.Path() + L"\\src", L"*.*", L"/d");
    form2->CheckBox2.SetChecked(true);
    form->Memo1.Lines().Clear();
    dialogs.asked.clear();
    terminated = 0;
    const auto work = form->IdFTP1.OnWork;
    bool ended = false;
    form->IdFTP1.OnWork = [&](TWorkMode mode, int64_t count) {
      if (!ended) {
        ended = true;
        if (r.closeRequest)
          SendMessageW(form->Handle(), WM_CLOSE, 0, 0);  // answered OK
        else
          form->N2Click();
      }
      work(mode, count);
    };
    form->Button2Click();
    form->IdFTP1.OnWork = work;
    EXPECT_EQ(terminated, 1) << r.name;
    if (r.closeRequest) {
      ASSERT_FALSE(Messages().empty()) << r.name;
      EXPECT_EQ(Messages()[0], L"Идет копирование , Выходим из программы?") << r.name;
    }
    const std::vector<std::wstring> log = Log();
    ASSERT_GE(log.size(), 3u) << r.name;
    EXPECT_TRUE(EndsWith(log[2], L": Копирование прервано, файл не докопирован : " + file)) << WideToUtf8(log[2]);
    const Lines received = server.CommandsAfterClose();
    EXPECT_NE(std::find(received.begin(), received.end(), "ABOR"), received.end()) << r.name;
    EXPECT_LT(server.Stored().size(), bytes.size()) << r.name;
    EXPECT_EQ(ReadFileBytes(file), bytes) << r.name;
    // The program would have ended here; the test's next row starts without this connection.
    form->CloseFtpConnection(TCloseErrors::Ignore);
  }
  SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", nullptr);
}

// Runs against pyftpdlib: every file byte for byte// Runs against pyftpdlib: every file byte for byte and the log in list order; moving deletes
// exactly the stored files; a pattern takes the folder's own matching files only.
class CopyRunServerTest : public CopyRunTest {
protected:
  void SetUp() override {
    CopyRunTest::SetUp();
    info = ReadServerInfo(FTP_SERVERS_DIR, "pyftpdlib");
    ASSERT_NE(info.port, 0) << "no running pyftpdlib";
    form->IdFTP1.Port = info.port;
    form->Edit5.SetText(info.user);
    form->Edit6.SetText(info.password);
    own = Utf8ToWide(testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  std::wstring OnServer(const std::wstring& relative) const { return info.root + L"\\" + own + L"\\" + relative; }
  void ExpectFileLog(size_t from) const {
    const std::vector<std::wstring> lines = Log();
    ASSERT_EQ(lines.size(), from + 2 * static_cast<size_t>(FileList.Count()));
    for (int i = 0; i < FileList.Count(); ++i) {
      EXPECT_TRUE(EndsWith(lines[from + 2 * i], L": Начал копироваться файл : " + FileList[i]));
      EXPECT_TRUE(EndsWith(lines[from + 2 * i + 1], L": Скопирован файл " + FileList[i]));
    }
  }
  ServerInfo info;
  std::wstring own;
};

struct TreeFile {
  std::wstring path;
  std::string bytes;
};

std::vector<TreeFile> Tree() {
  std::string big(1500 * 1024 + 3, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + i / 4099);
  return {{L"readme.txt", "first\r\n"},
          {L"empty.bin", ""},
          {L"sub\\big.bin", big},
          {L"sub\\deeper\\Отчёт за год.txt", "report"},
          {L"Фото\\a.jpg", "jpeg"}};
}

TEST_F(CopyRunServerTest, CopiesTheTreeByteForByte) {
  for (const TreeFile& f : Tree()) dir.File(L"src\\" + f.path, f.bytes);
  dir.Folder(L"src\\no files");
  Source(dir.Path() + L"\\src", L"*.*", L"/" + own + L"/dest");
  dialogs.Answer(IDNO);
  form->Button2Click();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{kQuestion});
  EXPECT_EQ(FileList.Count(), 5);
  EXPECT_TRUE(EndsWith(Log()[0], L": +Установлена связь с сервером"));
  ExpectFileLog(1);
  for (const TreeFile& f : Tree()) {
    EXPECT_TRUE(ReadFileBytes(OnServer(L"dest\\src\\" + f.path)) == f.bytes) << WideToUtf8(f.path);
    EXPECT_TRUE(FileExists(dir.Path() + L"\\src\\" + f.path));
  }
  EXPECT_FALSE(FileExists(OnServer(L"dest\\src\\no files")));
  EXPECT_EQ(TotalBytes, DoneBeforeBytes);
  EXPECT_FALSE(form->IdFTP1.Connected());
  ExpectIdle();
}

TEST_F(CopyRunServerTest, MovingDeletesExactlyTheStoredFiles) {
  for (const TreeFile& f : Tree()) dir.File(L"src\\" + f.path, f.bytes);
  Source(dir.Path() + L"\\src", L"*.*", L"/" + own);
  dialogs.Answer(IDYES);
  form->Button2Click();
  EXPECT_TRUE(form2->CheckBox2.Checked());
  for (const TreeFile& f : Tree()) {
    EXPECT_TRUE(ReadFileBytes(OnServer(L"src\\" + f.path)) == f.bytes) << WideToUtf8(f.path);
    EXPECT_FALSE(FileExists(dir.Path() + L"\\src\\" + f.path)) << WideToUtf8(f.path);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + L"\\src\\sub\\deeper"));  // folders stay

  // A second run of the same start asks nothing and sends only what it finds now.
  dir.File(L"src\\later.txt", "later");
  dialogs.asked.clear();
  form->Memo1.Lines().Clear();
  form->Button2Click();
  EXPECT_TRUE(dialogs.asked.empty());
  ASSERT_EQ(FileList.Count(), 1);
  ExpectFileLog(1);
  EXPECT_EQ(ReadFileBytes(OnServer(L"src\\later.txt")), "later");
  EXPECT_FALSE(FileExists(dir.Path() + L"\\src\\later.txt"));
}

// Moving from a source text that is not written the way the file system lists the folder:
// every file still lands under its own name (names cut by the text's length would make
// a.txt and b.txt one file, stored twice and deleted twice).
TEST_F(CopyRunServerTest, MovingFromAnyFormOfTheSourceTextKeepsEveryName) {
  const std::vector<TreeFile> tree = {{L"a.txt", "first a"},
                                      {L"b.txt", "then b"},
                                      {L"sub\\c.txt", "c below"},
                                      {L"sub\\d.txt", "d below"},
                                      {L"Фото\\снимок.jpg", "jpeg"}};
  const std::wstring base = dir.Path();
  dir.Folder(L"other");
  const struct {
    const char* name;
    std::wstring current, source;
    bool editDuringRun;
  } rows[] = {
      {"doubled backslash", L"", base + L"\\\\src", false},
      {"trailing dot", L"", base + L"\\src.", false},
      {"dot folder", L"", base + L"\\.\\src", false},
      {"dot-dot", L"", base + L"\\other\\..\\src", false},
      {"dot-dot at the end", L"", base + L"\\src\\sub\\..", false},
      {"relative", base, L"src", false},
      {"relative with dot-dot", base + L"\\other", L"..\\src", false},
      {"edited during the run", L"", base + L"\\src", true},
  };
  form2->CheckBox2.SetChecked(true);  // moving, asked no more
  for (const auto& r : rows) {
    for (const TreeFile& f : tree) dir.File(L"src\\" + f.path, f.bytes);
    const std::wstring row = Utf8ToWide(r.name);
    Source(r.source, L"*.*", L"/" + own + L"/" + row);
    if (!r.current.empty()) SetCurrentDirectoryW(r.current.c_str());
    if (r.editDuringRun) {
      // Delivered at the run's first pass through the message queue, after the listing:
      // the whole text becomes "x".
      PostMessageW(form->Edit1.Handle(), EM_SETSEL, 0, -1);
      PostMessageW(form->Edit1.Handle(), WM_CHAR, L'x', 0);
    }
    dialogs.asked.clear();
    form->Memo1.Lines().Clear();
    form->Button2Click();
    EXPECT_TRUE(dialogs.asked.empty()) << r.name;
    if (r.editDuringRun) {
      EXPECT_EQ(form->Edit1.Text(), L"x") << r.name;
    }
    ASSERT_EQ(FileList.Count(), static_cast<int>(tree.size())) << r.name;
    ExpectFileLog(1);
    size_t onServer = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(OnServer(row)))
      if (e.is_regular_file()) ++onServer;
    EXPECT_EQ(onServer, tree.size()) << r.name;
    for (const TreeFile& f : tree) {
      EXPECT_TRUE(ReadFileBytes(OnServer(row + L"\\src\\" + f.path)) == f.bytes) << r.name << " " << WideToUtf8(f.path);
      EXPECT_FALSE(FileExists(base + L"\\src\\" + f.path)) << r.name << " " << WideToUtf8(f.path);
    }
    ExpectIdle();
  }
}

// A source text the file system resolves to a form the listing does not give back (a long-path
// prefix: the listed paths come without it): no listed file lies below the folder, so none is
// stored or deleted, and the first one stops the run as a failed store does.
TEST_F(CopyRunServerTest, ListedFileOutsideTheSourceFolderStopsTheRun) {
  for (const TreeFile& f : Tree()) dir.File(L"src\\" + f.path, f.bytes);
  Source(L"\\\\?\\" + dir.Path() + L"\\src", L"*.*", L"/" + own);
  form2->CheckBox2.SetChecked(true);
  form->Button2Click();
  ASSERT_EQ(FileList.Count(), static_cast<int>(Tree().size()));
  const std::wstring first = FileList[0];
  EXPECT_EQ(first.rfind(dir.Path(), 0), 0u) << WideToUtf8(first);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Ошибка копирования " + first});
  ExpectLog({L": +Установлена связь с сервером", L": ошибка копирования " + first});
  for (const TreeFile& f : Tree()) EXPECT_TRUE(FileExists(dir.Path() + L"\\src\\" + f.path)) << WideToUtf8(f.path);
  EXPECT_TRUE(std::filesystem::is_directory(info.root + L"\\" + own));  // the destination was made
  EXPECT_TRUE(std::filesystem::is_empty(info.root + L"\\" + own));
  ExpectIdle();
}

// Files whose names are also devices' (a share, or another system's disk, holds them): each is
// read, stored and deleted as the file it is. By its plain path, nul.txt read as the empty device
// and went up empty as "copied", and aux.c read from a device that never answers.
TEST_F(CopyRunServerTest, FilesNamedLikeDevicesAreSentAsTheFilesTheyAre) {
  const std::vector<TreeFile> tree = {
      {L"nul.txt", "not nothing"}, {L"aux.c", "int aux;"}, {L"sub\\com1.log", "serial"}, {L"plain.txt", "plain"}};
  dir.Folder(L"src\\sub");
  const std::wstring literal = L"\\\\?\\";
  for (const TreeFile& f : tree) WriteFileBytes(literal + dir.Path() + L"\\src\\" + f.path, f.bytes);
  form2->CheckBox2.SetChecked(true);
  Source(dir.Path() + L"\\src", L"*.*", L"/" + own);
  form->Button2Click();
  EXPECT_TRUE(dialogs.asked.empty());
  ASSERT_EQ(FileList.Count(), static_cast<int>(tree.size()));
  ExpectFileLog(1);
  for (const TreeFile& f : tree) {
    EXPECT_EQ(ReadFileBytes(literal + OnServer(L"src\\" + f.path)), f.bytes) << WideToUtf8(f.path);
    EXPECT_FALSE(FileExists(literal + dir.Path() + L"\\src\\" + f.path)) << WideToUtf8(f.path);
  }
  ExpectIdle();
}

// A log that another program appends to while it is sent: the server gets it as it was opened,
// and moving keeps it, since the server does not have what it holds now.
TEST_F(CopyRunServerTest, MovingKeepsAFileThatChangedWhileItWasSent) {
  const std::string first(100000, 'a');
  const std::wstring log = dir.File(L"src\\app.log", first);
  dir.File(L"src\\z.txt", "unchanged");
  form2->CheckBox2.SetChecked(true);
  Source(dir.Path() + L"\\src", L"*.*", L"/" + own);
  const auto work = form->IdFTP1.OnWork;
  bool appended = false;
  form->IdFTP1.OnWork = [&](TWorkMode mode, int64_t count) {
    if (!appended) {
      appended = true;
      WriteFileBytes(log, first + "one more line\r\n");
    }
    work(mode, count);
  };
  form->Button2Click();
  EXPECT_TRUE(appended);
  EXPECT_TRUE(dialogs.asked.empty());
  ASSERT_EQ(FileList.Count(), 2);
  const std::vector<std::wstring> lines = Log();
  const auto copied = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::wstring& l) { return EndsWith(l, L": Скопирован файл " + log); });
  ASSERT_NE(copied, lines.end());
  ASSERT_NE(copied + 1, lines.end());
  EXPECT_TRUE(EndsWith(copied[1], L": Файл изменился во время копирования и не удален : " + log));
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_TRUE(ReadFileBytes(OnServer(L"src\\app.log")) == first);
  EXPECT_EQ(ReadFileBytes(log), first + "one more line\r\n");
  EXPECT_EQ(ReadFileBytes(OnServer(L"src\\z.txt")), "unchanged");
  EXPECT_FALSE(FileExists(dir.Path() + L"\\src\\z.txt"));
  ExpectIdle();
}

// The short 8.3 form of an existing path, or an empty text when the file system gives none.
std::wstring ShortName(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH || path == buffer) return {};
  return buffer;
}

// What Send-To gives is that file or folder, whatever characters its name holds and in whatever
// form of its name; only a name typed into the window is a mask. Moving shows what was taken.
TEST_F(CopyRunServerTest, WhatTheCommandLineNamesIsSentAndNothingElse) {
  const struct {
    const char* name;
    std::vector<std::wstring> files;  // in the row's folder
    std::wstring given;               // the argument below the row's folder; empty: typed
    std::wstring typed;               // Edit2 as typed after the start
    std::wstring sent;                // the one file sent and deleted, below the row's folder
    bool shortForm;                   // the argument in its 8.3 form
  } rows[] = {
      {"brackets beside a match", {L"Отчёт [1].txt", L"Отчёт 1.txt"}, L"Отчёт [1].txt", L"", L"Отчёт [1].txt", false},
      {"brackets alone", {L"Фото [2023].jpg"}, L"Фото [2023].jpg", L"", L"Фото [2023].jpg", false},
      {"unclosed bracket", {L"Фото [2023.jpg"}, L"Фото [2023.jpg", L"", L"Фото [2023.jpg", false},
      {"file by its short name", {L"файл.txt", L"другой.txt"}, L"файл.txt", L"", L"файл.txt", true},
      {"folder by its short name", {L"Длинная папка\\a.txt"}, L"Длинная папка", L"", L"Длинная папка\\a.txt", true},
      {"typed is a mask", {L"Отчёт [1].txt", L"Отчёт 1.txt"}, L"", L"Отчёт [1].txt", L"Отчёт 1.txt", false},
      {"named like a device", {L"nul.txt", L"other.txt"}, L"nul.txt", L"", L"nul.txt", false},
  };
  for (const auto& r : rows) {
    const std::wstring row = Utf8ToWide(r.name);
    const std::wstring folder = dir.Folder(row);
    for (const std::wstring& f : r.files) {
      dir.File(row + L"\\" + f);  // its folders
      WriteFileBytes(L"\\\\?\\" + folder + L"\\" + f, WideToUtf8(f));
    }
    std::wstring given = r.given.empty() ? L"" : folder + L"\\" + r.given;
    if (r.shortForm) {
      given = ShortName(given);
      ASSERT_FALSE(given.empty()) << r.name << ": no short name";
    }
    form = Start(given.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{given});
    Form1 = form.get();
    form->IdFTP1.Port = info.port;
    form->Edit4.SetText(L"127.0.0.1");
    form->Edit5.SetText(info.user);
    form->Edit6.SetText(info.password);
    if (!r.typed.empty()) {
      form->Edit1.SetText(folder);
      form->Edit2.SetText(r.typed);
    }
    form->ComboBox1.SetText(L"/" + own + L"/" + row);
    form2->CheckBox2.SetChecked(true);
    dialogs.asked.clear();
    form->Button2Click();
    EXPECT_TRUE(dialogs.asked.empty()) << r.name << ": " << (dialogs.asked.empty() ? "" : WideToUtf8(dialogs.asked[0].text));
    ASSERT_EQ(FileList.Count(), 1) << r.name;
    EXPECT_EQ(FileList[0], folder + L"\\" + r.sent) << r.name;
    ExpectFileLog(1);
    // A single file lands directly below the destination, a folder under its own long name.
    EXPECT_EQ(ReadFileBytes(L"\\\\?\\" + OnServer(row + L"\\" + r.sent)), WideToUtf8(r.sent)) << r.name;
    size_t onServer = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(OnServer(row)))
      if (!e.is_directory()) ++onServer;  // "nul.txt" by its plain path is no regular file
    EXPECT_EQ(onServer, 1u) << r.name;
    for (const std::wstring& f : r.files)
      EXPECT_EQ(FileExists(L"\\\\?\\" + folder + L"\\" + f), f != r.sent) << r.name << " " << WideToUtf8(f);
    ExpectIdle();
  }
}

// The system refuses to list a folder of the source (no right to read it): the run names it and
// why and sends nothing, rather than leave its files out and report the end.
TEST_F(CopyRunServerTest, AFolderThatCannotBeListedStopsTheRunBeforeAnythingIsSent) {
  for (const TreeFile& f : Tree()) dir.File(L"src\\" + f.path, f.bytes);
  const std::wstring locked = dir.Path() + L"\\src\\sub";
  form2->CheckBox2.SetChecked(true);
  form2->CheckBox3.SetChecked(true);
  Source(dir.Path() + L"\\src", L"*.*", L"/" + own);
  {
    RefusedListing refused(locked, ERROR_ACCESS_DENIED);
    ASSERT_TRUE(refused.Active());
    form->Button2Click();
  }
  const std::wstring text = L"Не удалось прочитать папку " + locked + L" - " + SystemErrorText(ERROR_ACCESS_DENIED);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{text});
  ExpectLog({L": " + text});
  for (const TreeFile& f : Tree()) EXPECT_TRUE(FileExists(dir.Path() + L"\\src\\" + f.path)) << WideToUtf8(f.path);
  EXPECT_FALSE(FileExists(info.root + L"\\" + own));
  EXPECT_FALSE(form->IdFTP1.Connected());
  ExpectIdle();
}

// A double click, or the options window's start, while a run lists, connects or sends: one run,
// each file sent once, the second start refused in the words the options window uses.
TEST_F(CopyRunServerTest, ASecondStartWhileARunGoesIsRefused) {
  const struct {
    const char* name;
    bool optionsWindow;
  } rows[] = {{"double click", false}, {"options window", true}};
  form2->CheckBox2.SetChecked(true);
  for (const auto& r : rows) {
    const std::wstring row = Utf8ToWide(r.name);
    for (const TreeFile& f : Tree()) dir.File(row + L"\\" + f.path, f.bytes);
    Source(dir.Path() + L"\\" + row, L"*.*", L"/" + own);
    TButton& second = r.optionsWindow ? form2->Button1 : form->Button2;
    // Delivered at the run's first pass through the message queue: as it connects.
    PostMessageW(GetParent(second.Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(second.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(second.Handle()));
    dialogs.asked.clear();
    form->Memo1.Lines().Clear();
    form->Button2Click();
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Копирование уже идет"}) << r.name;
    ASSERT_EQ(FileList.Count(), static_cast<int>(Tree().size())) << r.name;
    ExpectFileLog(1);
    for (const TreeFile& f : Tree()) {
      EXPECT_TRUE(ReadFileBytes(OnServer(row + L"\\" + f.path)) == f.bytes) << r.name << " " << WideToUtf8(f.path);
      EXPECT_FALSE(FileExists(dir.Path() + L"\\" + row + L"\\" + f.path)) << r.name << " " << WideToUtf8(f.path);
    }
    ExpectIdle();
  }
}

TEST_F(CopyRunServerTest, PatternTakesTheFolderOwnMatchingFilesOnly) {
  dir.File(L"src\\a.jpg", "a");
  dir.File(L"src\\b.jpg", "bb");
  dir.File(L"src\\c.txt", "c");
  dir.File(L"src\\sub\\d.jpg", "d");
  Source(dir.Path() + L"\\src", L"*.jpg", L"/" + own);
  dialogs.Answer(IDNO);
  form->Button2Click();
  EXPECT_EQ(FileList.Count(), 2);
  ExpectFileLog(1);
  EXPECT_EQ(ReadFileBytes(OnServer(L"a.jpg")), "a");  // sent as /own//a.jpg
  EXPECT_EQ(ReadFileBytes(OnServer(L"b.jpg")), "bb");
  EXPECT_FALSE(FileExists(OnServer(L"c.txt")));
  EXPECT_FALSE(FileExists(OnServer(L"sub\\d.jpg")));
  EXPECT_FALSE(FileExists(OnServer(L"src")));
}

TEST_F(CopyRunServerTest, EmptySourceFolderMakesTheDestinationAndEnds) {
  Source(dir.Folder(L"empty"), L"*.*", L"/" + own + L"/made");
  form2->CheckBox3.SetChecked(true);
  dialogs.Answer(IDNO);
  form->Button2Click();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{kQuestion, L"Копирование завершено"}));
  ExpectLog({L": +Установлена связь с сервером"});
  EXPECT_TRUE(std::filesystem::is_directory(info.root + L"\\" + own + L"\\made"));
  EXPECT_FALSE(form->IdFTP1.Connected());
  ExpectIdle();
}

}  // namespace
