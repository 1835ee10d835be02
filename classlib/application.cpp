#include "application.h"

#include <commctrl.h>
#include <objbase.h>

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
  mainForm.MarkAsMainForm();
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

void TApplication::Terminate() {
  if (terminateHandler_) {
    terminateHandler_();
    return;
  }
  ExitProcess(0);
}
