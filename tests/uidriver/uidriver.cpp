// Drives the windows of a program under test from outside, in the same Wine prefix and display:
//   uidriver list                              every visible top-level window: handle, class, caption
//   uidriver wait-box <caption> <timeout-ms>   waits for a visible window with that caption, prints its texts
//   uidriver text <caption>                    prints the texts of such a window (a box's text is a Static child)
//   uidriver click <caption> <button-text>     clicks the window's button with that text ("&" ignored)
//   uidriver wait-gone <caption> <timeout-ms>  waits until no visible window has that caption
//   uidriver set-text <caption> <n> <text>     types Text into the window's n-th edit field (from 1)
// Output is UTF-8, one line per text. Exit code 0 when done, 1 when not found in time, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// A control's text, asked of the control itself: an edit field of another process keeps its
// text to itself. A program that is not answering its messages gets two seconds, so one hung
// window cannot hold the driver.
std::wstring TextOf(HWND w) {
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &n)) return {};
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                           &got))
    return {};
  text.resize(static_cast<size_t>(got));
  return text;
}

// A top-level window's caption, which the system keeps: reading it sends the window nothing.
std::wstring CaptionOf(HWND w) {
  wchar_t text[512] = L"";
  GetWindowTextW(w, text, 512);
  return text;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[256] = L"";
  GetClassNameW(w, name, 256);
  return name;
}

void Print(const std::wstring& line) {
  int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::vector<HWND> TopWindows() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindByCaption(const std::wstring& caption) {
  for (HWND w : TopWindows())
    if (CaptionOf(w) == caption) return w;
  return nullptr;
}

HWND WaitFor(const std::wstring& caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = FindByCaption(caption)) return w;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The texts a user reads: the window's static texts (a message box's text) and edit fields.
std::vector<std::wstring> TextsOf(HWND w) {
  std::vector<std::wstring> texts;
  for (HWND c : Children(w)) {
    std::wstring cls = ClassOf(c);
    if (_wcsicmp(cls.c_str(), L"Static") == 0 || _wcsicmp(cls.c_str(), L"Edit") == 0) {
      std::wstring text = TextOf(c);
      if (!text.empty()) texts.push_back(text);
    }
  }
  return texts;
}

void PrintTexts(HWND w) {
  for (const std::wstring& text : TextsOf(w)) Print(text);
}

std::wstring WithoutAmpersands(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'&') out += c;
  return out;
}

int Click(const std::wstring& caption, const std::wstring& buttonText) {
  HWND w = FindByCaption(caption);
  if (!w) {
    Print(L"no window: " + caption);
    return 1;
  }
  for (HWND c : Children(w)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"Button") != 0 || WithoutAmpersands(TextOf(c)) != buttonText) continue;
    // What the button sends its parent when clicked; posted, so a modal loop there takes it.
    PostMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED), reinterpret_cast<LPARAM>(c));
    return 0;
  }
  Print(L"no button: " + buttonText);
  return 1;
}

// The field holds the text, as typing it would leave it.
int SetEditText(const std::wstring& caption, int index, const std::wstring& text) {
  HWND w = FindByCaption(caption);
  if (!w) {
    Print(L"no window: " + caption);
    return 1;
  }
  int n = 0;
  for (HWND c : Children(w)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"Edit") != 0 || ++n != index) continue;
    SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return 0;
  }
  Print(L"no edit field " + std::to_wstring(index));
  return 1;
}

DWORD Timeout(const wchar_t* text) { return static_cast<DWORD>(_wtol(text)); }
}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"list" && argc == 2) {
    for (HWND w : TopWindows()) {
      wchar_t handle[32];
      swprintf(handle, 32, L"%p", static_cast<void*>(w));
      Print(std::wstring(handle) + L"\t" + ClassOf(w) + L"\t" + CaptionOf(w));
    }
    return 0;
  }
  if (command == L"wait-box" && argc == 4) {
    const DWORD start = GetTickCount(), timeout = Timeout(argv[3]);
    HWND w = WaitFor(argv[2], timeout);
    if (!w) {
      Print(L"timeout");
      return 1;
    }
    // A box gets its caption before its text: wait, within the same time, until it shows some.
    while (TextsOf(w).empty() && IsWindow(w) && GetTickCount() - start < timeout) Sleep(50);
    PrintTexts(w);
    return 0;
  }
  if (command == L"text" && argc == 3) {
    HWND w = FindByCaption(argv[2]);
    if (!w) return 1;
    PrintTexts(w);
    return 0;
  }
  if (command == L"click" && argc == 4) return Click(argv[2], argv[3]);
  if (command == L"wait-gone" && argc == 4) {
    DWORD start = GetTickCount();
    while (FindByCaption(argv[2])) {
      if (GetTickCount() - start >= Timeout(argv[3])) return 1;
      Sleep(50);
    }
    return 0;
  }
  if (command == L"set-text" && argc == 5) return SetEditText(argv[2], _wtoi(argv[3]), argv[4]);
  std::fputs("usage: uidriver list | wait-box <caption> <ms> | text <caption> | click <caption> <button> |"
             " wait-gone <caption> <ms> | set-text <caption> <n> <text>\n",
             stderr);
  return 2;
}
