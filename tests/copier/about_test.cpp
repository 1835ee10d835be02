// The About window and its picture, decoded by libjpeg from the copier's own resource.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Unit6.h"
#include "exceptions.h"
#include "jpeg.h"

namespace {
struct Pixel {
  int r, g, b;
};

// One pixel of a 24-bit top-down DIB section as DecodeJpeg makes it.
Pixel At(HBITMAP bitmap, int x, int y) {
  DIBSECTION dib{};
  GetObjectW(bitmap, sizeof dib, &dib);
  const auto* bits = static_cast<const unsigned char*>(dib.dsBm.bmBits);
  const unsigned char* p = bits + static_cast<size_t>(y) * dib.dsBm.bmWidthBytes + x * 3;
  return {p[2], p[1], p[0]};
}

TEST(AboutPicture, DecodesTo719By480InItsOwnColours) {
  HBITMAP picture = LoadJpegResource(GetModuleHandleW(nullptr), L"ABOUT");
  ASSERT_NE(picture, nullptr);
  DIBSECTION dib{};
  ASSERT_EQ(GetObjectW(picture, sizeof dib, &dib), static_cast<int>(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 719);
  EXPECT_EQ(dib.dsBm.bmHeight, 480);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);

  // Red, green and blue in their places, top row first: the pale yellow moon, the night sky
  // above, the meadow below.
  Pixel moon = At(picture, 640, 56), sky = At(picture, 300, 2), meadow = At(picture, 360, 470);
  EXPECT_GT(moon.r, 220);
  EXPECT_GT(moon.g, 210);
  EXPECT_LT(moon.b, 200);
  EXPECT_GT(sky.b, sky.r + 20);
  EXPECT_GT(meadow.g, meadow.r + 30);
  EXPECT_GT(meadow.g, meadow.b + 30);
  DeleteObject(picture);
}

TEST(AboutPicture, WhatIsNoJpegRaisesInsteadOfEndingTheProgram) {
  const std::string cases[] = {
      "",
      "plain text, not a picture",
      std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11),  // a header cut short
  };
  for (const std::string& data : cases) {
    bool raised = false;
    try {
      DeleteObject(DecodeJpeg(data.data(), data.size()));
    } catch (const Exception& e) {
      raised = !e.Message().empty();
    }
    EXPECT_TRUE(raised) << data.size();
  }
}

TEST(AboutWindow, ShowsThePictureUnscaledFromTheTopLeftOfItsArea) {
  TForm6 form;
  EXPECT_EQ(form.Caption(), L"О программе");
  EXPECT_FALSE(form.Visible());
  SIZE client = form.ClientSize();
  EXPECT_EQ(client.cx, 733);
  EXPECT_EQ(client.cy, 524);
  RECT area;
  GetWindowRect(form.Image1.Handle(), &area);
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&area), 2);
  EXPECT_EQ(area.left, 8);
  EXPECT_EQ(area.top, 8);
  EXPECT_EQ(area.right - area.left, 721);
  EXPECT_EQ(area.bottom - area.top, 449);
  EXPECT_NE(form.Label1.Text().find(L"версия"), std::wstring::npos);

  // Drawn into a bitmap of the area's size: pixel for pixel the picture's, up to the area's edge.
  ASSERT_NE(form.Image1.Bitmap(), nullptr);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 721, 449);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  DRAWITEMSTRUCT draw{};
  draw.hDC = dc;
  draw.hwndItem = form.Image1.Handle();
  draw.rcItem = {0, 0, 721, 449};
  form.Image1.DrawItem(draw);
  for (POINT p : {POINT{0, 0}, POINT{640, 56}, POINT{718, 448}, POINT{150, 300}}) {
    Pixel want = At(form.Image1.Bitmap(), p.x, p.y);
    COLORREF got = GetPixel(dc, p.x, p.y);
    EXPECT_NEAR(GetRValue(got), want.r, 8) << p.x << "," << p.y;
    EXPECT_NEAR(GetGValue(got), want.g, 8) << p.x << "," << p.y;
    EXPECT_NEAR(GetBValue(got), want.b, 8) << p.x << "," << p.y;
  }
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
}
}  // namespace
