#pragma once
// An empty window of the Send-To editor: created at start with the others, never shown.
#include "form.h"

class TForm2 : public TForm {
public:
  TForm2() : TForm(L"Form2", 400, 300) {}
};

extern TForm2* Form2;
