#pragma once
// JPEG pictures: decoded by libjpeg into a bitmap that an image control shows.
#include <windows.h>

#include <cstddef>

// Decodes a whole JPEG file held in memory into a 24-bit top-down DIB section of the picture's
// own size; the caller owns the bitmap. A picture libjpeg cannot decode, or one too large for
// a bitmap, raises Exception with libjpeg's (or the platform's) reason.
HBITMAP DecodeJpeg(const void* data, size_t size);

// DecodeJpeg of the resource Name of type RT_RCDATA in Module; null when there is no such resource.
HBITMAP LoadJpegResource(HMODULE module, const wchar_t* name);
