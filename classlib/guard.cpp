#include "guard.h"

#include <windows.h>

#include "codepage.h"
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
