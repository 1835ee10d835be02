// Progress of a copy run: the FTP client's work events, the once-a-second display of elapsed
// time, speed and remaining time, and the tray icon with its seven pictures.
#include <windows.h>

#include <climits>
#include <cmath>

#include "Unit1.h"
#include "application.h"
#include "exceptions.h"
#include "mytime.h"

int64_t TotalBytes = 0;
int64_t CurrentFileSize = 0;
int64_t DoneBeforeBytes = 0;
int64_t DoneBytes = 0;
double StartTime = 0;
double IconStep = 0;
int LastIconIndex = 0;

namespace {
constexpr int64_t kMsPerDay = 86400000;

int ClampToInt(int64_t n) { return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n); }

// A byte count in the bars' units of 1024 bytes; the bars hold 32-bit positions.
int KiloUnits(int64_t bytes) { return ClampToInt(bytes / 1024); }

// A time of day as whole milliseconds since midnight, as a time label shows it.
int64_t DayMilliseconds(double time) {
  int64_t ms = std::llround(time * kMsPerDay);
  return ((ms % kMsPerDay) + kMsPerDay) % kMsPerDay;
}

// In the user's long time format.
std::wstring FormatDayMilliseconds(int64_t ms) {
  SYSTEMTIME t{};
  t.wYear = 2000;
  t.wMonth = 1;
  t.wDay = 1;
  t.wHour = static_cast<WORD>(ms / 3600000);
  t.wMinute = static_cast<WORD>(ms / 60000 % 60);
  t.wSecond = static_cast<WORD>(ms / 1000 % 60);
  t.wMilliseconds = static_cast<WORD>(ms % 1000);
  wchar_t text[64] = L"";
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, nullptr, text, 64);
  return text;
}

uint32_t LittleEndian32(const unsigned char* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The first image of a whole .ico file as an icon; null when the bytes are not one.
HICON IconFromIcoFile(const unsigned char* bytes, size_t size) {
  const size_t header = 6, entry = 16;
  if (size < header + entry || bytes[2] != 1 || bytes[3] != 0 || (bytes[4] == 0 && bytes[5] == 0)) return nullptr;
  uint32_t imageSize = LittleEndian32(bytes + header + 8);
  uint32_t imageOffset = LittleEndian32(bytes + header + 12);
  if (imageOffset > size || imageSize > size - imageOffset) return nullptr;
  // The image is laid out as an icon resource is: header, palette, colour rows, mask.
  return CreateIconFromResourceEx(const_cast<PBYTE>(bytes + imageOffset), imageSize, TRUE, 0x00030000, 0, 0,
                                  LR_DEFAULTCOLOR);
}
}  // namespace

double TimeOfDay() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  int64_t ms = ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
  return static_cast<double>(ms) / kMsPerDay;
}

TTickDisplay ComputeTick(const TTickInput& in) {
  TTickDisplay out;
  // Start and now are times of day without a date: a run that passed midnight has a
  // negative difference, which is the same time one day later.
  double elapsed = in.Elapsed < 0 ? in.Elapsed + 1.0 : in.Elapsed;
  int64_t ms = DayMilliseconds(elapsed);
  out.ElapsedText = FormatDayMilliseconds(ms);

  out.Secs = ms / 1000;
  if (out.Secs == 0) out.Secs = 1;
  out.Speed = static_cast<int64_t>(static_cast<double>(in.DoneBytes) / static_cast<double>(out.Secs) / 1024.0);
  out.SpeedText = std::to_wstring(out.Speed) + L" kB/Sec";

  int64_t remainingKB = (in.TotalBytes - in.DoneBytes) / 1024;
  out.RemainingSecs = remainingKB / (out.Speed == 0 ? 1 : out.Speed);
  out.RemainingText = FormatHMS(ClampToInt(out.RemainingSecs));

  out.IconIndex = in.LastIconIndex;
  // A run of empty files has no step: the picture stays.
  if (in.IconStep != 0) {
    // Halves go to the even neighbour (the default rounding mode).
    double index = std::nearbyint(static_cast<double>(in.DoneBytes) / in.IconStep);
    out.IconIndex = index >= INT_MAX ? INT_MAX : index <= INT_MIN ? INT_MIN : static_cast<int>(index);
    out.LoadIcon = out.IconIndex != in.LastIconIndex && out.IconIndex >= 0 && out.IconIndex <= 6;
  }
  return out;
}

void TForm1::IdFTP1WorkBegin(TWorkMode mode, int64_t countMax) {
  if (mode != TWorkMode::wmWrite) return;
  ProgressBar1.SetMax(KiloUnits(countMax));
  ProgressBar1.SetPosition(0);
}

void TForm1::IdFTP1Work(TWorkMode mode, int64_t count) {
  if (mode == TWorkMode::wmWrite) {
    // 40 units of 1024 bytes on the file bar, 40 bytes on the total bar.
    ProgressBar1.SetPosition(ClampToInt(count / 1024 + 40));
    DoneBytes = DoneBeforeBytes + count;
    ProgressBar2.SetPosition(KiloUnits(DoneBeforeBytes + count + 40));
  }
  Application.ProcessMessages();
}

void TForm1::IdFTP1WorkEnd(TWorkMode) {
  ProgressBar1.SetPosition(0);
  // The file counts with its listed size, whatever the transfer reported.
  DoneBeforeBytes += CurrentFileSize;
  Application.ProcessMessages();
}

void TForm1::Timer1Timer() {
  TTickInput in;
  in.Elapsed = TimeOfDay() - StartTime;
  in.DoneBytes = DoneBytes;
  in.TotalBytes = TotalBytes;
  in.IconStep = IconStep;
  in.LastIconIndex = LastIconIndex;
  TTickDisplay d = ComputeTick(in);
  Label9.SetText(d.ElapsedText);
  Label7.SetText(d.SpeedText);
  Label11.SetText(d.RemainingText);
  if (d.LoadIcon) LoadTrayIcon(L"ICON" + std::to_wstring(d.IconIndex));
  LastIconIndex = d.IconIndex;
  Application.ProcessMessages();
}

void TForm1::LoadTrayIcon(const std::wstring& name) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(module, name.c_str(), L"MYFOLDER");
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw Exception(L"Resource " + name + L" not found");
  HICON icon = IconFromIcoFile(static_cast<const unsigned char*>(bytes), SizeofResource(module, info));
  if (!icon) throw Exception(L"Resource " + name + L" is not an icon");
  JvTrayIcon1.SetIcon(icon);
}

void TForm1::HideIntoTray() {
  JvTrayIcon1.HideApplication();
  JvTrayIcon1.SetActive(true);
  if (!JvTrayIcon1.Active()) JvTrayIcon1.ShowApplication();
}

void TForm1::Button4Click() { HideIntoTray(); }

void TForm1::JvTrayIcon1Click() {
  JvTrayIcon1.ShowApplication();
  JvTrayIcon1.SetActive(false);
  Application.ProcessMessages();
}
