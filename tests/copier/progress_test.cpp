// The copy run's progress display: the tick's arithmetic, the work events on the two bars,
// the tray pictures, and hiding into the tray and back.
#include <windows.h>

#include "Unit1.h"
#include "application.h"
#include "copier_fixture.h"
#include "exceptions.h"

namespace {
// Times are counted in days, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400;
// The 64-bit type carries into products: 6 * 1024 * kMiB is 6442450944, which a 32-bit int could
// not hold.
constexpr int64_t kMiB = 1024 * 1024;

// The user's long time format of a time of day, as the system writes it.
std::wstring LongTime(WORD h, WORD m, WORD s) {
  SYSTEMTIME t{};
  t.wYear = 2000;
  t.wMonth = 1;
  t.wDay = 1;
  t.wHour = h;
  t.wMinute = m;
  t.wSecond = s;
  wchar_t text[64] = L"";
  // No flags and no format string give the user's own long time format, so the expected label text
  // fits whatever locale the test runs under.
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, nullptr, text, 64);
  return text;
}

void PumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  // The signed difference stays right when the tick count wraps to 0: with end = 5 and now =
  // 0xFFFFFFF0 it is 21, and the loop goes on, where a plain now < end would stop it at once.
  while (static_cast<int>(end - GetTickCount()) > 0) {
    Application.ProcessMessages();
    Sleep(10);
  }
}

