// The copy run of "Старт копирования": checks, listing, connection, and one store per file
// with its log lines; deletion of each confirmed source when moving; the end-of-run options.
#include <windows.h>
#include <mmsystem.h>

#include <exception>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "dialogs.h"
#include "exceptions.h"
#include "files.h"
#include "filestamp.h"
#include "handle.h"
#include "mysys.h"
#include "mytime.h"
#include "syserror.h"

namespace {

// The file system's find-first of Path: true when it lists a file, with the listed size.
// A pattern with wildcards counts by its first match; a folder does not count.
bool FindListedFile(const std::wstring& path, int64_t& size) {
  WIN32_FIND_DATAW fd;
  TOwnedHandle find(FindFirstFileW(path.c_str(), &fd), FindClose);
  if (!find.IsOpen()) return false;
  if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  // Both halves: files of 2 GiB and more keep their real size.
  size = (static_cast<int64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
  return true;
}

bool FirstMatchIsFile(const std::wstring& path) {
  int64_t size = 0;
  return FindListedFile(path, size);
}

// True when every byte of the file as it was opened went out and the file is still as it was.
bool SentWhole(const std::wstring& path, const TStoreSource& sent) {
  TFileStamp now;
  return sent.Sent == sent.AtOpen.Size && StampOfFile(path, now) && now == sent.AtOpen;
}

}  // namespace

void TForm1::AddLogLine(const std::wstring& text) { Memo1.Lines().Add(NowStamp() + text); }

bool TForm1::ListSourceFiles(const std::wstring& listedFolder, bool wholeTree, TListFailure& failure) {
  const std::wstring name = Edit2.Text();
  if (wholeTree || exactSourceName_.empty() || name != exactSourceName_)
    return FindFiles(name, listedFolder, wholeTree, FileList, &failure);
  // That one file, listed as the search lists it, below the resolved folder; looked up by its
  // literal path, where no character of its name is a wildcard.
  const std::wstring path = EnsureTrailingBackslash(FullPathName(EnsureTrailingBackslash(listedFolder))) + name;
  int64_t size = 0;
  if (FindListedFile(LiteralPath(path), size)) FileList.Add(path);
  return true;
}

void TForm1::StopRun() {
  Timer1.SetEnabled(false);
  CopyIdle = true;
  Button2.SetEnabled(true);
}

void TForm1::Button2Click() {
  // The run lets window messages run, so a second click (a double click, the options window's
  // start) can come while it lists, connects or sends: refused, as the options window refuses it.
  if (runGoing_) {
    ShowMessage(L"Копирование уже идет");
    return;
  }
  runGoing_ = true;
  struct TRunEnd {
    TForm1& form;
    ~TRunEnd() {
      form.runGoing_ = false;
      form.runLogin_.reset();
      form.storing_.clear();
    }
  } runEnd{*this};

  // Checks, in this order; only the first may change anything.
  if (ComboBox1.Text().empty()) {
    ComboBox1.SetText(L"/");
  } else if (ComboBox1.Text()[0] != L'/') {
    ShowMessage(L"Папка назначения должна начинаться с \"/\"");
    return;
  }
  if (!IsExistingFolder(Edit1.Text())) {
    ShowMessage(L"Нет папки - " + Edit1.Text());
    return;
  }
  if (Edit2.Text() != L"*.*" && !FirstMatchIsFile(EnsureTrailingBackslash(Edit1.Text()) + Edit2.Text())) {
    ShowMessage(L"Нет  файла - " + EnsureTrailingBackslash(Edit1.Text()) + Edit2.Text() +
                L"Исходящий файл может быть или именем файла или \"*.*\"");
    return;
  }
  if (ComboBox1.Text().find(L'\\') != std::wstring::npos) {
    ShowMessage(L"В Папке назначения должны быть не \"\\\" а \"/\"");
    return;
  }

  CopyIdle = false;
  // Whatever stops the run from here on (a refused folder change, say) leaves the window
  // ready for the next run: the error is logged and shown by the default error box.
  std::wstring current;
  try {
    RunCopy(current);
  } catch (const std::exception& e) {
    StopRun();
    AddLogLine(L": ошибка копирования " + current + L" : " + ExceptionText(e));
    throw;
  }
}

void TForm1::RunCopy(std::wstring& current) {
  if (!Form2->CheckBox2.Checked()) {
    const int answer = ShowMessageBox(Handle(), L"Удалить исходные файлы после копирования (перенос файлов)?",
                                      L"вопрос", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    Form2->CheckBox2.SetChecked(answer == IDYES);
  }
  ReadFtpSettingsFromForm();
  runLogin_ = SettingsLogin();

  TotalBytes = 0;
  DoneBeforeBytes = 0;
  DoneBytes = 0;
  LastIconIndex = 0;
  FileList.Clear();
  // The source as the listing walks it, taken once, before the listing moves the current
  // folder: each remote name is the listed path relative to this folder, so neither the form
  // of Edit1's text (doubled "\", ".", "..", a trailing dot, a relative path) nor an edit of it
  // during the run can give two files one remote name.
  const std::wstring sourceText = Edit1.Text();
  const bool wholeTree = Edit2.Text() == L"*.*";
  const std::wstring listedFolder = RemoveTrailingBackslashes(sourceText);
  const std::wstring sourceFolder = FullPathName(listedFolder + L"\\");
  // A text ending with "\" (a drive root among them) leaves the folder's own name out.
  const std::wstring ownName = wholeTree && !sourceText.empty() && sourceText.back() != L'\\'
                                   ? ExtractFileName(RemoveTrailingBackslashes(sourceFolder))
                                   : std::wstring();
  TListFailure unlisted;
  if (!ListSourceFiles(listedFolder, wholeTree, unlisted)) {
    // Files would be left out without a word: nothing is sent.
    const std::wstring text = L"Не удалось прочитать папку " + unlisted.Folder + L" - " + SystemErrorText(unlisted.Error);
    AddLogLine(L": " + text);
    ShowMessage(text);
    StopRun();
    return;
  }
  for (const std::wstring& file : FileList.Strings()) {
    int64_t size = 0;
    if (FindListedFile(LiteralPath(file), size)) TotalBytes += size;
  }
  Label18.SetText(std::to_wstring(TotalBytes / 1024 / 1024) + L" Mb");
  ProgressBar2.SetMax(static_cast<int>(TotalBytes / 1024));
  ProgressBar2.SetPosition(0);

  if (!ConnectFtpHost(runLogin_->Address)) {
    ShowMessage(L"Нет связи");
    StopRun();
    return;
  }
  AddLogLine(L": +Установлена связь с сервером");
  current = ComboBox1.Text();
  ForceRemoteDirs(ComboBox1.Text());

  LoadTrayIcon(L"ICON0");
  IconStep = static_cast<double>(TotalBytes) / 6;
  if (Form2->CheckBox5.Checked()) HideIntoTray();
  Button2.SetEnabled(false);
  StartTime = TimeOfDay();
  Timer1.SetEnabled(true);

  // This file and every one after it stay as they are; the connection stays open.
  const auto failFile = [this](const std::wstring& local) {
    ShowMessage(L"Ошибка копирования " + local);
    AddLogLine(L": ошибка копирования " + local);
    StopRun();
  };
  // By index: the list is read afresh each time, and the destination too, so a new one applies
  // to the files after it; the source side was taken once, with the listing.
  for (int i = 0; i < FileList.Count(); ++i) {
    const std::wstring local = FileList[i];
    current = local;
    // What is read and deleted is the listed file itself: by its plain path, a file named like a
    // device (nul.txt, aux.c, which a share can hold) would be read from the device, sent empty
    // or never ending.
    const std::wstring literal = LiteralPath(local);
    int64_t size = 0;
    if (FindListedFile(literal, size)) CurrentFileSize = size;

    std::wstring relative;
    if (!PathBelowFolder(sourceFolder, local, relative)) {
      // Outside the source folder it has no remote name of its own: neither stored nor
      // deleted, and the run stops as after a failed store.
      failFile(local);
      return;
    }
    std::wstring destination = ComboBox1.Text();
    if (!destination.empty() && destination != L"/") destination = ExcludeTrailingSlash(destination);
    relative = ownName + L"/" + relative;
    for (wchar_t& c : relative)
      if (c == L'\\') c = L'/';

    Application.ProcessMessages();
    AddLogLine(L": Начал копироваться файл : " + local);
    Application.ProcessMessages();

    const std::wstring remote = MakeRootedPath(destination + L"/" + relative);
    if (!IdFTP1.Connected()) ConnectFtpHost(runLogin_->Address);
    TStoreSource sent;
    storing_ = local;
    const bool stored = UploadFile(literal, remote, &sent);
    storing_.clear();
    if (!stored) {
      failFile(local);
      return;
    }
    AddLogLine(L": Скопирован файл " + local);
    // Only after the server's final reply confirmed the store, and only a file that is still
    // what was sent: one that another program wrote to meanwhile has more, or other, bytes
    // than the server got.
    if (Form2->CheckBox2.Checked()) {
      if (SentWhole(literal, sent))
        ForceDeleteFile(local);
      else
        AddLogLine(L": Файл изменился во время копирования и не удален : " + local);
    }
  }
  current.clear();

  CloseFtpConnection(TCloseErrors::Pass);
  StopRun();
  if (SoundCardPresent()) PlaySoundW(L"MYWAVE1", GetModuleHandleW(nullptr), SND_RESOURCE | SND_SYNC);
  MessageBeep(0);
  if (Form2->CheckBox3.Checked()) ShowMessage(L"Копирование завершено");
  if (Form2->CheckBox1.Checked()) RunProgram(ProgramDir + L"Files\\Glimmock.exe", L"", L"", 0);
  if (Form2->CheckBox4.Checked()) Application.Terminate();
}
