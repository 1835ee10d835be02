#pragma once
// Starts the real main window, hidden, for a copier placed in a temporary folder, with
// scripted dialogs and a recorded instead of a real process end.
#include <gtest/gtest.h>

#include <memory>

#include "Unit1.h"
#include "application.h"
#include "scripted_dialogs.h"
#include "tempdir.h"

class CopierTest : public testing::Test {
protected:
  CopierTest() {
    Application.SetTerminateHandler([this] { ++terminated; });
    CopyIdle = true;
  }
  ~CopierTest() override { Application.SetTerminateHandler(nullptr); }

  std::wstring Setting(const std::wstring& suffix, const std::wstring& program = L"Vorlant") const {
    return dir.Path() + L"\\" + program + suffix;
  }
  std::unique_ptr<TForm1> Start(std::vector<std::wstring> arguments = {}, const std::wstring& program = L"Vorlant") {
    return std::make_unique<TForm1>(TStartInfo{dir.Path() + L"\\" + program + L".exe", std::move(arguments)});
  }

  TempDir dir;
  ScriptedDialogs dialogs;
  int terminated = 0;
};
