// The settings files and the password cipher.
#include "Unit1Settings.h"

#include <windows.h>

#include "Unit1.h"
#include "codepage.h"
#include "dialogs.h"
#include "exceptions.h"
#include "files.h"
#include "mystr.h"
#include "mysys.h"
#include "syserror.h"

namespace {
constexpr size_t kTextField = 256;  // length byte + 255 bytes
constexpr size_t kMaxText = 255;

void PutText(std::string& record, size_t offset, const std::string& bytes) {
  size_t n = std::min(bytes.size(), kMaxText);
  record[offset] = static_cast<char>(n);
  record.replace(offset + 1, n, bytes, 0, n);
}

std::string GetText(const std::string& record, size_t offset) {
  return record.substr(offset + 1, static_cast<unsigned char>(record[offset]));
}

// A short or damaged file leaves zero bytes inside a text's length: no folder, address or
// login holds one, and the text goes no further than the first.
std::string GetPlainText(const std::string& record, size_t offset) {
  std::string text = GetText(record, offset);
  return text.substr(0, text.find('\0'));
}
}  // namespace

std::string FtpConfigToBytes(const TFtpConfigRecord& r) {
  std::string bytes(FtpConfigRecordSize, '\0');
  PutText(bytes, 0 * kTextField, WideToCp1251(r.RemoteFolder));
  PutText(bytes, 1 * kTextField, WideToCp1251(r.ServerAddress));
  PutText(bytes, 2 * kTextField, WideToCp1251(r.LoginName));
  PutText(bytes, 3 * kTextField, r.PasswordEnc);
  bytes[4 * kTextField] = r.PassiveMode ? 1 : 0;
  return bytes;
}

TFtpConfigRecord FtpConfigFromBytes(const std::string& bytes) {
  // The defaults: empty texts (zero bytes) and passive mode on.
  std::string record(FtpConfigRecordSize, '\0');
  record[4 * kTextField] = 1;
  record.replace(0, std::min(bytes.size(), FtpConfigRecordSize), bytes, 0, FtpConfigRecordSize);
  TFtpConfigRecord r;
  r.RemoteFolder = Cp1251ToWide(GetPlainText(record, 0 * kTextField));
  r.ServerAddress = Cp1251ToWide(GetPlainText(record, 1 * kTextField));
  r.LoginName = Cp1251ToWide(GetPlainText(record, 2 * kTextField));
  r.PasswordEnc = GetText(record, 3 * kTextField);
  r.PassiveMode = record[4 * kTextField] != 0;
  return r;
}

std::string CopyOptionsToBytes(const TCopyOptionsRecord& r) {
  const bool flags[CopyOptionsRecordSize] = {r.PowerOffAfterCopy, r.DeleteSources, r.ReportWhenDone,
                                             r.ExitAfterCopy, r.TrayOnStart};
  std::string bytes;
  for (bool f : flags) bytes += f ? '\1' : '\0';
  return bytes;
}

TCopyOptionsRecord CopyOptionsFromBytes(const std::string& bytes) {
  std::string b = bytes.substr(0, CopyOptionsRecordSize);
  b.resize(CopyOptionsRecordSize, '\0');
  return {b[0] != 0, b[1] != 0, b[2] != 0, b[3] != 0, b[4] != 0};
}

namespace {
// Both directions feed the enciphered byte back into the running state, so one routine
// serves both; only the low 16 bits of the state matter.
std::string Cipher(const std::string& text, uint16_t state, uint16_t multiplier, uint16_t increment,
                   bool encrypting) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto in = static_cast<uint8_t>(ch);
    auto result = static_cast<uint8_t>(in ^ (state >> 8));
    out += static_cast<char>(result);
    uint8_t enciphered = encrypting ? result : in;
    state = static_cast<uint16_t>((static_cast<uint32_t>(state + enciphered) * multiplier + increment) & 0xFFFF);
  }
  return out;
}
}  // namespace

