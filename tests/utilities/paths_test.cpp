/*
 * Runs path helpers over tables of inputs and expected results, picked for the edges: empty text,
 * drive roots, shares, doubled backslashes and Cyrillic names. A failed check prints its input and
 * the loop goes on, so one wrong row does not hide the rest. The program-folder tests go through
 * the global ProgramDir, which InitProgramDir must set first, and the LongPathName test needs a
 * real file on disk.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "mysys.h"
#include "tempdir.h"

namespace {
struct BackslashCase {
  const wchar_t* input;
  const wchar_t* removed;
  const wchar_t* ensured;
};

TEST(Backslashes, FollowTheTable) {
  const BackslashCase cases[] = {
      {L"C:\\a", L"C:\\a", L"C:\\a\\"},
      {L"C:\\a\\\\\\", L"C:\\a", L"C:\\a\\"},
      {L"C:\\", L"C:", L"C:\\"},
      {L"C:", L"C:", L"C:\\"},
      {L"\\", L"", L"\\"},
      {L"\\\\\\", L"", L"\\"},
      {L"", L"", L""},
      {L"a/b/", L"a/b/", L"a/b/\\"},
      {L"\\\\server\\share\\", L"\\\\server\\share", L"\\\\server\\share\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoveTrailingBackslashes(c.input), c.removed) << c.input;
    EXPECT_EQ(EnsureTrailingBackslash(c.input), c.ensured) << c.input;
  }
}

struct NameCase {
  const wchar_t* input;
  const wchar_t* base;
  const wchar_t* withoutExt;
};

TEST(Names, BaseNameAndPathWithoutExtFollowTheTable) {
  const NameCase cases[] = {
      {L"C:\\Apps\\Vorlant.exe", L"Vorlant", L"C:\\Apps\\Vorlant"},
      {L"C:\\Apps\\a.b.exe", L"a.b", L"C:\\Apps\\a.b"},
      {L"C:\\Apps\\name", L"name", L"C:\\Apps\\name"},
      {L"C:\\Apps\\name.", L"name", L"C:\\Apps\\name"},
      {L"C:\\Apps\\.profile", L"", L"C:\\Apps\\"},
      {L"C:\\dir.d\\file", L"file", L"C:\\dir.d\\file"},
      {L"C:\\Vorlant.exe", L"Vorlant", L"C:\\Vorlant"},
      {L"Vorlant.exe", L"Vorlant", L"Vorlant"},
      {L"C:\\Apps\\", L"", L"C:\\Apps\\"},
      {L"C:x.exe", L"x", L"C:\\x"},
      {L"C:\\Программы\\Отправить.exe", L"Отправить", L"C:\\Программы\\Отправить"},
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractBaseName(c.input), c.base) << c.input;
    EXPECT_EQ(PathWithoutExt(c.input), c.withoutExt) << c.input;
  }
}

// Quotes go wherever they stand, not just as an outer pair: a"b""c becomes abc.
TEST(Names, RemoveQuotesTakesEveryQuote) {
  EXPECT_EQ(RemoveQuotes(L"\"C:\\a b\\x.exe\""), L"C:\\a b\\x.exe");
  EXPECT_EQ(RemoveQuotes(L"a\"b\"\"c"), L"abc");
  EXPECT_EQ(RemoveQuotes(L""), L"");
  EXPECT_EQ(RemoveQuotes(L"\"\""), L"");
}

// Letter case is ignored in the match, Cyrillic included, but the relative part keeps the path's
// own. The match must end at a backslash, so C:\a\src2\x.txt is not below C:\a\src, and the folder
// is not below itself.
TEST(PathBelowFolder, TakesOnlyPathsInsideTheFolderWhateverTheirCase) {
  const struct {
    const wchar_t *folder, *path;
    bool below;
    const wchar_t* relative;
  } cases[] = {
      {L"C:\\a\\src", L"C:\\a\\src\\x.txt", true, L"x.txt"},
      {L"C:\\a\\src\\", L"C:\\a\\src\\sub\\x.txt", true, L"sub\\x.txt"},
      {L"C:\\a\\src", L"c:\\A\\SRC\\Sub\\x.txt", true, L"Sub\\x.txt"},
      {L"C:\\Фото", L"C:\\фОТО\\Отчёт.txt", true, L"Отчёт.txt"},
      {L"C:\\", L"C:\\x.txt", true, L"x.txt"},
      {L"C:\\a\\src", L"C:\\a\\src2\\x.txt", false, L""},
      {L"C:\\a\\src", L"C:\\a\\srcx.txt", false, L""},
      {L"C:\\a\\src", L"C:\\a\\src", false, L""},
      {L"C:\\a\\src", L"C:\\a\\src\\", false, L""},
      {L"C:\\a\\src", L"C:\\a\\x.txt", false, L""},
      {L"C:\\a\\src", L"D:\\a\\src\\x.txt", false, L""},
      {L"\\\\?\\C:\\a\\src\\", L"C:\\a\\src\\x.txt", false, L""},
      {L"", L"x.txt", false, L""},
  };
  for (const auto& c : cases) {
    std::wstring relative;
    EXPECT_EQ(PathBelowFolder(c.folder, c.path, relative), c.below) << c.folder << L" " << c.path;
    EXPECT_EQ(relative, c.relative) << c.folder << L" " << c.path;
  }
}

TEST(IsFullPath, TakesADriveLetterWithItsRootOrAShareAndNothingElse) {
  const struct {
    const wchar_t* path;
    bool full;
  } cases[] = {
      {L"C:\\", true},
      {L"c:\\Program Files\\X", true},
      {L"Z:\\Фото", true},
      {L"\\\\server\\share", true},
      {L"\\\\server\\share\\", true},
      {L"\\\\server\\share\\a\\b", true},
      {L"", false},
      {L"MyApps\\Vorlant", false},
      {L"\\X", false},
      {L"\\", false},
      {L"C:", false},
      {L"C:X", false},
      {L"C:/X", false},
      {L"1:\\X", false},
      {L"Я:\\X", false},
      {L" C:\\X", false},
      {L"\\\\", false},
      {L"\\\\server", false},
      {L"\\\\server\\", false},
      {L"\\\\server\\\\share", false},
      {L"\\\\\\share", false},
      {L"\\\\?\\C:\\X", false},
      {L"\\\\.\\C:\\X", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
}

TEST(ProgramDirectory, IsTheFolderOfTheProgramFileWithOneBackslash) {
  const struct {
    const wchar_t* programPath;
    const wchar_t* dir;
  } cases[] = {
      {L"D:\\dist\\setup.exe", L"D:\\dist\\"},
      {L"C:\\Vorlant.exe", L"C:\\"},
      {L"C:\\Program Files\\Tarquen Soft\\Vorlant\\На ноутбук.exe", L"C:\\Program Files\\Tarquen Soft\\Vorlant\\"},
      {L"\\\\server\\share\\Vorlant.exe", L"\\\\server\\share\\"},
      {L"D:\\dist\\\\setup.exe", L"D:\\dist\\"},
  };
  for (const auto& c : cases) {
    InitProgramDir(c.programPath);
    EXPECT_EQ(ProgramDir, c.dir) << c.programPath;
    // A second call must replace the folder; if it appended, ProgramDir would hold the folder
    // twice.
    InitProgramDir(c.programPath);
    EXPECT_EQ(ProgramDir, c.dir) << c.programPath << " again";
  }
}

TEST(ProgramDirectory, OfTheRunningProgramIsItsModulesFolder) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring module = path;
  InitProgramDir(module);
  // The + 1 keeps the backslash: for D:\t\a.exe rfind gives 4, and the first five characters are
  // D:\t\.
  EXPECT_EQ(ProgramDir, module.substr(0, module.rfind(L'\\') + 1));
  EXPECT_NE(ProgramDir[ProgramDir.size() - 2], L'\\');
}

// Windows does not parse names behind \\?\, so nul.txt there is a file and not the device. A share
// swaps its two leading backslashes for \\?\UNC\, and text that is already literal comes back
// unchanged.
TEST(LiteralPath, OnlyAPlainFullPathTakesTheLiteralForm) {
  const struct {
    const wchar_t* path;
    const wchar_t* literal;
  } cases[] = {
      {L"C:\\data\\nul.txt", L"\\\\?\\C:\\data\\nul.txt"},
      {L"c:\\", L"\\\\?\\c:\\"},
      {L"C:\\a\\", L"\\\\?\\C:\\a\\"},
      {L"\\\\srv\\share\\aux.c", L"\\\\?\\UNC\\srv\\share\\aux.c"},
      // Levels the literal form would not resolve: left to the platform as before.
      {L"C:\\a\\..\\b", L"C:\\a\\..\\b"},
      {L"C:\\a\\.\\b", L"C:\\a\\.\\b"},
      {L"C:\\a\\\\b", L"C:\\a\\\\b"},
      {L"C:\\a/b", L"C:\\a/b"},
      {L"a\\b", L"a\\b"},
      {L"\\a", L"\\a"},
      {L"C:a", L"C:a"},
      {L"\\\\?\\C:\\a", L"\\\\?\\C:\\a"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(LiteralPath(c.path), c.literal) << c.path;
}
}  // namespace

TEST(LongPathName, GivesEachExistingLevelItsLongNameAndKeepsTheRest) {
  TempDir dir;
  const std::wstring file = dir.File(L"Длинная папка\\длинное имя файла.txt", "x");
  wchar_t shortForm[MAX_PATH];
  ASSERT_GT(GetShortPathNameW(file.c_str(), shortForm, MAX_PATH), 0u);
  // On a volume without short names both forms are equal and the cases below would show nothing,
  // so the test stops here.
  ASSERT_NE(file, shortForm) << "no short names here";
  const std::wstring base = dir.Path();
  // Keeps its closing backslash, so the missing level below can be joined to it directly.
  const std::wstring shortFolder = ExtractFilePath(shortForm);
  const struct {
    std::wstring in, out;
  } cases[] = {
      {shortForm, file},
      {shortFolder, base + L"\\Длинная папка\\"},
      {shortFolder + L"not there\\x.txt", base + L"\\Длинная папка\\not there\\x.txt"},
      {file, file},
      {L"C:\\", L"C:\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(LongPathName(c.in), c.out) << testing::PrintToString(c.in);
}
