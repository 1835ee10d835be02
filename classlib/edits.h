#pragma once
// Edit field and memo.
#include <functional>
#include <string>

#include "control.h"

class TEdit : public TControl {
public:
  explicit TEdit(TForm& parent);
  // Shown in place of every character; 0 shows the text itself.
  void SetPasswordChar(wchar_t c);
  wchar_t PasswordChar() const;

  // Runs on every change of the text, the program's own changes included.
  std::function<void()> OnChange;
  void Command(WORD code) override;
};

class TMemo : public TControl {
public:
  explicit TMemo(TForm& parent);

  // The lines of a memo: the text split at its line breaks.
  class TLines {
  public:
    explicit TLines(TMemo& memo) : memo_(memo) {}
    int Count() const;
    std::wstring operator[](int index) const;
    // Appends a line at the end and scrolls it into view. Lines added in quick succession
    // reach the window together (each window update costs a repaint), in their order.
    void Add(const std::wstring& line);
    void Clear();

  private:
    TMemo& memo_;
  };
  TLines Lines() { return TLines(*this); }

private:
  void ApplyDisplay() override;
  // Lines added but not yet in the window, each ending in a line break.
  std::wstring pending_;
};