std::string EncryptString(const std::string& text, uint16_t startValue, uint16_t multiplier, uint16_t increment) {
  return Cipher(text, startValue, multiplier, increment, true);
}

std::string DecryptString(const std::string& text, uint16_t startValue, uint16_t multiplier, uint16_t increment) {
  return Cipher(text, startValue, multiplier, increment, false);
}

std::wstring SettingsFilePath(const std::wstring& suffix) {
  return ProgramDir + ExtractBaseName(ProgramFileName) + suffix;
}

bool ReadFtpConfigFile(const std::wstring& path, TFtpConfigRecord& record) {
  record = TFtpConfigRecord{};
  if (!IsExistingFile(path)) return false;
  std::string bytes;
  // Opened for reading and writing, as the copier opens its binary files: a read-only
  // file counts as missing. Read errors are ignored: the record holds what came.
  if (ReadFileStart(path, FtpConfigRecordSize, FileAccess::ReadWrite, bytes) == ReadOutcome::NotOpened)
    return false;
  record = FtpConfigFromBytes(bytes);
  return true;
}

TCopyOptionsRecord ReadCopyOptionsFile(const std::wstring& path) {
  std::string bytes;
  if (!IsExistingFile(path) ||
      ReadFileStart(path, CopyOptionsRecordSize, FileAccess::ReadWrite, bytes) == ReadOutcome::NotOpened)
    return {};
  return CopyOptionsFromBytes(bytes);
}

unsigned long WriteCopyOptionsFile(const std::wstring& path, const TCopyOptionsRecord& record) {
  return WriteFileWhole(path, CopyOptionsToBytes(record));
}

bool ReadPipeLineFile(const std::wstring& path, std::wstring& field1, std::wstring& field2) {
  if (!IsExistingFile(path)) return false;
  std::string bytes;
  switch (ReadFileStart(path, SIZE_MAX, FileAccess::Read, bytes)) {
    case ReadOutcome::NotOpened:
      return false;
    case ReadOutcome::ReadFailed:
      throw EInOutError(L"I/O error reading \"" + path + L"\". " + SystemErrorText(GetLastError()));
    case ReadOutcome::Read:
      break;
  }
  std::wstring line = Cp1251ToWide(bytes.substr(0, bytes.find_first_of("\r\n")));
  field1 = GetPipeField(1, line);
  field2 = GetPipeField(2, line);
  return true;
}

unsigned long WritePipeLineFile(const std::wstring& path, const std::wstring& first, const std::wstring& second) {
  return WriteFileWhole(path, WideToCp1251(first + L"|" + second + L"\r\n"));
}

std::wstring NotSavedMessage(const std::wstring& path, unsigned long error) {
  return L"Не удалось сохранить файл - " + path + L"\n" + SystemErrorText(error);
}

std::wstring ApplyPasswordRule(const std::wstring& field, const std::wstring& heldPassword) {
  if (field.empty()) return {};
  if (field.find_first_not_of(L'*') == std::wstring::npos) return heldPassword;
  return field;
}

// --- The main window's FTP settings -------------------------------------------------------

namespace {
// The first character of Text that code page 1251 has no byte of its own for (a surrogate
// pair counts as one), or the empty text.
std::wstring FirstUnstorableChar(const std::wstring& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t n = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]) ? 2 : 1;
    std::wstring ch = text.substr(i, n);
    if (!TryWideToCp1251(ch, bytes)) return ch;
    i += n - 1;
  }
  return {};
}

// True when the settings file can hold Text exactly. Otherwise the user is told which field
// cannot be stored (a secret one without its text) and the caller saves nothing: "é" stored
// as "e" would come back as another folder, server or login.
bool StorableOrReported(const std::wstring& field, const std::wstring& text, bool secret = false) {
  std::wstring ch = FirstUnstorableChar(text);
  if (ch.empty()) return true;
  std::wstring shown = secret ? L"" : L" (\"" + text + L"\")";
  std::wstring sign = secret ? L"знак" : L"знак \"" + ch + L"\"";
  ShowMessage(L"Не могу сохранить: в поле \"" + field + L"\"" + shown + L" есть " + sign +
              L", которого нет в кодировке Windows-1251. Ничего не сохранено.");
  return false;
}
}  // namespace

