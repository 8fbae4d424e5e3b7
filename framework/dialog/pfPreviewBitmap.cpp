/*
 * Turns the rows an effect rendered into the host's output buffer into the preview's bottom-up
 * blue-green-red bitmap. pfDrawToPreview walks the output rectangle row by row and reads each
 * pixel through ReadSample, which brings 8- and 16-bit samples to a byte. ColourPlanes decides how
 * many leading samples are colour. With a transparency mask, the alpha sample blends the colour
 * over a grey checkerboard measured in full-image pixels.
 */
#include "pfPreviewBitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// One sample as a byte; false for a depth that the preview cannot show.
bool ReadSample(const uint8_t* pPixel, int32_t nSample, int16_t nDepth, int32_t* pValue)
{
    if (nDepth == 16) {
        uint16_t v;
        std::memcpy(&v, pPixel + 2 * nSample, 2);
        *pValue = std::min(255, v / 129);
        return true;
    }
    // Depth 0 is read as one byte a sample, like 8.
    if (nDepth == 8 || nDepth == 0) {
        *pValue = pPixel[nSample];
        return true;
    }
    return false;
}

int32_t ColourPlanes(const FilterRecord& r)
{
    int32_t k = r.inLayerPlanes;
    // Layer planes count first, non-layer planes only when there are no layer planes and no
    // transparency mask, then plain planes. RGB with k = 4 gives 3; an unlisted mode gives 0, so
    // nothing is drawn.
    if (k == 0 && r.inTransparencyMask == 0)
        k = r.inNonLayerPlanes;
    if (k == 0)
        k = r.planes;
    switch (r.imageMode) {
    case plugInModeGrayScale:
    case plugInModeGray16:
        return std::min(k, 1);
    case plugInModeRGBColor:
    case plugInModeMultichannel:
    case plugInModeRGB48:
    case plugInModeDeepMultichannel:
        return std::min(k, 3);
    default:
        return 0;
    }
}

}  // namespace

bool pfDrawToPreview(const FilterRecord& r, uint8_t* pBitmap, int32_t nBufferWidth, int32_t nBufferHeight)
{
    if (pBitmap == nullptr || r.outData == nullptr)
        return false;
    // All plane kinds are interleaved in a pixel, so their sum, at least planes, is the pixel
    // stride in samples.
    int32_t nSamples = int32_t(r.inLayerPlanes) + r.inTransparencyMask + r.inLayerMasks + r.inInvertedLayerMasks +
                       r.inNonLayerPlanes;
    nSamples = std::max<int32_t>(nSamples, r.planes);
    const int32_t nColours = std::min(ColourPlanes(r), nSamples);
    if (nColours <= 0)
        return false;
    // The alpha sample sits right after the layer planes and must lie inside the pixel.
    const bool bTransparency = r.inTransparencyMask > 0 && nSamples >= r.inLayerPlanes + 1 && r.inLayerPlanes >= 0;
    const int32_t nAlphaSample = r.inLayerPlanes;

    const int32_t W = int32_t(r.outRect.right) - r.outRect.left;
    const int32_t H = int32_t(r.outRect.bottom) - r.outRect.top;
    const int64_t nSampleBytes = r.depth == 16 ? 2 : 1;
    const int32_t nColumns = std::min(W, nBufferWidth);
    // Image pixels per output column keep the checker squares at 16 full-image pixels: 1000 image
    // pixels over W = 250 gives 4, so a square spans 4 columns.
    const double fImagePerColumn = W > 0 ? double(r.imageSize.h) / W : 0.0;
    const double fImagePerRow = H > 0 ? double(r.imageSize.v) / H : 0.0;
    const auto* pSource = static_cast<const uint8_t*>(r.outData);

    for (int32_t row = 0; row < H; ++row) {
        // Output row 0 lands in bitmap row H - 1, the top of the bottom-up picture; rows past the
        // buffer height are skipped.
        const int64_t nTarget = int64_t(H) - 1 - row;
        if (nTarget < 0 || nTarget >= nBufferHeight)
            continue;
        const uint8_t* pRow = pSource + int64_t(row) * r.outRowBytes;
        uint8_t* pOut = pBitmap + nTarget * int64_t(nBufferWidth) * 3;
        const int64_t Y = int64_t(fImagePerRow * row);
        for (int32_t c = 0; c < nColumns; ++c) {
            const uint8_t* pPixel = pRow + int64_t(c) * nSamples * nSampleBytes;
            int32_t s0 = 0, s1 = 0, s2 = 0;
            // A depth ReadSample cannot show leaves the bitmap pixel as it was.
            if (!ReadSample(pPixel, 0, r.depth, &s0))
                continue;
            int32_t blue = s0, green = s0, red = s0;
            // Two colour samples show as green and blue, with no red.
            if (nColours == 2) {
                ReadSample(pPixel, 1, r.depth, &s1);
                blue = s1;
                green = s0;
                red = 0;
            } else if (nColours == 3) {
                ReadSample(pPixel, 1, r.depth, &s1);
                ReadSample(pPixel, 2, r.depth, &s2);
                blue = s2;
                green = s1;
                red = s0;
            }
            if (bTransparency) {
                int32_t nAlpha = 255;
                ReadSample(pPixel, nAlphaSample, r.depth, &nAlpha);
                const double a = nAlpha / 255.0;
                const int64_t X = int64_t(fImagePerColumn * c);
                // 255 where exactly one of the two square indices is odd, 208 otherwise.
                const int32_t g = (X / 16 % 2) + (Y / 16 % 2) == 1 ? 255 : 208;
                // a = 1 keeps the colour; a = 0 shows only the checker grey.
                blue = int32_t(blue * a + g * (1.0 - a));
                green = int32_t(green * a + g * (1.0 - a));
                red = int32_t(red * a + g * (1.0 - a));
            }
            uint8_t* p = pOut + int64_t(c) * 3;
            p[0] = static_cast<uint8_t>(blue);
            p[1] = static_cast<uint8_t>(green);
            p[2] = static_cast<uint8_t>(red);
        }
    }
    return true;
}
