// WENDRIX.exe as shipped, run under Wine; its message box is read and closed by the UI driver.
#include <gtest/gtest.h>
#include <windows.h>

#include "layers_values.h"
#include "tempdir.h"
#include "uidriver.h"

namespace {
const wchar_t kLong[] = L"Wendrix ok,чтобы изменения вступили в силу,перезапустите программу";
const wchar_t kShort[] = L"Wendrix - OK";

struct Outcome {
  std::wstring boxText;
  DWORD exitCode = 999;
};

// Starts WENDRIX.exe with Params (as they stand on its command line), waits for its box,
// reads it and presses OK. The limits only end a hang: a start while the whole suite starts
// its Wine programs at once was seen to take over 15 s.
Outcome RunWendrix(const std::wstring& params) {
  Outcome out;
  BackgroundProgram wendrix(QuoteArgument(WinePathOfBuildFile(WENDRIX_EXE)) + (params.empty() ? L"" : L" " + params));
  EXPECT_TRUE(wendrix.Started());
  ProgramOutput box = UiDriver({L"wait-box", L"Wendrix", L"60000"});
  EXPECT_EQ(box.exitCode, 0u) << "no box for: " << std::string(params.begin(), params.end());
  out.boxText = box.output;
  while (!out.boxText.empty() && (out.boxText.back() == L'\n' || out.boxText.back() == L'\r')) out.boxText.pop_back();
  EXPECT_EQ(UiDriver({L"click", L"Wendrix", L"OK"}).exitCode, 0u);
  EXPECT_TRUE(wendrix.Wait(60000, out.exitCode)) << "did not end after OK";
  // One box per run: none is left behind.
  EXPECT_EQ(UiDriver({L"wait-gone", L"Wendrix", L"5000"}).exitCode, 0u);
  return out;
}

class WendrixExe : public ::testing::Test {
protected:
  void TearDown() override { DeleteLayerValuesUnder(tmp.Path()); }

  // Exactly the one value expected under the test's folder, with the right type and data.
  void ExpectOnlyValue(const std::wstring& name) {
    auto values = LayerValuesUnder(tmp.Path());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, name);
    EXPECT_EQ(values[0].type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(values[0].data, RunAsAdminBytes());
  }

  TempDir tmp;
};

struct RefusedCase {
  const char* what;
  std::wstring params;
  std::wstring message;
};

TEST_F(WendrixExe, RefusesBadCommandLinesWithoutTouchingTheRegistry) {
  const std::wstring folder = tmp.Folder(L"A B");
  tmp.File(L"A B\\Vorlant.exe");
  const RefusedCase cases[] = {
      {"no parameter", L"", L"Неневерные параметры запуска"},
      {"empty quotes", L"\"\"", L"Неневерные параметры запуска"},
      {"missing file", L"\"" + folder + L"\\none.exe\"", L"Нет файла:" + folder + L"\\none.exe"},
      {"a folder", L"\"" + folder + L"\"", L"Нет файла:" + folder},
      {"blanks without quotes", folder + L"\\Vorlant.exe", L"Нет файла:" + tmp.Path() + L"\\A"},
  };
  for (const auto& c : cases) {
    Outcome out = RunWendrix(c.params);
    EXPECT_EQ(out.boxText, c.message) << c.what;
    EXPECT_EQ(out.exitCode, 0u) << c.what;
  }
  EXPECT_TRUE(LayerValuesUnder(tmp.Path()).empty());
}

struct MarkCase {
  const char* what;
  std::wstring tail;  // after the quoted path
  const wchar_t* message;
};

TEST_F(WendrixExe, MarksAQuotedPathWithBlanksAndReportsAsParameterTwoSays) {
  const std::wstring program = tmp.File(L"A B\\Vorlant.exe");
  const MarkCase cases[] = {
      {"no second parameter", L"", kLong},
      {"nomessage", L" nomessage", kShort},
      {"NOMESSAGE", L" NOMESSAGE", kLong},
      {"a third parameter", L" nomessage extra", kShort},
      {"a second run", L"", kLong},
  };
  for (const auto& c : cases) {
    Outcome out = RunWendrix(L"\"" + program + L"\"" + c.tail);
    EXPECT_EQ(out.boxText, c.message) << c.what;
    EXPECT_EQ(out.exitCode, 0u) << c.what;
    ExpectOnlyValue(tmp.Path() + L"\\A B\\Vorlant");
  }
}
}  // namespace
