#include "application.h"

#include <commctrl.h>
#include <objbase.h>

#include "codepage.h"
#include "dialogs.h"
#include "exceptions.h"
#include "form.h"

TApplication Application;

void TApplication::Initialize() {
  // Apartment-threaded: every COM object is used on the program's one thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}

bool TApplication::DispatchOne(MSG& msg) {
  // Tab and Enter move between the controls of whichever form holds the focus.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && IsDialogMessageW(root, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void TApplication::Run(TForm& mainForm) {
  mainForm_ = &mainForm;
  mainForm.Show();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchOne(msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The loop of Run must still see it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchOne(msg);
  }
}

void TApplication::ShowException(const std::exception& e) {
  const auto* own = dynamic_cast<const Exception*>(&e);
  std::wstring text = own ? own->Message() : Utf8ToWide(e.what());
  DialogRequest r;
  r.kind = DialogRequest::Error;
  r.owner = GetActiveWindow();
  r.text = text;
  r.caption = ApplicationTitle();
  r.flags = MB_OK | MB_ICONERROR;
  RunDialog(r);
}

void TApplication::Terminate() {
  if (terminateHandler_) {
    terminateHandler_();
    return;
  }
  ExitProcess(0);
}

void RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    Application.ShowException(e);
  } catch (...) {
    Application.ShowException(Exception(L"Unknown error"));
  }
}

std::wstring ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ApplicationTitle() {
  std::wstring name = ProgramFilePath();
  size_t slash = name.find_last_of(L"\\:");
  if (slash != std::wstring::npos) name = name.substr(slash + 1);
  name = name.substr(0, name.find(L'.'));
  if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
  return name;
}

namespace {
bool IsBlank(wchar_t c) { return c != L'\0' && c <= L' '; }

// Reads one word from P onwards; P ends just after it. Empty pairs of quotes in front of a
// word are skipped, as the run time does.
std::wstring NextWord(const wchar_t*& p) {
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (p[0] == L'"' && p[1] == L'"')
      p += 2;
    else
      break;
  }
  std::wstring word;
  bool quoted = false;
  for (; *p && (quoted || !IsBlank(*p)); ++p) {
    if (*p == L'"')
      quoted = !quoted;
    else
      word += *p;
  }
  return word;
}
}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  const wchar_t* p = commandLine.c_str();
  NextWord(p);  // the program's own name
  std::vector<std::wstring> words;
  for (;;) {
    std::wstring word = NextWord(p);
    if (word.empty() && !*p) break;
    words.push_back(word);
  }
  return words;
}

std::vector<std::wstring> CommandLineArguments() { return SplitCommandLine(GetCommandLineW()); }
