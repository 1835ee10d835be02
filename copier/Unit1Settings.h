#pragma once
// The copier's settings files beside its program file, their two binary records, and the
// cipher that keeps the FTP password out of ".MyIni" in plain form.
#include <cstdint>
#include <string>

// The one record of ".MyIni". Texts are held as the window shows them; in the file each is a
// length byte and 255 bytes of code page 1251.
struct TFtpConfigRecord {
  std::wstring RemoteFolder;
  std::wstring ServerAddress;
  std::wstring LoginName;
  std::string PasswordEnc;  // enciphered bytes, any value including zero; at most 255
  bool PassiveMode = true;
};
constexpr size_t FtpConfigRecordSize = 1025;

// The one record of ".option": one Boolean byte per option.
struct TCopyOptionsRecord {
  bool PowerOffAfterCopy = false;
  bool DeleteSources = false;
  bool ReportWhenDone = false;
  bool ExitAfterCopy = false;
  bool TrayOnStart = false;
};
constexpr size_t CopyOptionsRecordSize = 5;

std::string FtpConfigToBytes(const TFtpConfigRecord& record);
// A shorter text fills the record from its start as far as it goes; the rest keeps the defaults.
TFtpConfigRecord FtpConfigFromBytes(const std::string& bytes);
std::string CopyOptionsToBytes(const TCopyOptionsRecord& record);
TCopyOptionsRecord CopyOptionsFromBytes(const std::string& bytes);

// The password cipher. Every build that must read another build's ".MyIni" uses these same
// three values.
struct TCipherKey {
  uint16_t StartValue;
  uint16_t Multiplier;
  uint16_t Increment;
};
constexpr TCipherKey PasswordCipherKey{40503, 28411, 13849};

std::string EncryptString(const std::string& text, uint16_t startValue, uint16_t multiplier, uint16_t increment);
std::string DecryptString(const std::string& text, uint16_t startValue, uint16_t multiplier, uint16_t increment);

// ProgramDir + the program file's base name + Suffix (".MyIni", ".path"...).
std::wstring SettingsFilePath(const std::wstring& suffix);

// ".MyIni": false when the file is missing or does not open for reading and writing; Record
// then holds the defaults.
bool ReadFtpConfigFile(const std::wstring& path, TFtpConfigRecord& record);
// ".option": all false unless the file opens for reading and writing.
TCopyOptionsRecord ReadCopyOptionsFile(const std::wstring& path);
// Writes ".option" whole (WriteFileWhole): 0, or the system's error code with the file as it was.
unsigned long WriteCopyOptionsFile(const std::wstring& path, const TCopyOptionsRecord& record);
// ".iniInp" and ".inisearch": the two "|" fields of the first line. False, fields untouched,
// when the file is missing or does not open; a failed read raises EInOutError.
bool ReadPipeLineFile(const std::wstring& path, std::wstring& field1, std::wstring& field2);
// Writes First + "|" + Second and CR LF as the file's one line, whole: 0, or the system's error
// code with the file as it was.
unsigned long WritePipeLineFile(const std::wstring& path, const std::wstring& first, const std::wstring& second);
// What the user is told when a settings file could not be saved: the file and the system's reason.
std::wstring NotSavedMessage(const std::wstring& path, unsigned long error);

// The password field's rule: an empty field empties the password, a field of "*" only keeps
// the held one (it shows its mask), anything else is the new password.
std::wstring ApplyPasswordRule(const std::wstring& field, const std::wstring& heldPassword);
