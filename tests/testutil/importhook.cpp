#include "importhook.h"

#include <windows.h>

#include <cstring>

namespace {
void** ImportSlot(const char* function) {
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
}  // namespace

ImportHook::ImportHook(const char* function, void* hook) : slot_(ImportSlot(function)) {
  if (slot_) original_ = Swap(slot_, hook);
}

ImportHook::~ImportHook() {
  if (slot_) Swap(slot_, original_);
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
    : hook_("FindFirstFileW", reinterpret_cast<void*>(&RefusingFindFirstFileW)) {
  refusedPattern = L"\\\\?\\" + folder + L"\\*";
  refusedError = error;
  realFindFirstFileW = hook_.Original();
}

RefusedListing::~RefusedListing() { refusedPattern.clear(); }
