// The main window's FTP routines: the exact commands against our scripted server, its
// faults, and one store through a real server.
#include <string>
#include <vector>

#include "codepage.h"
#include "copier_fixture.h"
#include "ftp_script.h"
#include "ftperror.h"
#include "scripted_ftp_server.h"
#include "server_info.h"

namespace {

// Each test plays one exchange. It writes the server's answers as a script, points the form at
// that server with Use(), calls one of the form's routines and compares the commands the server
// noted with the expected list. The login name and password set in SetUp() are the ones in kLogin,
// so the two must change together.
class FtpRoutinesTest : public CopierTest {
protected:
  void SetUp() override {
    // The settings are written after Start(), so whatever it leaves in them does not reach a
    // connection.
    form = Start();
    FtpConfig.ServerAddress = L"127.0.0.1";
    FtpConfig.LoginName = L"tester";
    FtpPassword = L"secret";
  }
  void TearDown() override { form.reset(); }
  // ConnectFtpHost() takes only a host, so the port has to be on IdFTP1 before the form connects.
  void Use(const ScriptedFtpServer& server) { form->IdFTP1.Port = server.Port(); }

  std::unique_ptr<TForm1> form;
};

// A leading run of slashes becomes exactly one, and a missing one is added: "///x" and "x" both
// give "/x". Double slashes further in and a slash at the end stay.
TEST(RemotePathText, MakeRootedPath) {
  const struct {
    const wchar_t *in, *out;
  } cases[] = {
      {L"", L"/"},  {L"/", L"/"},       {L"///", L"/"},         {L"upload/a.jpg", L"/upload/a.jpg"},
      {L"x", L"/x"}, {L"///x", L"/x"}, {L"//photos/a.jpg", L"/photos/a.jpg"}, {L"/upload//a.jpg", L"/upload//a.jpg"},
      {L"/upload/", L"/upload/"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeRootedPath(c.in), c.out) << WideToUtf8(c.in);
}

// The whole run of slashes at the end goes, not just one, so the root "/" becomes empty text.
// ForceRemoteDirs() sends the same commands for empty text as for "/".
TEST(RemotePathText, ExcludeTrailingSlash) {
  const struct {
    const wchar_t *in, *out;
  } cases[] = {
      {L"/upload/", L"/upload"}, {L"/upload//", L"/upload"}, {L"/upload", L"/upload"},
      {L"", L""},                {L"/", L""},                {L"///", L""},
      {L"/a//b/", L"/a//b"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExcludeTrailingSlash(c.in), c.out) << WideToUtf8(c.in);
}

// MKD gets a bare name, so each level must be entered before the next can be made inside it. For
// "/a//b" the empty text between the slashes is skipped: a is made and entered, then b, and the
// last CWD goes back to the root.
TEST_F(FtpRoutinesTest, ForceRemoteDirsMakesEachLevelFromTheRoot) {
  const struct {
    const wchar_t* folder;
    Lines commands;
  } cases[] = {
      {L"/upload/photos/2019",
       {"CWD /", "MKD upload", "CWD upload", "MKD photos", "CWD photos", "MKD 2019", "CWD 2019", "CWD /"}},
      {L"/", {"CWD /", "CWD /"}},
      {L"", {"CWD /", "CWD /"}},
      {L"a/b", {"CWD /", "MKD b", "CWD b", "CWD /"}},  // the text before the first "/" is never a level
      {L"/a/", {"CWD /", "MKD a", "CWD a", "CWD /"}},
      {L"/a//b", {"CWD /", "MKD a", "CWD a", "MKD b", "CWD b", "CWD /"}},
      {L"/a", {"CWD /", "MKD a", "CWD a", "CWD /"}},
  };
  for (const auto& c : cases) {
    // A script is played in order from the login on, so each row gets a server of its own.
    ScriptedFtpServer server(AnswersFor(c.commands));
    Use(server);
    ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
    form->ForceRemoteDirs(c.folder);
    // Without this the next row's ConnectFtpHost() would find the form still connected and send
    // ABOR and QUIT first.
    form->IdFTP1.Quit();
    EXPECT_EQ(server.CommandsAfterClose(), Concat(Concat(kLogin, c.commands), {"QUIT", "<closed>"}))
        << WideToUtf8(c.folder);
  }
}

// The folder part ends before the last slash. For "/a.jpg" it is empty, which leaves just the two
// CWD / commands. STOR carries the whole path as given, double slash included, so it does not
// depend on the current folder.
TEST_F(FtpRoutinesTest, UploadFileMakesTheFoldersOfItsPathThenStores) {
  const std::wstring local = dir.File(L"src.bin", "stored bytes\r\n\x00\x01");
  const struct {
    const wchar_t* remote;
    Lines commands;
  } cases[] = {
      // A file named like its folder: only the folder part is made.
      {L"/upload/photos/photos",
       {"CWD /", "MKD upload", "CWD upload", "MKD photos", "CWD photos", "CWD /", "PASV", "STOR /upload/photos/photos"}},
      {L"/upload//a", {"CWD /", "MKD upload", "CWD upload", "CWD /", "PASV", "STOR /upload//a"}},
      {L"/a.jpg", {"CWD /", "CWD /", "PASV", "STOR /a.jpg"}},
  };
  for (const auto& c : cases) {
    ScriptedFtpServer server(AnswersFor(c.commands));
    Use(server);
    ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
    EXPECT_TRUE(form->UploadFile(local, c.remote));
    form->IdFTP1.Quit();
    EXPECT_EQ(server.CommandsAfterClose(), Concat(Concat(kLogin, c.commands), {"QUIT", "<closed>"}))
        << WideToUtf8(c.remote);
    EXPECT_EQ(server.Stored(), ReadFileBytes(local));
  }
}

// UploadFile() logs in by itself here, with FtpConfig.ServerAddress as the host. Nothing ends the
// session, so the expected list has no "<closed>".
TEST_F(FtpRoutinesTest, UploadFileConnectsToTheServerAddressWhenNotConnected) {
  ScriptedFtpServer server(AnswersFor({"CWD /", "CWD /", "PASV", "STOR /a.jpg"}));
  Use(server);
  EXPECT_TRUE(form->UploadFile(dir.File(L"a.jpg", "jpg"), L"/a.jpg"));
  EXPECT_EQ(server.Commands(), Concat(kLogin, {"CWD /", "CWD /", "PASV", "STOR /a.jpg"}));
}

TEST_F(FtpRoutinesTest, UploadFileWithoutAConnectionToBeHadFailsWithoutFolderCommands) {
  std::vector<ScriptStep> script = LoginSteps();
  // Step 2 answers PASS: step 0 belongs to the connect and step 1 answers USER.
  script[2] = Reply("530 Login incorrect.");
  ScriptedFtpServer server(script);
  Use(server);
  EXPECT_FALSE(form->UploadFile(dir.File(L"a.jpg", "jpg"), L"/up/a.jpg"));
  EXPECT_EQ(server.CommandsAfterClose(), (Lines{"<connect>", "USER tester", "PASS secret", "<closed>"}));
}

TEST_F(FtpRoutinesTest, WrongPasswordGivesFalseAndClosesTheConnection) {
  std::vector<ScriptStep> script = LoginSteps();
  script[2] = Reply("530 Login incorrect.");
  ScriptedFtpServer server(script);
  Use(server);
  // A refused login comes back as false, not as an exception, and the connection is dropped
  // without a QUIT.
  EXPECT_FALSE(form->ConnectFtpHost(L"127.0.0.1"));
  EXPECT_FALSE(form->IdFTP1.Connected());
  EXPECT_EQ(server.CommandsAfterClose(), (Lines{"<connect>", "USER tester", "PASS secret", "<closed>"}));
  EXPECT_TRUE(dialogs.asked.empty());  // neither shown nor logged
  EXPECT_EQ(form->Memo1.Lines().Count(), 0);
}

TEST_F(FtpRoutinesTest, NoServerGivesFalse) {
  unsigned short closedPort;
  {
    // This server is made only to get a port number. It is gone at the end of the block, so the
    // form finds nothing listening there.
    ScriptedFtpServer gone({});
    closedPort = gone.Port();
  }
  form->IdFTP1.Port = closedPort;
  EXPECT_FALSE(form->ConnectFtpHost(L"127.0.0.1"));
  EXPECT_FALSE(form->IdFTP1.Connected());
}

TEST_F(FtpRoutinesTest, ConnectingWhileConnectedAbortsAndQuitsFirst) {
  std::vector<ScriptStep> script = LoginSteps();
  script.push_back(Silent());  // ABOR: no reply is awaited
  script.push_back(Silent());  // QUIT: likewise
  // One server plays both connections, so the second login follows in the same script.
  for (const ScriptStep& s : LoginSteps()) script.push_back(s);
  ScriptedFtpServer server(script);
  Use(server);
  ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
  ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
  EXPECT_TRUE(form->IdFTP1.Connected());
  EXPECT_EQ(server.CommandsAfterClose(), Concat(Concat(kLogin, {"ABOR", "QUIT", "<closed>"}), kLogin));
}

// Servers commonly answer 550 to MKD when the folder is already there, so the refusal cannot count
// as an error. The CWD after it shows whether the folder can be used.
TEST_F(FtpRoutinesTest, RefusedMkdIsIgnored) {
  std::vector<ScriptStep> script = LoginSteps();
  for (ScriptStep s : {Reply("250 OK."), Reply("550 Create directory operation failed."), Reply("250 OK."),
                       Reply("250 OK.")})
    script.push_back(s);
  ScriptedFtpServer server(script);
  Use(server);
  ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
  EXPECT_NO_THROW(form->ForceRemoteDirs(L"/existing"));
  EXPECT_EQ(server.Commands(), Concat(kLogin, {"CWD /", "MKD existing", "CWD existing", "CWD /"}));
}

TEST_F(FtpRoutinesTest, RefusedCwdIsRaised) {
  std::vector<ScriptStep> script = LoginSteps();
  // Three answers for ForceRemoteDirs() and the same three again for UploadFile(): CWD / is
  // accepted, the MKD is refused and passed over, and then the CWD into the folder is refused.
  for (ScriptStep s : {Reply("250 OK."), Reply("550 Permission denied."), Reply("550 Failed to change directory.")})
    script.push_back(s);
  for (ScriptStep s : {Reply("250 OK."), Reply("550 Permission denied."), Reply("550 Failed to change directory.")})
    script.push_back(s);
  ScriptedFtpServer server(script);
  Use(server);
  ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
  try {
    form->ForceRemoteDirs(L"/locked");
    ADD_FAILURE() << "no error";
  } catch (const EFtpError& e) {
    EXPECT_EQ(e.ReplyCode(), 550);
    // Both refusals have the code 550, so only the text shows that the error comes from the CWD
    // and not from the MKD.
    EXPECT_NE(e.Message().find(L"Failed to change directory"), std::wstring::npos);
  }
  // UploadFile does not catch it either, and no store is tried.
  EXPECT_THROW(form->UploadFile(dir.File(L"a", "a"), L"/locked/a"), EFtpError);
  EXPECT_TRUE(form->IdFTP1.Connected());
  // No CWD / follows a refused level. The second round has no login either, as UploadFile() went
  // on with the open connection.
  EXPECT_EQ(server.Commands(), Concat(kLogin, {"CWD /", "MKD locked", "CWD locked", "CWD /", "MKD locked",
                                               "CWD locked"}));
}

TEST_F(FtpRoutinesTest, FailedStoreGivesFalse) {
  std::vector<ScriptStep> script = AnswersFor({"CWD /", "CWD /", "PASV"});
  script.push_back(StoreBreak(1000));
  // The second upload takes the first four answers and is refused at STOR. The last two serve the
  // folder commands of the third, whose local file is missing.
  for (ScriptStep s : {Reply("250 OK."), Reply("250 OK."), Pasv(), Store("553 Could not create file."),
                       Reply("250 OK."), Reply("250 OK.")})
    script.push_back(s);
  ScriptedFtpServer server(script);
  Use(server);
  ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
  // A small file could fit into the socket buffers and be sent before the break is noticed; 8 MiB
  // keeps the sender busy when it comes.
  const std::wstring big = dir.File(L"big.bin", std::string(8 * 1024 * 1024, 'x'));
  EXPECT_FALSE(form->UploadFile(big, L"/big.bin"));      // data connection broken mid-file
  EXPECT_FALSE(form->UploadFile(big, L"/refused.bin"));  // final reply refuses it
  EXPECT_FALSE(form->UploadFile(dir.Path() + L"\\missing.bin", L"/missing.bin"));  // no local file
  // A failed store costs only that file: the control connection stays usable for the next one.
  EXPECT_TRUE(form->IdFTP1.Connected());
}

TEST_F(FtpRoutinesTest, StoresThroughARealServer) {
  const ServerInfo info = ReadServerInfo(FTP_SERVERS_DIR, "pyftpdlib");
  ASSERT_NE(info.port, 0) << "no running pyftpdlib";
  form->IdFTP1.Port = info.port;
  FtpConfig.LoginName = info.user;
  FtpPassword = info.password;
  // 307205 bytes: the odd 5 leave a partly filled last block for the usual buffer sizes.
  std::string bytes(300 * 1024 + 5, '\0');
  // i * 7 alone would repeat every 256 bytes. The i / 251 term shifts it, so byte 0 is 0 but byte
  // 256 is 1 (1792 + 1, low eight bits), and a lost or swapped block shows up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  const std::wstring local = dir.File(L"r.bin", bytes);

  ASSERT_TRUE(form->ConnectFtpHost(L"127.0.0.1"));
  EXPECT_TRUE(form->UploadFile(local, L"/routines/a/b/b"));
  EXPECT_TRUE(form->UploadFile(local, L"/routines//c/file.bin"));  // made again: a refused MKD
  // The first upload made all three folders, so this one stores into a path that already exists.
  EXPECT_TRUE(form->UploadFile(local, L"/routines/a/b/again.bin"));
  form->IdFTP1.Abort();
  form->IdFTP1.Quit();
  Sleep(200);  // the server closes its file once the data connection has ended
  // Compared inside EXPECT_TRUE so that a failure does not print 300 KB of bytes.
  EXPECT_TRUE(ReadFileBytes(info.root + L"\\routines\\a\\b\\b") == bytes);
  EXPECT_TRUE(ReadFileBytes(info.root + L"\\routines\\c\\file.bin") == bytes);
  EXPECT_TRUE(ReadFileBytes(info.root + L"\\routines\\a\\b\\again.bin") == bytes);
}

}  // namespace
