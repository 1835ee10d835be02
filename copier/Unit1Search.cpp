// "Проверка связи": one attempt at the typed server and, when it does not answer, the scan of
// an address range chosen in the search window, with the save of an accepted address.
//
// The test shares IdFTP1 with the copy run and, as every attempt does, first aborts and quits
// whatever connection the component holds. Started during a run it therefore ends the run's
// connection: a store under way fails (the client notices that its session was closed from a
// work event) and the run reports it and stops without deleting that file; between two files
// the run finds the component unconnected and connects again before the next one.
#include <windows.h>

#include "Unit1.h"
#include "Unit7.h"
#include "application.h"
#include "convert.h"
#include "dialogs.h"
#include "myinet.h"
#include "mystr.h"

TSearchState SearchState = TSearchState::Waiting;

namespace {
// The first three fields of the address as typed, each followed by ".".
std::wstring AddressPrefix(const std::wstring& address) {
  return GetField(1, address, L'.') + L"." + GetField(2, address, L'.') + L"." + GetField(3, address, L'.') + L".";
}
}  // namespace

unsigned ProbeLoginLimitMs = 40000;

bool TForm1::ProbeFtpAddress(const std::wstring& address) {
  // Out of the way before the attempt blocks the window.
  HideIntoTray();
  JvTrayIcon1.SetHint(L"Проверка связи с " + address);
  Application.ProcessMessages();
  IdFTP1.ConnectTimeout = ProbeConnectLimitMs;
  IdFTP1.LoginTimeout = ProbeLoginLimitMs;
  // Not guarded: an error of closing the old connection ends the command, and the tray icon
  // brings the window back. A server that does not answer, goes silent or refuses the login has
  // no message of its own.
  const bool connected = FreshConnection(address);
  // A connection left open may yet carry a copy run's next file.
  UseCopyRunLimits();
  JvTrayIcon1Click();
  return connected;
}

void TForm1::Button1Click() {
  ReadFtpSettingsFromForm();
  std::wstring address;
  ResolveHost(FtpConfig.ServerAddress, address);  // unresolved: the empty address is tried
  Memo1.Lines().Add(L"Проверка связи с " + address);
  if (ProbeFtpAddress(address)) {
    ShowMessage(L"Связь есть");
    CloseFtpConnection(TCloseErrors::Ignore);
    return;
  }
  if (ShowMessageBox(Handle(), L"Связи c " + address + L" нет , запустить сканер?", L"Вопрос",
                     MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1) != IDOK)
    return;

  SearchState = TSearchState::Waiting;
  std::wstring first, last;
  if (ReadPipeLineFile(SettingsFilePath(L".inisearch"), first, last)) {
    Form7->Edit1.SetText(first);
    Form7->Edit2.SetText(last);
  }
  // The address as typed, not as resolved.
  const std::wstring prefix = AddressPrefix(FtpConfig.ServerAddress);
  Form7->StaticText2.SetText(prefix + Form7->Edit1.Text());
  Form7->StaticText4.SetText(prefix + Form7->Edit2.Text());
  SearchPrefix = prefix;
  Form7->Show();
  // The search window is not modal: the rest of the program goes on meanwhile.
  while (SearchState == TSearchState::Waiting) {
    Sleep(10);
    Application.ProcessMessages();
  }
  if (SearchState == TSearchState::Cancelled) return;

  // As the user left them; a text that is not a number ends the command here.
  const int32_t from = StrToInt(Form7->Edit1.Text());
  const int32_t to = StrToInt(Form7->Edit2.Text());
  for (int64_t n = from; n <= to; ++n) {
    const std::wstring candidate = prefix + std::to_wstring(n);
    Memo1.Lines().Add(L"Проверка связи с " + candidate);
    Application.ProcessMessages();
    if (!ProbeFtpAddress(candidate)) continue;
    if (ShowMessageBox(Handle(), L"Связь Есть с " + candidate + L", Сохранить адрес?", L"Вопрос",
                       MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1) == IDOK) {
      FtpConfig.ServerAddress = candidate.substr(0, 255);
      Edit4.SetText(candidate);
      SaveFtpSettings(FtpConfigPath);
      CloseFtpConnection(TCloseErrors::Ignore);
      return;
    }
    // Declined: this connection stays until the next attempt closes it.
  }
  ShowMessage(L"Не удалось найти сервер");
  CloseFtpConnection(TCloseErrors::Ignore);
}
