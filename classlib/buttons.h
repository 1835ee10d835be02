#pragma once
// Button, check box and group box: the three faces of the system's button class.
#include <functional>
#include <string>

#include "control.h"

class TButton : public TControl {
public:
  TButton(TForm& parent, const std::wstring& caption);
  // Runs OnClick as a click of the user would.
  void Click();
  std::function<void()> OnClick;
  void Command(WORD code) override;
};

class TCheckBox : public TControl {
public:
  TCheckBox(TForm& parent, const std::wstring& caption);
  bool Checked() const;
  // A change of the state runs OnClick, as a click does.
  void SetChecked(bool checked);
  std::function<void()> OnClick;
  void Command(WORD code) override;
};

// A frame with a caption; the controls it holds are the form's own children placed inside it.
class TGroupBox : public TControl {
public:
  TGroupBox(TForm& parent, const std::wstring& caption);
};
