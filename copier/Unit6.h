#pragma once
// The About window: the program's picture, its version and where to reach its makers. It has
// no handlers of its own; its close box hides it.
#include "form.h"
#include "image.h"
#include "labels.h"

class TForm6 : public TForm {
public:
  TForm6();

  // The picture is larger than the area: its lowest rows lie outside and are not shown.
  TImage Image1{*this};
  TLabel Label1{*this, L"Vorlant, версия 1.0 — отправка файлов и папок на FTP-сервер\r\n"
                       L"Связь с разработчиками: Tarquen, tarquen@example.org"};

private:
  void Layout();
};

extern TForm6* Form6;
