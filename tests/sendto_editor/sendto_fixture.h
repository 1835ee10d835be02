#pragma once
// Starts the Send-To editor's real windows, hidden, with the user's Send-To folder pointed at a
// folder of the test, scripted dialogs and a recorded instead of a real process end.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit3.h"
#include "application.h"
#include "mylnk.h"
#include "mysys.h"
#include "scripted_dialogs.h"
#include "shellfolder_values.h"
#include "tempdir.h"

// The shell writes "Shell Folders" from here when it looks the folder up.
inline const ShellFolderValue kSendToSource{
    HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", L"SendTo"};

class SendToTest : public testing::Test {
protected:
  SendToTest() {
    Application.SetTerminateHandler([this] { ++terminated; });
    savedSource = ShellFolderValues::Read(kSendToSource);
    sendTo = dir.Folder(L"SendTo");
    PointSendToAt(sendTo);
    EditedItemPath.clear();
  }
  ~SendToTest() override {
    form3.reset();
    form1.reset();
    Form1 = nullptr;
    Form3 = nullptr;
    if (savedSource.exists)
      ShellFolderValues::Set(kSendToSource, savedSource.type, savedSource.data);
    else
      ShellFolderValues::Delete(kSendToSource);
    Application.SetTerminateHandler(nullptr);
  }

  static void PointSendToAt(const std::wstring& folder) {
    ShellFolderValues::SetText(kSendTo, REG_SZ, folder);
    ShellFolderValues::SetText(kSendToSource, REG_SZ, folder);
  }

  // The windows in the order of the main block.
  void Start() {
    form1 = std::make_unique<TForm1>();
    form3 = std::make_unique<TForm3>();
    Form3 = form3.get();
  }

  // A Send-To entry: its shortcut file in the test's Send-To folder.
  std::wstring Entry(const std::wstring& name) const { return sendTo + L"\\" + name + L".lnk"; }
  std::wstring MakeEntry(const std::wstring& name, const std::wstring& target, const std::wstring& params = L"") {
    CreateShortcut(Entry(name), params, target);
    return Entry(name);
  }

  std::vector<std::wstring> Listed() const {
    std::vector<std::wstring> names;
    for (int i = 0; i < form1->ListBox1.Items().Count(); ++i) names.push_back(form1->ListBox1.Items()[i]);
    return names;
  }
  // Selects the entry as a click of the user does.
  void Select(const std::wstring& name) {
    std::vector<std::wstring> names = Listed();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != name) continue;
      form1->ListBox1.SetItemIndex(static_cast<int>(i));
      form1->ListBox1Click();
      return;
    }
    ADD_FAILURE() << "not listed";
  }
  // No entry selected, no details, no icon.
  void ExpectNoDetails() const {
    EXPECT_EQ(form1->ListBox1.ItemIndex(), -1);
    EXPECT_EQ(form1->StaticText3.Text(), L"");
    EXPECT_EQ(form1->StaticText4.Text(), L"");
    EXPECT_FALSE(form1->Image4.Visible());
  }

  static std::pair<std::wstring, std::wstring> Read(const std::wstring& link) {
    std::wstring target, args;
    ReadShortcut(link, target, args);
    return {target, args};
  }

  ShellFolderValues values;  // first: it holds the lock while the test runs
  ShellFolderValues::Saved savedSource;
  TempDir dir;
  ScriptedDialogs dialogs;
  std::wstring sendTo;
  int terminated = 0;
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm3> form3;
};
