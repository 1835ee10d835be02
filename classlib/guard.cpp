#include "guard.h"

#include <windows.h>

#include "dialogs.h"
#include "exceptions.h"
#include "program.h"

void RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(Exception(L"Unknown error"));
  }
}

void ShowException(const std::exception& e) {
  DialogRequest r;
  r.kind = DialogRequest::Error;
  r.owner = GetActiveWindow();
  r.text = ExceptionText(e);
  r.caption = ApplicationTitle();
  r.flags = MB_OK | MB_ICONERROR;
  RunDialog(r);
}
