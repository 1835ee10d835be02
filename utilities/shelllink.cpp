#include "shelllink.h"

#include "syserror.h"

ShellLinkObject::ShellLinkObject() {
  IUnknown* object = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&object));
  if (FAILED(hr)) throw EOleSysError(SystemErrorText(static_cast<unsigned long>(hr)));
  bool ok = SUCCEEDED(object->QueryInterface(IID_IShellLinkW, reinterpret_cast<void**>(&link_))) &&
            SUCCEEDED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_)));
  object->Release();
  if (!ok) {
    Release();
    throw EOleSysError(L"Interface not supported");
  }
}

ShellLinkObject::~ShellLinkObject() { Release(); }

void ShellLinkObject::Release() {
  if (file_) file_->Release();
  if (link_) link_->Release();
  file_ = nullptr;
  link_ = nullptr;
}

namespace {
// Room for the longest command line the platform takes, so a long text comes back whole.
constexpr int kTextRoom = 32768;

std::wstring UpToNul(const std::wstring& buffer) { return buffer.substr(0, buffer.find(L'\0')); }
}  // namespace

TShortcutTexts ShellLinkObject::Texts() const {
  std::wstring target(kTextRoom, L'\0'), arguments(kTextRoom, L'\0'), folder(kTextRoom, L'\0');
  link_->GetPath(target.data(), kTextRoom, nullptr, SLGP_RAWPATH);
  link_->GetArguments(arguments.data(), kTextRoom);
  link_->GetWorkingDirectory(folder.data(), kTextRoom);
  return {UpToNul(target), UpToNul(arguments), UpToNul(folder)};
}

HRESULT ShellLinkObject::SavedTexts(TShortcutTexts& texts) const {
  IPersistStream* save = nullptr;
  IStream* memory = nullptr;
  HRESULT hr = link_->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&save));
  if (SUCCEEDED(hr)) hr = CreateStreamOnHGlobal(nullptr, TRUE, &memory);
  if (SUCCEEDED(hr)) hr = save->Save(memory, FALSE);
  if (SUCCEEDED(hr)) {
    ShellLinkObject copy;
    IPersistStream* load = nullptr;
    const LARGE_INTEGER start{};
    hr = memory->Seek(start, STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(hr)) hr = copy.Link()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&load));
    if (SUCCEEDED(hr)) hr = load->Load(memory);
    if (SUCCEEDED(hr)) texts = copy.Texts();
    if (load) load->Release();
  }
  if (memory) memory->Release();
  if (save) save->Release();
  return hr;
}
