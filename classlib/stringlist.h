#pragma once
// An ordered list of texts, loaded from and saved to code page 1251 text files.
#include <string>
#include <vector>

class TStringList {
public:
  int Count() const { return static_cast<int>(strings_.size()); }
  const std::wstring& operator[](int index) const { return strings_.at(static_cast<size_t>(index)); }
  std::wstring& operator[](int index) { return strings_.at(static_cast<size_t>(index)); }
  void Add(const std::wstring& s) { strings_.push_back(s); }
  void Insert(int index, const std::wstring& s);
  void Delete(int index);
  void Clear() { strings_.clear(); }
  int IndexOf(const std::wstring& s) const;  // exact comparison; -1 when absent
  const std::vector<std::wstring>& Strings() const { return strings_; }

  // Line ends CR, LF or CR LF; a last line without a break counts. Replaces the contents.
  // Raises EFOpenError "Cannot open file "<name>". <reason>".
  void LoadFromFile(const std::wstring& fileName);
  // Every line ends in CR LF; the file is written whole or not at all (WriteFileWhole). Raises
  // EFCreateError "Cannot create file "<name>". <reason>" with the file untouched, also when a
  // line holds a character code page 1251 lacks.
  void SaveToFile(const std::wstring& fileName) const;

private:
  std::vector<std::wstring> strings_;
};
