#pragma once
// File-name masks: "*" any run, "?" one character, "[a-f]" / "[!a-f]" one character of a set.
// Letters a-z compare without regard to case; every other character, Cyrillic included, exactly.
#include <string>
#include <vector>

class TMask {
public:
  // Raises EMaskException "'<mask>' is an invalid mask at (<position>)" for a "[" without "]",
  // an empty set, or a "-" with nothing before it; the position counts from 1.
  explicit TMask(const std::wstring& mask);
  bool Matches(const std::wstring& name) const;

private:
  struct Range {
    wchar_t low, high;
  };
  struct Element {
    enum Kind { Literal, AnyChar, AnyRun, Set } kind = Literal;
    wchar_t ch = 0;
    bool negated = false;
    std::vector<Range> ranges;
  };
  bool MatchOne(const Element& e, wchar_t c) const;

  std::vector<Element> elements_;
};
