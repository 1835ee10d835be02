// The copier's resources as its executable carries them: the seven tray pictures and the
// end-of-run sound, looked up the way the copier looks them up.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {
std::string Resource(const wchar_t* name, const wchar_t* type) {
  HRSRC info = FindResourceW(nullptr, name, type);
  if (!info) return {};
  HGLOBAL loaded = LoadResource(nullptr, info);
  const char* bytes = static_cast<const char*>(LockResource(loaded));
  return std::string(bytes, SizeofResource(nullptr, info));
}

uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
int16_t S16(const std::string& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }

// Rows of the red area from the bottom edge: column 0 is background everywhere else.
int RedRows(const std::string& ico) {
  const size_t image = 22, palette = image + 40, pixels = palette + 256 * 4;
  int rows = 0;
  for (size_t storedRow = 0; storedRow < 32; ++storedRow) {  // stored bottom row first
    uint8_t index = static_cast<uint8_t>(ico[pixels + storedRow * 32]);
    const size_t entry = palette + index * 4;  // blue, green, red, 0
    bool red = static_cast<uint8_t>(ico[entry + 2]) > 128 && ico[entry + 1] == 0 && ico[entry] == 0;
    if (!red) break;
    ++rows;
  }
  return rows;
}

TEST(CopierResources, TrayPicturesAreWholeIconFilesWithTheRedAreaRisingByRows) {
  const int expectedRedRows[7] = {0, 5, 10, 15, 21, 26, 32};
  for (int n = 0; n < 7; ++n) {
    SCOPED_TRACE(n);
    std::wstring name = L"ICON" + std::to_wstring(n);
    std::string ico = Resource(name.c_str(), L"MYFOLDER");
    ASSERT_EQ(ico.size(), 2238u);
    EXPECT_EQ(U16(ico, 0), 0);  // reserved
    EXPECT_EQ(U16(ico, 2), 1);  // icon
    EXPECT_EQ(U16(ico, 4), 1);  // one image
    EXPECT_EQ(static_cast<uint8_t>(ico[6]), 32);
    EXPECT_EQ(static_cast<uint8_t>(ico[7]), 32);
    EXPECT_EQ(U16(ico, 12), 8);  // bits per pixel
    EXPECT_EQ(U32(ico, 14), 2216u);
    EXPECT_EQ(U32(ico, 18), 22u);
    EXPECT_EQ(U32(ico, 22), 40u);  // bitmap header
    EXPECT_EQ(U32(ico, 26), 32u);
    EXPECT_EQ(U32(ico, 30), 64u);  // colour rows plus mask
    EXPECT_EQ(U16(ico, 34), 1);
    EXPECT_EQ(U16(ico, 36), 8);
    EXPECT_EQ(U32(ico, 38), 0u);  // no compression
    EXPECT_EQ(RedRows(ico), expectedRedRows[n]);

    // Loadable from memory, as the copier loads its tray picture.
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(ico.data() + 22), 2216, TRUE, 0x00030000, 32, 32,
                                          LR_DEFAULTCOLOR);
    EXPECT_NE(icon, nullptr);
    if (icon) DestroyIcon(icon);
  }
}

TEST(CopierResources, ProgramIconIsTheFirstTrayPicture) {
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)), nullptr);
}

TEST(CopierResources, EndOfRunSoundIsAMicrosoftAdpcmWave) {
  std::string wav = Resource(L"MYWAVE1", L"WAVE");
  ASSERT_EQ(wav.size(), 9306u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(U32(wav, 4), 9306u - 8);
  EXPECT_EQ(wav.substr(8, 4), "WAVE");

  EXPECT_EQ(wav.substr(12, 4), "fmt ");
  ASSERT_EQ(U32(wav, 16), 50u);
  const size_t fmt = 20;
  EXPECT_EQ(U16(wav, fmt), 2);  // WAVE_FORMAT_ADPCM
  EXPECT_EQ(U16(wav, fmt + 2), 1);
  EXPECT_EQ(U32(wav, fmt + 4), 11025u);
  EXPECT_EQ(U32(wav, fmt + 8), 5644u);
  EXPECT_EQ(U16(wav, fmt + 12), 256);  // block
  EXPECT_EQ(U16(wav, fmt + 14), 4);    // bits per sample
  EXPECT_EQ(U16(wav, fmt + 16), 32);   // extra bytes
  EXPECT_EQ(U16(wav, fmt + 18), 500);  // samples per block
  ASSERT_EQ(U16(wav, fmt + 20), 7);
  const int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(S16(wav, fmt + 22 + i * 4), coefficients[i][0]) << i;
    EXPECT_EQ(S16(wav, fmt + 24 + i * 4), coefficients[i][1]) << i;
  }

  EXPECT_EQ(wav.substr(70, 4), "fact");
  EXPECT_EQ(U32(wav, 74), 4u);
  EXPECT_EQ(U32(wav, 78), 17607u);
  EXPECT_EQ(wav.substr(82, 4), "data");
  EXPECT_EQ(U32(wav, 86), 9216u);  // 36 blocks
}
}  // namespace
