#include "wendrix.h"

#include <windows.h>

#include "adminlayer.h"
#include "dialogs.h"
#include "files.h"
#include "mysys.h"
#include "program.h"
#include "exceptions.h"

int WendrixMain(const std::vector<std::wstring>& params) {
  std::wstring path = params.empty() ? std::wstring() : RemoveQuotes(params[0]);
  if (path.empty()) {
    ShowMessage(L"Неневерные параметры запуска");
    return 0;
  }
  if (!IsExistingFile(path)) {
    ShowMessage(L"Нет файла:" + path);
    return 0;
  }
  try {
    if (WriteAdminLayerValue(path) == TLayerState::Present)
      ShowMessage(params.size() > 1 && params[1] == L"nomessage"
                      ? L"Wendrix - OK"
                      : L"Wendrix ok,чтобы изменения вступили в силу,перезапустите программу");
    else
      ShowMessage(L"Ошибка регистрации ADM,зайдите под администратором");
  } catch (const Exception& e) {
    // What an uncaught error does at the end of a program: its text in a box, exit code 1.
    ShowMessageBox(nullptr, e.Message(), ApplicationTitle(), MB_OK | MB_ICONERROR);
    return 1;
  }
  return 0;
}
