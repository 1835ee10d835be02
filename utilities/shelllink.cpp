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
