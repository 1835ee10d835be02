#include "jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

// After <cstdio>: jpeglib.h uses FILE without declaring it.
#include <jpeglib.h>

#include "codepage.h"
#include "exceptions.h"

namespace {
// libjpeg's default error handler ends the process; this one jumps back into Decode instead.
// A plain record, since a longjmp skips destructors.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JumpingErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (a picture cut short decodes with its missing part grey) would go to stderr.
void IgnoreMessage(j_common_ptr) {}

// The decode itself; no object with a destructor lives here, so the jump from ErrorExit is
// safe. False with the reason in Message when it failed.
bool Decode(const unsigned char* data, unsigned long size, HBITMAP& result, char* message) {
  jpeg_decompress_struct cinfo;
  JumpingErrors errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = IgnoreMessage;
  errors.message[0] = '\0';
  HBITMAP volatile bitmap = nullptr;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (bitmap) DeleteObject(bitmap);
    std::strcpy(message, errors.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  // Bitmap rows hold blue, green, red: libjpeg-turbo writes them in that order directly.
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);

  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as libjpeg gives them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "No bitmap of %d x %d pixels could be made", width, height);
    return false;
  }
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = static_cast<JSAMPROW>(bits) + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  result = bitmap;
  return true;
}
}  // namespace

HBITMAP DecodeJpeg(const void* data, size_t size) {
  if (size > std::numeric_limits<unsigned long>::max()) throw Exception(L"JPEG picture too large");
  HBITMAP bitmap = nullptr;
  char message[JMSG_LENGTH_MAX] = "";
  if (!Decode(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), bitmap, message))
    throw Exception(L"JPEG: " + Utf8ToWide(message));
  return bitmap;
}

HBITMAP LoadJpegResource(HMODULE module, const wchar_t* name) {
  HRSRC info = FindResourceW(module, name, RT_RCDATA);
  if (!info) return nullptr;
  HGLOBAL loaded = LoadResource(module, info);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return nullptr;
  return DecodeJpeg(bytes, SizeofResource(module, info));
}
