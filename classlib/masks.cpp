#include "masks.h"

#include "exceptions.h"

namespace {
wchar_t FoldAsciiCase(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// The same letter in the other case; every other character is its own counterpart.
wchar_t OtherAsciiCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c - L'A' + L'a');
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
  return c;
}

[[noreturn]] void InvalidMask(const std::wstring& mask, size_t position) {
  throw EMaskException(L"'" + mask + L"' is an invalid mask at (" + std::to_wstring(position) + L")");
}
}  // namespace

TMask::TMask(const std::wstring& mask) {
  size_t i = 0;
  while (i < mask.size()) {
    wchar_t c = mask[i];
    Element e;
    e.kind = Element::Literal;
    if (c == L'*') {
      e.kind = Element::AnyRun;
      ++i;
    } else if (c == L'?') {
      e.kind = Element::AnyChar;
      ++i;
    } else if (c == L'[') {
      size_t open = i++;
      e.kind = Element::Set;
      if (i < mask.size() && mask[i] == L'!') {
        e.negated = true;
        ++i;
      }
      while (i < mask.size() && mask[i] != L']') {
        // A "-" needs a character before it; after one it stands for itself ("[a-]").
        if (mask[i] == L'-' && e.ranges.empty()) InvalidMask(mask, i + 1);
        // Bounds as written: folding them would move a range over the non-letters between
        // the two cases ("[0-Z]" would take "_").
        Range r{mask[i], mask[i]};
        ++i;
        if (i + 1 < mask.size() && mask[i] == L'-' && mask[i + 1] != L']') {
          r.high = mask[i + 1];
          i += 2;
        }
        e.ranges.push_back(r);
      }
      if (i >= mask.size()) InvalidMask(mask, open + 1);
      if (e.ranges.empty()) InvalidMask(mask, i + 1);
      ++i;  // the "]"
    } else {
      e.ch = FoldAsciiCase(c);
      ++i;
    }
    elements_.push_back(std::move(e));
  }
}

bool TMask::MatchOne(const Element& e, wchar_t c) const {
  switch (e.kind) {
    case Element::Literal: return FoldAsciiCase(c) == e.ch;
    case Element::AnyChar: return true;
    case Element::Set: {
      // A letter is in the set when either of its cases is.
      const wchar_t other = OtherAsciiCase(c);
      bool in = false;
      for (const Range& r : e.ranges)
        in = in || (c >= r.low && c <= r.high) || (other >= r.low && other <= r.high);
      return in != e.negated;
    }
    case Element::AnyRun: break;
  }
  return false;
}

// Greedy walk with one back-track point per "*": linear enough for file names.
bool TMask::Matches(const std::wstring& name) const {
  size_t m = 0, n = 0;
  size_t starM = SIZE_MAX, starN = 0;
  while (n < name.size()) {
    if (m < elements_.size() && elements_[m].kind == Element::AnyRun) {
      starM = m++;
      starN = n;
    } else if (m < elements_.size() && MatchOne(elements_[m], name[n])) {
      ++m;
      ++n;
    } else if (starM != SIZE_MAX) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < elements_.size() && elements_[m].kind == Element::AnyRun) ++m;
  return m == elements_.size();
}
