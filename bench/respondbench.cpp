// How long a window of another program takes to answer while that program works: every
// INTERVAL_MS it sends the window WM_NULL (SendMessageTimeout returns once the window's thread
// has handled it, which a thread does only where it lets its messages run) and notes how long
// the answer took. Ends when STOP_FILE exists or the window is gone; prints the number of
// probes, the longest answer, the median and how many took longer than 250 ms, and each of
// those with the time it was asked, in seconds from the first probe.
//   respondbench CAPTION STOP_FILE [INTERVAL_MS]   (the caption of a top-level window, exactly)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: respondbench CAPTION STOP_FILE [INTERVAL_MS]\n");
    return 2;
  }
  const std::wstring caption = argv[1];
  const std::wstring stop = argv[2];
  const DWORD interval = argc > 3 ? static_cast<DWORD>(_wtol(argv[3])) : 50;
  HWND window = nullptr;
  for (int i = 0; i < 600 && !window; ++i) {
    window = FindWindowW(nullptr, caption.c_str());
    if (!window) Sleep(50);
  }
  if (!window) {
    std::fprintf(stderr, "respondbench: no window\n");
    return 1;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> answers;
  std::string slowOnes;
  LARGE_INTEGER first;
  QueryPerformanceCounter(&first);
  while (GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES && IsWindow(window)) {
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    DWORD_PTR result = 0;
    // Two minutes: a window that does not answer for that long shows so in the figures.
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &result) && !IsWindow(window)) break;
    QueryPerformanceCounter(&after);
    const double ms = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart;
    answers.push_back(ms);
    if (ms > 250) {
      char text[64];
      std::snprintf(text, sizeof text, " %.1fs:%.0fms", static_cast<double>(before.QuadPart - first.QuadPart) / frequency.QuadPart, ms);
      slowOnes += text;
    }
    Sleep(interval);
  }
  if (answers.empty()) {
    std::fprintf(stderr, "respondbench: no answer measured\n");
    return 1;
  }
  std::vector<double> sorted = answers;
  std::sort(sorted.begin(), sorted.end());
  const auto slow = std::count_if(answers.begin(), answers.end(), [](double ms) { return ms > 250; });
  std::printf("probes %zu longest_ms %.0f median_ms %.1f over_250ms %lld%s%s\n", answers.size(), sorted.back(),
              sorted[sorted.size() / 2], static_cast<long long>(slow), slowOnes.empty() ? "" : " at", slowOnes.c_str());
  return 0;
}
