#pragma once
// The open-file dialog as a component of a form: default settings, one file at a time.
#include <string>

class TForm;

class TOpenDialog {
public:
  explicit TOpenDialog(TForm& owner) : owner_(owner) {}
  // Shows the system's dialog; true when the user chose a file, which FileName then holds.
  bool Execute();
  std::wstring FileName;

private:
  TForm& owner_;
};
