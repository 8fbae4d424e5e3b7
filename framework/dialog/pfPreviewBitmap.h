// The conversion of the rows that an effect rendered into the host's output
// buffer into the preview's 24-bit bitmap: blue, green, red per pixel, rows
// of nBufferWidth x 3 bytes stored bottom row first. Transparent pixels are
// shown over a checkerboard of 16 x 16 image pixels.
#ifndef FRAMEWORK_PFPREVIEWBITMAP_H
#define FRAMEWORK_PFPREVIEWBITMAP_H

#include "HostInterface.h"

#include <cstdint>

// Draws the record's output rectangle (outData, outRowBytes, outRect) into
// the bitmap. Grey (modes 1, 10) shows one colour plane, RGB and
// multichannel (3, 7, 11, 14) up to three; any other mode draws nothing and
// gives false. Nothing is ever written outside the bitmap's nBufferWidth x
// nBufferHeight pixels.
bool pfDrawToPreview(const FilterRecord& record, uint8_t* pBitmap, int32_t nBufferWidth, int32_t nBufferHeight);

#endif