TEST(ProgressTick, Arithmetic) {
  struct Case {
    const char* name;
    // In order: elapsed time in days, bytes done, bytes in total, bytes per picture step, and the
    // last picture index. In the first case 5120 kB in 10 s give 512 kB/s, the remaining 5120 kB
    // need 10 s, and 5 MiB over a step of 10/6 MiB give picture 3.
    TTickInput in;
    int elapsedShown;  // seconds the elapsed label shows
    // The seconds used as divisor, at least 1. They differ from the label in the 0.4 s case, which
    // shows 0 but divides by 1. A negative elapsed time means midnight has passed and gains a day:
    // 10 - 86390 + 86400 = 20.
    int64_t secs, speed;
    const wchar_t* speedText;
    // Remaining whole kB divided by the speed, with fractions dropped. A speed of 0 counts as 1:
    // (1000000 - 5000) / 1024 gives 971 s. For the grown file -929 / 292 gives -3.
    int64_t remainingSecs;
    const wchar_t* remainingText;
    int iconIndex;
    // True only when the index differs from the last one and is at most 6, the last picture there
    // is. A larger index is still returned, so 9 is remembered although no picture is loaded.
    bool loadIcon;
  } cases[] = {
      {"worked example: 5 MiB of 10 MiB after 10 s", {10 * kSecond, 5 * kMiB, 10 * kMiB, 10 * kMiB / 6.0, 0},
       10, 10, 512, L"512 kB/Sec", 10, L"0:00:10", 3, true},
      {"all files empty: no step, picture stays", {5 * kSecond, 0, 0, 0, 0}, 5, 5, 0, L"0 kB/Sec", 0, L"0:00:00", 0,
       false},
      {"no step keeps a later picture too", {5 * kSecond, 0, 0, 0, 4}, 5, 5, 0, L"0 kB/Sec", 0, L"0:00:00", 4, false},
      {"under 1 kB/s: remaining counts 1 kB a second", {10 * kSecond, 5000, 1000000, 1000000 / 6.0, 0}, 10, 10, 0,
       L"0 kB/Sec", 971, L"0:16:11", 0, false},
      {"file grew: negative remaining, index above 6", {10 * kSecond, 3000000, 2048000, 2048000 / 6.0, 6}, 10, 10,
       292, L"292 kB/Sec", -3, L"-0:00:03", 9, false},
      {"index above 6 is remembered", {10 * kSecond, 3000000, 2048000, 2048000 / 6.0, 9}, 10, 10, 292,
       L"292 kB/Sec", -3, L"-0:00:03", 9, false},
      {"half to even: 0.5 gives 0", {10 * kSecond, 500, 6000, 1000, 5}, 10, 10, 0, L"0 kB/Sec", 5, L"0:00:05", 0,
       true},
      {"half to even: 1.5 gives 2", {10 * kSecond, 1500, 6000, 1000, 5}, 10, 10, 0, L"0 kB/Sec", 4, L"0:00:04", 2,
       true},
      {"half to even: 2.5 gives 2", {10 * kSecond, 2500, 6000, 1000, 2}, 10, 10, 0, L"0 kB/Sec", 3, L"0:00:03", 2,
       false},
      {"tick under one second divides by 1 s", {0.4 * kSecond, 10240, 20480, 20480 / 6.0, 0}, 0, 1, 10,
       L"10 kB/Sec", 1, L"0:00:01", 3, true},
      {"elapsed rounded to the millisecond first", {9.9996 * kSecond, 10240, 10240, 10240 / 6.0, 6}, 10, 10, 1,
       L"1 kB/Sec", 0, L"0:00:00", 6, false},
      {"past midnight: 23:59:50 to 00:00:10", {10 * kSecond - 86390 * kSecond, 20 * 100 * 1024, 40 * 100 * 1024,
                                               40 * 100 * 1024 / 6.0, 0},
       20, 20, 100, L"100 kB/Sec", 20, L"0:00:20", 3, true},
      {"files over 2 GiB", {100 * kSecond, 3 * 1024 * kMiB, 6 * 1024 * kMiB, 6 * 1024 * kMiB / 6.0, 2}, 100, 100,
       31457, L"31457 kB/Sec", 100, L"0:01:40", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTickDisplay d = ComputeTick(c.in);
    EXPECT_EQ(d.ElapsedText, LongTime(0, static_cast<WORD>(c.elapsedShown / 60), static_cast<WORD>(c.elapsedShown % 60)));
    EXPECT_EQ(d.Secs, c.secs);
    EXPECT_EQ(d.Speed, c.speed);
    EXPECT_EQ(d.SpeedText, c.speedText);
    EXPECT_EQ(d.RemainingSecs, c.remainingSecs);
    EXPECT_EQ(d.RemainingText, c.remainingText);
    EXPECT_EQ(d.IconIndex, c.iconIndex);
    EXPECT_EQ(d.LoadIcon, c.loadIcon);
  }
}

class ProgressTest : public CopierTest {
protected:
  void SetUp() override {
    form = Start();
    // These are globals that outlive the window, so each test sets them back to start from an idle
    // state.
    TotalBytes = CurrentFileSize = DoneBeforeBytes = DoneBytes = 0;
    StartTime = IconStep = 0;
    LastIconIndex = 0;
  }
  std::unique_ptr<TForm1> form;
};

TEST_F(ProgressTest, TimerTickWritesTheLabelsAndThePicture) {
  TotalBytes = 10 * kMiB;
  DoneBytes = 5 * kMiB;
  IconStep = TotalBytes / 6.0;
  form->LoadTrayIcon(L"ICON0");
  HICON first = form->JvTrayIcon1.Icon();
  StartTime = TimeOfDay() - 10 * kSecond;
  // The first tick goes through the event, which also checks that the timer is connected; the
  // second calls the method itself.
  form->Timer1.OnTimer();
  EXPECT_EQ(form->Label9.Text(), LongTime(0, 0, 10));
  EXPECT_EQ(form->Label7.Text(), L"512 kB/Sec");
  EXPECT_EQ(form->Label11.Text(), L"0:00:10");
  // 5 MiB over a step of 10/6 MiB is 3. This remembered value is what keeps the next tick from
  // loading the picture again.
  EXPECT_EQ(LastIconIndex, 3);
  EXPECT_NE(form->JvTrayIcon1.Icon(), first);

  // The same index again: no new picture.
  HICON third = form->JvTrayIcon1.Icon();
  form->Timer1Timer();
  EXPECT_EQ(form->JvTrayIcon1.Icon(), third);
}

TEST_F(ProgressTest, WorkEventsMoveTheBarsAndCountBytes) {
  // The worked example: one file of 10 MiB, half of it sent.
  TotalBytes = 10 * kMiB;
  // The bars count in kB, so 10 MiB gives a range of 10240.
  form->ProgressBar2.SetMax(static_cast<int>(TotalBytes / 1024));
  CurrentFileSize = 10 * kMiB;
  form->IdFTP1.OnWorkBegin(TWorkMode::wmWrite, 10 * kMiB);
  EXPECT_EQ(form->ProgressBar1.Max(), 10240);
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  form->IdFTP1.OnWork(TWorkMode::wmWrite, 5 * kMiB);
  EXPECT_EQ(form->ProgressBar1.Position(), 5160);  // 40 units of 1 kB ahead
  EXPECT_EQ(form->ProgressBar2.Position(), 5120);  // 40 bytes ahead
  EXPECT_EQ(DoneBytes, 5 * kMiB);

  // Reading moves nothing.
  form->IdFTP1.OnWorkBegin(TWorkMode::wmRead, 100);
  form->IdFTP1.OnWork(TWorkMode::wmRead, 7 * kMiB);
  EXPECT_EQ(form->ProgressBar1.Max(), 10240);
  EXPECT_EQ(form->ProgressBar1.Position(), 5160);
  EXPECT_EQ(DoneBytes, 5 * kMiB);

  // The last 40 kB show a full file bar.
  form->IdFTP1.OnWork(TWorkMode::wmWrite, 10 * kMiB - 30 * 1024);
  EXPECT_EQ(form->ProgressBar1.Position(), 10240);

  // The file counts with its listed size, also when the transfer fell short.
  form->IdFTP1.OnWorkEnd(TWorkMode::wmWrite);
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  // What is added is CurrentFileSize, not the 10 MiB less 30 kB last reported.
  EXPECT_EQ(DoneBeforeBytes, 10 * kMiB);

  // A file that grew after the listing: the total bar stays full.
  CurrentFileSize = 500;
  form->IdFTP1.OnWorkBegin(TWorkMode::wmWrite, 500);
  EXPECT_EQ(form->ProgressBar1.Max(), 0);  // under 1 kB: a range of 0 to 0
  form->IdFTP1.OnWork(TWorkMode::wmWrite, 5000);
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  // Bytes of finished files plus those of the current one. The 5000 bytes exceed the listed 500,
  // and the end of the file puts the listed 500 in their place.
  EXPECT_EQ(DoneBytes, 10 * kMiB + 5000);
  EXPECT_EQ(form->ProgressBar2.Position(), 10240);
  form->IdFTP1.OnWorkEnd(TWorkMode::wmWrite);
  EXPECT_EQ(DoneBeforeBytes, 10 * kMiB + 500);
}

TEST_F(ProgressTest, WorkEventsOfFilesOver2GiB) {
  // 5 GiB does not fit a 32-bit int, but the same size in kB, 5242880, does. The division
  // therefore has to come before the cast to int.
  const int64_t big = 5 * 1024 * kMiB;
  TotalBytes = big;
  form->ProgressBar2.SetMax(static_cast<int>(TotalBytes / 1024));
  CurrentFileSize = big;
  form->IdFTP1.OnWorkBegin(TWorkMode::wmWrite, big);
  EXPECT_EQ(form->ProgressBar1.Max(), 5 * 1024 * 1024);
  form->IdFTP1.OnWork(TWorkMode::wmWrite, 3 * 1024 * kMiB);
  EXPECT_EQ(DoneBytes, 3 * 1024 * kMiB);
  EXPECT_EQ(form->ProgressBar1.Position(), 3 * 1024 * 1024 + 40);
  EXPECT_EQ(form->ProgressBar2.Position(), 3 * 1024 * 1024);
  form->IdFTP1.OnWorkEnd(TWorkMode::wmWrite);
  EXPECT_EQ(DoneBeforeBytes, big);
}

TEST_F(ProgressTest, LoadsEachOfTheSevenTrayPictures) {
  EXPECT_EQ(form->JvTrayIcon1.Icon(), nullptr);  // the program's own icon until a run
  for (int n = 0; n <= 6; ++n) {
    SCOPED_TRACE(n);
    HICON before = form->JvTrayIcon1.Icon();
    form->LoadTrayIcon(L"ICON" + std::to_wstring(n));
    HICON icon = form->JvTrayIcon1.Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, before);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // GetIconInfo hands out bitmaps that belong to the caller, hence the two deletions below.
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  // There is no eighth picture, so loading it throws. This is why the tick must not ask for an
  // index above 6.
  EXPECT_THROW(form->LoadTrayIcon(L"ICON7"), Exception);
}

TEST_F(ProgressTest, HidesIntoTheTrayAndAClickBringsTheWindowBack) {
  form->Show();
  ASSERT_TRUE(form->Visible());
  form->Button4.Click();
  if (!form->JvTrayIcon1.Active()) {
    // The shell took no icon: the window must not stay hidden with nothing to click.
    EXPECT_TRUE(form->Visible());
    GTEST_SKIP() << "no notification area on this display";
  }
  EXPECT_FALSE(form->Visible());

  // A single click of the icon, as the shell reports it.
  PostMessageW(form->JvTrayIcon1.Handle(), TTrayIcon::CallbackMessage, 1, WM_RBUTTONDOWN);
  PostMessageW(form->JvTrayIcon1.Handle(), TTrayIcon::CallbackMessage, 1, WM_RBUTTONUP);
  // The posted messages are handled only while the queue is pumped. The wait is well over the
  // double-click time, 1200 ms at a setting of 500, because a single click can be told from a
  // double one only once that time has passed.
  PumpFor(GetDoubleClickTime() * 2 + 200);
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->JvTrayIcon1.Active());
}
}  // namespace
