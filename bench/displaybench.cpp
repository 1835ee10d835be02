// Times what the copier's window costs per event, on the real main window shown on the
// display: one log line (at several log lengths), one position of each progress bar, and
// letting pending messages run, as a copy run does them.
//   displaybench [LINES]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "mytime.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int lines = argc > 1 ? _wtoi(argv[1]) : 1000;
  Application.Initialize();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  TForm1 form(TStartInfo{std::wstring(temp) + L"displaybench.exe", {}});
  Form1 = &form;
  form.Show();
  Application.ProcessMessages();

  const std::wstring line = L": Начал копироваться файл : C:\\Users\\user\\Documents\\tree\\l1_0\\l2_0\\l3_0\\f17.bin";
  // Log lines in blocks, so a cost that grows with the log's length shows.
  for (int block = 0; block < 4; ++block) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < lines; ++i) {
      form.Memo1.Lines().Add(NowStamp() + line);
      Application.ProcessMessages();
    }
    // The lines still waiting count too.
    form.Memo1.FlushDisplay();
    std::printf("log lines %6d..%6d: %.3f ms per line\n", block * lines, (block + 1) * lines,
                Seconds(t0) * 1000 / lines);
  }

  form.ProgressBar1.SetMax(1000000);
  form.ProgressBar2.SetMax(1000000);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < lines; ++i) {
    form.ProgressBar1.SetPosition(i * 1000000 / lines);
    form.ProgressBar2.SetPosition(i * 1000000 / lines);
    Application.ProcessMessages();
  }
  form.ProgressBar1.FlushDisplay();
  form.ProgressBar2.FlushDisplay();
  std::printf("two bar positions: %.3f ms per event\n", Seconds(t0) * 1000 / lines);

  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < lines; ++i) Application.ProcessMessages();
  std::printf("pending messages alone: %.3f ms per call\n", Seconds(t0) * 1000 / lines);
  return 0;
}
