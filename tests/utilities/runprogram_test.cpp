#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "codepage.h"
#include "mysys.h"
#include "tempdir.h"

namespace {
struct Record {
  std::wstring folder;
  int show = -1;
  std::vector<std::wstring> args;
};

// Starts nothing itself: places a copy of the recorder in a folder with a blank and Cyrillic
// letters in its name, away from the test's current folder, and reads what it recorded.
class RunProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    programFolder = temp.Folder(L"Программы и файлы");
    program = programFolder + L"\\recorder.exe";
    std::filesystem::copy_file(ExtractFilePath(self) + L"recorder.exe", program);
    out = temp.Path() + L"\\record.txt";
    SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", out.c_str());
    SetCurrentDirectoryW(temp.Path().c_str());
  }
  void TearDown() override { SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", nullptr); }

  bool WaitForRecord(Record& record) {
    const std::vector<std::wstring> lines = WaitForRecordLines(out);
    if (lines.empty()) return false;
    record.folder = lines[0];
    record.show = std::stoi(lines[1]);
    record.args.assign(lines.begin() + 2, lines.end());
    return true;
  }

  TempDir temp;
  std::wstring programFolder, program, out;
};

TEST_F(RunProgramTest, StartsTheProgramWithItsParamsFolderAndWindowState) {
  std::wstring otherFolder = temp.Folder(L"other place");
  struct Case {
    std::wstring params;
    std::wstring dir;  // empty: the program's own folder
    int showCmd;
    int expectedShow;
    std::vector<std::wstring> expectedArgs;
  } cases[] = {
      {L"", L"", 0, SW_SHOWNORMAL, {}},
      {L"\"C:\\a b\\c.txt\" nomessage", L"", 0, SW_SHOWNORMAL, {L"C:\\a b\\c.txt", L"nomessage"}},
      {L"x", otherFolder, SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE, {L"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "params " << WideToUtf8(c.params) << ", dir " << WideToUtf8(c.dir));
    DeleteFileW(out.c_str());
    ASSERT_TRUE(RunProgram(program, c.params, c.dir, c.showCmd));
    Record record;
    ASSERT_TRUE(WaitForRecord(record));
    EXPECT_EQ(RemoveTrailingBackslashes(record.folder), c.dir.empty() ? programFolder : otherFolder);
    EXPECT_EQ(record.show, c.expectedShow);
    EXPECT_EQ(record.args, c.expectedArgs);
  }
}

TEST_F(RunProgramTest, MissingFileGivesFalse) {
  EXPECT_FALSE(RunProgram(programFolder + L"\\absent.exe", L"", L"", 0));
  EXPECT_FALSE(RunProgram(temp.Path() + L"\\no folder\\absent.txt", L"", L"", 0));
}

TEST(SoundCardPresent, AgreesWithTheWaveOutputDeviceCount) {
  // Whether this machine has a wave device is not known here; the answer must match it.
  EXPECT_EQ(SoundCardPresent(), waveOutGetNumDevs() > 0);
}
}  // namespace
