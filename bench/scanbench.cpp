// Times the server search over a range where no address answers a connect (bench/scan-bench.sh
// makes one): the real "Проверка связи" at the range's first address, its offer of the scan
// accepted and the search window answered 1 to 254, as a user goes through them. Prints the
// time of the scan, per address, and the estimate for Windows from the measured cost beside
// the connect limit.
//   scanbench PREFIX      (the range's first three fields with a final dot: 127.5.6.)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit7.h"
#include "application.h"
#include "codepage.h"
#include "dialogs.h"
#include "trayicon.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point scanStart;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Answers the search window once it shows: the whole range, then "Поиск".
void CALLBACK AnswerSearchWindow(HWND, UINT, UINT_PTR, DWORD) {
  if (!Form7 || !Form7->Visible()) return;
  Form7->Edit1.SetText(L"1");
  Form7->Edit2.SetText(L"254");
  scanStart = Clock::now();
  Form7->Button1.Click();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scanbench PREFIX\n");
    return 2;
  }
  const std::wstring prefix = argv[1];
  Application.Initialize();
  // A folder of its own: the search writes its range file beside the program.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"scanbench" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  TForm1 form(TStartInfo{folder + L"\\Vorlant.exe", {}});
  Form1 = &form;
  TForm2 form2;
  Form2 = &form2;
  TForm7 form7;
  Form7 = &form7;
  // As on any desktop, the notification area holds another icon: Wine's stand-in for it under
  // Xvfb hides whenever its last icon goes, and then waits for a window manager.
  TTrayIcon otherIcon;
  otherIcon.SetActive(true);
  form.Show();
  form.Edit4.SetText(prefix + L"1");
  form.Edit5.SetText(L"user");

  std::vector<std::wstring> messages;
  Clock::time_point offered;
  SetDialogHandler([&](const DialogRequest& r) {
    if (messages.empty()) offered = Clock::now();
    messages.push_back(r.text);
    return DialogAnswer{IDOK, {}};
  });
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &AnswerSearchWindow);
  const Clock::time_point start = Clock::now();
  form.Button1Click();
  const Clock::time_point end = Clock::now();
  KillTimer(nullptr, timer);
  SetDialogHandler(nullptr);

  const int logged = form.Memo1.Lines().Count();
  const std::vector<std::wstring> expected{L"Связи c " + prefix + L"1 нет , запустить сканер?", L"Не удалось найти сервер"};
  if (messages != expected || logged != 255) {
    std::fprintf(stderr, "the scan did not run as expected: %d log lines, messages:\n", logged);
    for (const std::wstring& m : messages) std::fprintf(stderr, "  %s\n", WideToUtf8(m).c_str());
    return 1;
  }
  const double limit = ProbeConnectLimitMs / 1000.0;
  const double scan = Seconds(scanStart, end);
  const double perAddress = scan / 254;
  const double other = perAddress - limit;
  std::printf("first attempt (the typed address): %.3f s\n", Seconds(start, offered));
  std::printf("scan of 254 addresses that answer no connect: %.1f s (%.2f min)\n", scan, scan / 60);
  std::printf("per address: %.3f s = connect limit %.3f s + %.3f s for the rest (hide, show, log line)\n",
              perAddress, limit, other);
  std::printf("estimate for Windows: 254 x (%.3f + %.3f) s = %.0f s (%.1f min); without a connect limit each\n"
              "attempt waits for the system's connect time-out, about 21 s there: 254 x 21 s = %.0f min\n",
              limit, other, 254 * (limit + other), 254 * (limit + other) / 60, 254 * 21.0 / 60);
  return 0;
}