void TForm1::ReadFtpSettingsFromForm() {
  FtpPassword = ApplyPasswordRule(Edit6.Text(), FtpPassword);
  FtpConfig.PasswordEnc.clear();
  if (!FtpPassword.empty()) {
    const TCipherKey& k = PasswordCipherKey;
    FtpConfig.PasswordEnc =
        EncryptString(WideToCp1251(FtpPassword), k.StartValue, k.Multiplier, k.Increment).substr(0, 255);
  }
  FtpConfig.RemoteFolder = ComboBox1.Text().substr(0, 255);
  FtpConfig.ServerAddress = Edit4.Text().substr(0, 255);
  FtpConfig.LoginName = Edit5.Text().substr(0, 255);
  FtpConfig.PassiveMode = CheckBox2.Checked();
}

bool TForm1::SaveFtpSettings(const std::wstring& path) {
  // The texts as they will be stored: ".MyIni" keeps 255 characters, ".path" the whole line.
  if (!StorableOrReported(L"Папка назначения", ComboBox1.Text()) ||
      !StorableOrReported(L"IP Адрес FTP сервера", Edit4.Text().substr(0, 255)) ||
      !StorableOrReported(L"login", Edit5.Text().substr(0, 255)))
    return false;
  if (!Edit6.Text().empty()) {
    int answer = ShowMessageBox(Handle(), L"Сохранить пароль?", L"Хранить пароль не безопасно",
                                MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer == IDNO) {
      Edit6.SetText(L"");
    } else if (answer != IDYES) {
      return true;  // Cancel, or the box closed: nothing is written
    } else if (!StorableOrReported(L"Пароль", ApplyPasswordRule(Edit6.Text(), FtpPassword), true)) {
      return false;
    }
  }

  // Filled from the window only once the file is saved, so a failed save keeps memory as it was.
  TFtpConfigRecord record = FtpConfig;
  std::wstring password = FtpPassword;
  ReadFtpSettingsFromForm();
  bool saved = true;
  if (unsigned long error = WriteFileWhole(path, FtpConfigToBytes(FtpConfig))) {
    FtpConfig = record;
    FtpPassword = password;
    // Rights are what the administrator's start gives; they do not mend a full disk.
    std::wstring hint = error == ERROR_ACCESS_DENIED
                            ? L"Не могу сохранить конфигурацию,выберите в моей программе пункт "
                              L"\"Система\\Запускать   эту программу от  имени администратора\"\n"
                            : L"";
    ShowMessage(hint + NotSavedMessage(path, error));
    saved = false;
  }

  // Reloaded first, so lines another copy of the program or the editor wrote meanwhile survive.
  std::wstring pathFile = SettingsFilePath(L".path");
  PathList.Clear();
  if (IsExistingFile(pathFile)) PathList.LoadFromFile(pathFile);
  std::wstring destination = ComboBox1.Text();
  if (PathList.IndexOf(destination) < 0) {
    PathList.Add(destination);
    // A file that cannot be written raises here; the window lists only what ".path" holds.
    PathList.SaveToFile(pathFile);
    ComboBox1.Items().Add(destination);
  }
  return saved;
}

void TForm1::Button3Click() {
  if (SaveFtpSettings(FtpConfigPath)) ShowMessage(L"Сохранено");
}

void TForm1::Button5Click() {
  if (!StorableOrReported(L"Исходящая папка", Edit1.Text()) || !StorableOrReported(L"Исходящий файл", Edit2.Text()))
    return;
  const std::wstring path = SettingsFilePath(L".iniinp");
  if (unsigned long error = WritePipeLineFile(path, Edit1.Text(), Edit2.Text()))
    ShowMessage(L"Ошибка 6\n" + NotSavedMessage(path, error));
}
