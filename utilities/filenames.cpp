#include "filenames.h"

#include <windows.h>

#include <string_view>

#include "files.h"
#include "handle.h"
#include "mysys.h"

namespace {
// The devices the platform reserves in every folder. The digit 0 and the superscript digits
// 1 to 3 are reserved too (the documentation of file naming lists them), whether or not the
// platform at hand opens a device for them.
bool IsDeviceBase(std::wstring_view base) {
  auto same = [](std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
  };
  for (std::wstring_view name : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    if (same(base, name)) return true;
  if (base.size() != 4) return false;
  if (!same(base.substr(0, 3), L"COM") && !same(base.substr(0, 3), L"LPT")) return false;
  return std::wstring_view(L"0123456789\u00b9\u00b2\u00b3").find(base[3]) != std::wstring_view::npos;
}
}  // namespace

TFileNameFault FileNameFault(const std::wstring& fileName) {
  for (wchar_t c : fileName)
    if (c < L' ' || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
      return TFileNameFault::Character;
  // The platform drops blanks and dots at the end of a name, cuts it at its first dot and
  // drops the blanks before that dot: what is left names a device when it is a device's name.
  std::wstring_view base(fileName);
  while (!base.empty() && (base.back() == L' ' || base.back() == L'.')) base.remove_suffix(1);
  base = base.substr(0, base.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  return IsDeviceBase(base) ? TFileNameFault::Device : TFileNameFault::None;
}

std::wstring FileNameRefusal(const std::wstring& fileName, const std::wstring& field) {
  switch (FileNameFault(fileName)) {
    case TFileNameFault::Character:
      return field + L" не может содержать знаки \\ / : * ? \" < > |";
    case TFileNameFault::Device:
      // The file would go to the device: a user's entry or install lost without a word.
      return field + L" не может быть именем устройства (CON, PRN, AUX, NUL, COM1, LPT1 и т. п.)";
    case TFileNameFault::None:
      break;
  }
  return {};
}

bool IsDiskFile(const std::wstring& path) {
  if (FileNameFault(ExtractFileName(path)) == TFileNameFault::Device || !IsExistingFile(path)) return false;
  // No access asked for: the handle only tells what kind of object the name leads to.
  TOwnedHandle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return h.IsOpen() && GetFileType(h.Get()) == FILE_TYPE_DISK;
}
