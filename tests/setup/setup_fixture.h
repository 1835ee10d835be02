#pragma once
// Setup's three pages, real and hidden, for a distribution laid out in a temporary folder:
// setup.exe (never run; only its path counts) beside "Files" with a stand-in copier, the
// recorder as the elevation tool and the Send-To editor, and a read-me. Dialogs are scripted,
// the process end is recorded, and the installation record and the layer values that setup
// writes are removed afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "codepage.h"
#include "layers_values.h"
#include "mysys.h"
#include "scripted_dialogs.h"
#include "tempdir.h"
#include "uidriver.h"

// What the recorder wrote for the one program a step started.
struct StartRecord {
  std::wstring folder;
  std::vector<std::wstring> args;
};

inline void DeleteInstallRecord() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Tarquen"); }

inline void WriteInstallRecord(const wchar_t* path, const wchar_t* name) {
  HKEY h;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
  RegSetValueExW(h, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), (lstrlenW(path) + 1) * sizeof(wchar_t));
  if (name)
    RegSetValueExW(h, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), (lstrlenW(name) + 1) * sizeof(wchar_t));
  RegCloseKey(h);
}

// A value of the installation record; Exists false when it is not there.
inline std::wstring RecordValue(const wchar_t* name, bool* exists = nullptr) {
  wchar_t data[1024] = L"";
  DWORD size = sizeof data;
  bool found = RegGetValueW(HKEY_LOCAL_MACHINE, InstallKey, name, RRF_RT_REG_SZ, nullptr, data, &size) == ERROR_SUCCESS;
  if (exists) *exists = found;
  return found ? data : L"";
}

class SetupTest : public testing::Test {
protected:
  SetupTest() {
    Application.SetTerminateHandler([this] { ++terminated; });
    DeleteInstallRecord();
    dist = dir.Folder(L"dist");
    files = dist + L"\\Files\\";
    dir.File(L"dist\\Files\\Vorlant.exe", "the copier");
    dir.File(L"dist\\Files\\sub\\a.txt", "a");
    // "Сервер FTP" and a second line, in code page 1251.
    dir.File(L"dist\\Files\\Nuvalox_Read_me.txt", "\xd1\xe5\xf0\xe2\xe5\xf0 FTP\r\nline 2\r\n");
    PlaceRecorder(files + L"WENDRIX.exe");
    PlaceRecorder(files + L"Quillarn.exe");
    recordFile = dir.Path() + L"\\record.txt";
    SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", recordFile.c_str());
    MarkSetup();
  }
  ~SetupTest() override {
    form3.reset();
    form2.reset();
    form1.reset();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    SetEnvironmentVariableW(L"TARQUEN_RECORDER_OUT", nullptr);
    DeleteInstallRecord();
    DeleteLayerValuesUnder(dir.Path());
    Application.SetTerminateHandler(nullptr);
  }

  std::wstring SetupPath() const { return dist + L"\\setup.exe"; }
  // Setup's own layer value, so that its start asks nothing.
  void MarkSetup() const {
    HKEY h;
    RegCreateKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    std::string data = RunAsAdminBytes();
    RegSetValueExW(h, (dist + L"\\setup").c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                   static_cast<DWORD>(data.size()));
    RegCloseKey(h);
  }
  void UnmarkSetup() const { DeleteLayerValuesUnder(dist + L"\\setup"); }
  static void PlaceRecorder(const std::wstring& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(WinePathOfBuildFile(RECORDER_EXE), path,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The pages as the main block creates them.
  void Start() {
    form1 = std::make_unique<TForm1>(SetupPath());
    Form1 = form1.get();
    form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    form3 = std::make_unique<TForm3>();
    Form3 = form3.get();
  }
  // Page 1 as the message loop shows it, with the install folder and name typed in.
  void ShowPage1(const std::wstring& folder, const std::wstring& name) {
    form1->Show();
    form1->Edit1.SetText(folder);
    form1->Edit2.SetText(name);
  }

  // Waits for the recorder's record of the one program started.
  bool WaitForStart(StartRecord& record) const {
    const std::vector<std::wstring> lines = WaitForRecordLines(recordFile, 15000);
    if (lines.empty()) return false;
    record.folder = lines[0];
    record.args.assign(lines.begin() + 2, lines.end());
    DeleteFileW(recordFile.c_str());
    return true;
  }

  // True when no program was started: the shell starts one after the click has returned, so
  // the record it would write is awaited as long as a start takes here.
  bool NothingStarted() const { return WaitForRecordLines(recordFile, 5000).empty(); }

  // Deletes a program that a test has just started: the file stays in use until the started
  // process is gone, which can be a moment after it wrote its record. True once it is gone.
  static bool DeleteStartedProgram(const std::wstring& path) {
    for (int i = 0; i < 200 && !DeleteFileW(path.c_str()) && FileExists(path); ++i) Sleep(50);
    return !FileExists(path);
  }

  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const DialogRequest& r : dialogs.asked)
      if (r.kind == DialogRequest::Message) texts.push_back(r.text);
    return texts;
  }

  TempDir dir;
  ScriptedDialogs dialogs;
  std::wstring dist, files, recordFile;
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
  int terminated = 0;
};

inline const std::wstring kSendToHint =
    L"Теперь вы можете в проводнике встать на папку или файл,нажать правую кнопку мыши и выбрать пункт "
    L"\"Отпрвить\" и там выбрать пункт \"";
inline const std::wstring kDesktopHint = L"Теперь вы можете Запускать программу с рабочего стола (Отправить ";
