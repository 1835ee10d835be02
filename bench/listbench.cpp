// Times filling the lists the programs fill, each shown on the display: a list box and the
// copier's destination combo box filled in one update, and for comparison row by row (on fewer
// rows, scaled up), and the destination editor's reload of a ".path" and its save's refill of
// the combo box.
//   listbench [ROWS [ROWS_ONE_BY_ONE]]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "application.h"
#include "dialogs.h"
#include "stringlist.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Lets the window paint what changed, so the repaint counts too.
void Settle(TForm& form) {
  UpdateWindow(form.Handle());
  Application.ProcessMessages();
}

std::vector<std::wstring> Rows(int count) {
  std::vector<std::wstring> rows;
  for (int i = 0; i < count; ++i) rows.push_back(L"/загрузка/отдел " + std::to_wstring(i) + L"/фото");
  return rows;
}

void Report(const char* what, int rows, double seconds, int scaledTo) {
  std::printf("%-44s %5d rows: %8.3f s (%.3f ms a row", what, rows, seconds, seconds * 1000 / rows);
  if (scaledTo != rows) std::printf(", %.1f s for %d", seconds * scaledTo / rows, scaledTo);
  std::printf(")\n");
}

double OneUpdate(TForm& form, TItems items, const std::vector<std::wstring>& rows) {
  items.Clear();
  Settle(form);
  auto t0 = std::chrono::steady_clock::now();
  items.Assign(rows);
  Settle(form);
  return Seconds(t0);
}

// For comparison: one visible update per row.
double RowByRow(TForm& form, TItems items, const std::vector<std::wstring>& rows) {
  items.Clear();
  Settle(form);
  auto t0 = std::chrono::steady_clock::now();
  for (const std::wstring& row : rows) items.Add(row);
  Settle(form);
  return Seconds(t0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rows = argc > 1 ? _wtoi(argv[1]) : 5000;
  const int rowsOneByOne = argc > 2 ? _wtoi(argv[2]) : 200;
  Application.Initialize();
  // The save's "сохранено" answers itself.
  SetDialogHandler([](const DialogRequest&) { return DialogAnswer{IDOK, {}}; });

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring dir = std::wstring(temp) + L"listbench-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(dir.c_str(), nullptr);
  TForm1 form1(TStartInfo{dir + L"\\listbench.exe", {}});
  Form1 = &form1;
  TForm3 form3;
  Form3 = &form3;
  TForm4 form4;
  Form4 = &form4;
  TForm5 form5;
  Form5 = &form5;
  form1.Show();
  form3.Show();
  Settle(form1);
  Settle(form3);

  std::vector<std::wstring> many = Rows(rows);
  std::vector<std::wstring> few = Rows(rowsOneByOne);
  Report("list box, one update", rows, OneUpdate(form3, form3.ListBox1.Items(), many), rows);
  Report("combo box, one update", rows, OneUpdate(form1, form1.ComboBox1.Items(), many), rows);
  Report("list box, one update a row", rowsOneByOne, RowByRow(form3, form3.ListBox1.Items(), few), rows);
  Report("combo box, one update a row", rowsOneByOne, RowByRow(form1, form1.ComboBox1.Items(), few), rows);

  // The editor reloaded while it is shown, from a file of Rows lines.
  TStringList file;
  for (const std::wstring& row : many) file.Add(row);
  std::wstring pathFile = dir + L"\\listbench.path";
  file.SaveToFile(pathFile);
  auto t0 = std::chrono::steady_clock::now();
  FillPathEditor();
  Settle(form3);
  Report("editor reload from \".path\", shown", rows, Seconds(t0), rows);

  // Its save: the file written, the main window's combo box refilled. The editor is hidden
  // first: without a window manager (Xvfb) Wine waits up to 2 s for one at every hide.
  form3.Hide();
  Settle(form1);
  t0 = std::chrono::steady_clock::now();
  form3.Button3Click();
  Settle(form1);
  Report("editor save, combo box refilled", rows, Seconds(t0), rows);

  DeleteFileW(pathFile.c_str());
  RemoveDirectoryW(dir.c_str());
  return 0;
}
