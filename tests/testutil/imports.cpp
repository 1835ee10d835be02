#include "imports.h"

#include <cstring>

namespace {
void** KernelImportSlot(const char* function) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
    if (lstrcmpiA(reinterpret_cast<char*>(base + d->Name), "kernel32.dll") != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (strcmp(reinterpret_cast<char*>(byName->Name), function) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

void* Swap(void** slot, void* to) {
  DWORD protection;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  void* was = *slot;
  *slot = to;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return was;
}

// The file system's own full name of what Handle is open on, or of Path.
std::wstring FinalPath(HANDLE handle) {
  wchar_t buffer[2048];
  DWORD n = GetFinalPathNameByHandleW(handle, buffer, 2048, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  return n > 0 && n < 2048 ? std::wstring(buffer, n) : std::wstring();
}

std::wstring FinalPath(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring final = FinalPath(h);
  CloseHandle(h);
  return final;
}

using WriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
WriteFileFn realWrite = nullptr;
std::wstring smallFolder;  // its final path and a backslash
DWORD freeLeft = 0;
}  // namespace

ImportRedirect::ImportRedirect(const char* function, void* replacement) : slot_(KernelImportSlot(function)) {
  if (slot_) original_ = Swap(slot_, replacement);
}

ImportRedirect::~ImportRedirect() {
  if (slot_) Swap(slot_, original_);
}

SmallDisk::SmallDisk(const std::wstring& folder, DWORD freeBytes)
    : redirect_("WriteFile", reinterpret_cast<void*>(&Write)) {
  realWrite = reinterpret_cast<WriteFileFn>(redirect_.Original());
  smallFolder = FinalPath(folder) + L"\\";
  freeLeft = freeBytes;
}

SmallDisk::~SmallDisk() { smallFolder.clear(); }

BOOL WINAPI SmallDisk::Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  const std::wstring path = FinalPath(file);
  const bool below = smallFolder.size() > 1 && path.size() > smallFolder.size() &&
                     CompareStringOrdinal(path.c_str(), static_cast<int>(smallFolder.size()), smallFolder.c_str(),
                                          static_cast<int>(smallFolder.size()), TRUE) == CSTR_EQUAL;
  if (!below || size == 0) return realWrite(file, data, size, written, overlapped);
  if (freeLeft == 0) {
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  const DWORD part = size < freeLeft ? size : freeLeft;
  const DWORD error = GetLastError();
  const BOOL ok = realWrite(file, data, part, written, overlapped);
  if (ok && written) freeLeft -= *written;
  SetLastError(error);
  return ok;
}

namespace {
std::wstring refusedPattern;
unsigned long refusedError = 0;
void* realFindFirstFileW = nullptr;

HANDLE WINAPI RefusingFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (refusedPattern == pattern) {
    SetLastError(refusedError);
    return INVALID_HANDLE_VALUE;
  }
  return reinterpret_cast<decltype(&FindFirstFileW)>(realFindFirstFileW)(pattern, data);
}
}  // namespace

RefusedListing::RefusedListing(const std::wstring& folder, unsigned long error)
    : redirect_("FindFirstFileW", reinterpret_cast<void*>(&RefusingFindFirstFileW)) {
  refusedPattern = L"\\\\?\\" + folder + L"\\*";
  refusedError = error;
  realFindFirstFileW = redirect_.Original();
}

RefusedListing::~RefusedListing() { refusedPattern.clear(); }
