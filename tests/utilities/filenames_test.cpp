#include <gtest/gtest.h>
#include <windows.h>

#include "codepage.h"
#include "files.h"
#include "filenames.h"
#include "tempdir.h"

namespace {
TEST(FileNameFault, RefusesForbiddenCharactersAndDeviceNamesInEveryForm) {
  using F = TFileNameFault;
  const struct {
    const wchar_t* name;
    TFileNameFault fault;
  } cases[] = {
      {L"Vorlant.exe", F::None},
      {L"На ноутбук.lnk", F::None},
      {L".exe", F::None},
      {L"  .lnk", F::None},
      {L"...lnk", F::None},
      {L"abc .lnk", F::None},
      {L"NULL.lnk", F::None},
      {L"NU.lnk", F::None},
      {L"COM10.lnk", F::None},
      {L"COM.lnk", F::None},
      {L"LPTX.lnk", F::None},
      {L" NUL.lnk", F::None},  // a leading blank stays part of the name
      {L"xNUL.lnk", F::None},
      {L"CONIN.lnk", F::None},
      {L"a\\b.lnk", F::Character},
      {L"a/b.lnk", F::Character},
      {L"x:y.exe", F::Character},
      {L"a*b.exe", F::Character},
      {L"a?.lnk", F::Character},
      {L"\"a\".lnk", F::Character},
      {L"<a.lnk", F::Character},
      {L"a>.lnk", F::Character},
      {L"a|b.lnk", F::Character},
      {L"a\tb.lnk", F::Character},
      {L"a\x1f.lnk", F::Character},
      {L"NUL", F::Device},
      {L"NUL.lnk", F::Device},
      {L"nul.lnk", F::Device},
      {L"NUL .lnk", F::Device},
      {L"NUL. .lnk", F::Device},
      {L"nul.txt.lnk", F::Device},
      {L"Nul...", F::Device},
      {L"NUL  ", F::Device},
      {L"CON.exe", F::Device},
      {L"con", F::Device},
      {L"PRN.lnk", F::Device},
      {L"AUX.lnk", F::Device},
      {L"Aux .txt", F::Device},
      {L"COM0.lnk", F::Device},
      {L"COM1.lnk", F::Device},
      {L"com1.lnk.lnk", F::Device},
      {L"COM9.exe", F::Device},
      {L"LPT0.lnk", F::Device},
      {L"lpt1.lnk", F::Device},
      {L"LPT9 .lnk", F::Device},
      {L"COM\u00b9.lnk", F::Device},
      {L"LPT\u00b3.lnk", F::Device},
      {L"CONIN$.lnk", F::Device},
      {L"conout$", F::Device},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameFault(c.name), c.fault) << WideToUtf8(c.name);
}

TEST(IsDiskFile, OnlyAFileOnTheDiskNeverADeviceOrAFolder) {
  TempDir dir;
  const std::wstring file = dir.File(L"Архив.lnk", "x");
  EXPECT_TRUE(IsDiskFile(file));
  EXPECT_FALSE(IsDiskFile(dir.Path()));
  EXPECT_FALSE(IsDiskFile(dir.Path() + L"\\missing.lnk"));
  // The platform reports a device as an existing file in every folder.
  for (const wchar_t* device : {L"NUL", L"nul.lnk", L"NUL .lnk", L"CON", L"AUX.txt", L"COM1.lnk", L"CONIN$"}) {
    const std::wstring path = dir.Path() + L"\\" + device;
    EXPECT_FALSE(IsDiskFile(path)) << WideToUtf8(device);
  }
  EXPECT_TRUE(IsExistingFile(dir.Path() + L"\\NUL .lnk"));
}
}  // namespace
