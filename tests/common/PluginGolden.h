// What a plug-in's golden table needs on both sides (the native tests, and
// the Windows tests in-process and through the test host): what a format
// number stands for, the hash of a result, and a final render of a case by
// the plug-in object itself from a record laid out as the test host lays out
// a layer (colour planes, transparency, the mask at the image's depth).
//
// The hash is taken over the result's samples in the test host's order (per
// pixel the colour planes, then transparency), each as a 16-bit
// little-endian number.
//
// Every plug-in's golden header has the same shape: a table of cases, each
// with its format and its expected hash, the scene a case is rendered from
// (its image and selection made by the generators here), and
// RenderInProcess (case, threads), whose result holds the status, the hash
// and how many samples the render changed.
#ifndef TESTS_PLUGINGOLDEN_H
#define TESTS_PLUGINGOLDEN_H

#include "HostInterface.h"
#include "RenderGolden.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace plugingolden {

inline int32_t Depth(int32_t nFormat) { return nFormat <= 6 ? 16 : 8; }
inline bool HasAlpha(int32_t nFormat) { return (nFormat - 1) % 6 < 3; }
inline int32_t Colours(int32_t nFormat) { return (nFormat - 1) % 3 + 1; }
inline int32_t Planes(int32_t nFormat) { return Colours(nFormat) + (HasAlpha(nFormat) ? 1 : 0); }
inline uint32_t MaxValue(int32_t nFormat) { return Depth(nFormat) == 16 ? 32768u : 255u; }

// The image mode a host reports for the format's planes.
inline int16_t ImageMode(int32_t nFormat)
{
    const bool b16 = Depth(nFormat) == 16;
    switch (Colours(nFormat)) {
    case 1:
        return b16 ? plugInModeGray16 : plugInModeGrayScale;
    case 2:
        return b16 ? plugInModeDeepMultichannel : plugInModeMultichannel;
    default:
        return b16 ? plugInModeRGB48 : plugInModeRGBColor;
    }
}

inline uint64_t HashSamples(const std::vector<uint16_t>& lstSamples)
{
    uint64_t nHash = 0xcbf29ce484222325ull;
    for (uint16_t v : lstSamples) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        nHash = golden::Fnv1a64(bytes, 2, nHash);
    }
    return nHash;
}

// The bits of a hash of the sample's place, plane and format, before the
// last round: the start of every image generator here.
inline uint32_t PlaceBits(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                 static_cast<uint32_t>(nPlane + 8 * nFormat) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Sample nPlane of pixel (x, y) (colour planes, then transparency), spread
// over the whole scale: no two neighbours alike.
inline uint16_t SpreadSample(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    uint32_t h = PlaceBits(nFormat, x, y, nPlane);
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<uint16_t>(h % (MaxValue(nFormat) + 1));
}

// A selection as a diagonal ramp from unselected at the top left to fully
// selected at the bottom right of a width by height image.
inline uint16_t DiagonalRamp(int32_t nFormat, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    return static_cast<uint16_t>(MaxValue(nFormat) * static_cast<uint32_t>(x + 2 * y) /
                                 static_cast<uint32_t>(nWidth - 1 + 2 * (nHeight - 1)));
}

// What a case is rendered from: its size and format, and its samples.
struct Scene {
    int32_t nWidth;
    int32_t nHeight;
    int32_t nFormat;
    bool bMask;
    std::function<uint16_t(int32_t x, int32_t y, int32_t nPlane)> source;
    std::function<uint16_t(int32_t x, int32_t y)> mask;
};

// The scene of a case whose image and selection depend on the format alone.
inline Scene FormatScene(int32_t nWidth, int32_t nHeight, int32_t nFormat, bool bMask,
                         uint16_t (*source)(int32_t, int32_t, int32_t, int32_t),
                         uint16_t (*mask)(int32_t, int32_t, int32_t))
{
    return Scene{nWidth, nHeight, nFormat, bMask,
                 [nFormat, source](int32_t x, int32_t y, int32_t p) { return source(nFormat, x, y, p); },
                 [nFormat, mask](int32_t x, int32_t y) { return mask(nFormat, x, y); }};
}

struct InProcessResult {
    int16_t nStatus = -1;
    uint64_t nHash = 0;
    int32_t nChangedSamples = 0;  // of the image's samples, those the render changed
};

// The plug-in object with its parallel loop on a chosen number of threads.
template <class Plugin>
class AtThreads : public Plugin {
public:
    AtThreads(int32_t nThreads, const char* strTitle, const char* strAbout)
        : Plugin(strTitle, 1, 1, 0, strAbout), m_nThreads(nThreads)
    {
    }
    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = m_nThreads;
        return this->NoError();
    }

private:
    int32_t m_nThreads;
};

// A final render of the scene by plugin, whose parameters the caller has set.
template <class Plugin>
InProcessResult RenderInProcess(Plugin& plugin, const Scene& scene)
{
    const int32_t f = scene.nFormat;
    const int32_t nWidth = scene.nWidth;
    const int32_t nHeight = scene.nHeight;
    const int32_t nPlanes = Planes(f);
    const size_t nSamples = static_cast<size_t>(nWidth) * nHeight * nPlanes;
    std::vector<uint16_t> lstWide(nSamples);
    std::vector<uint16_t> lstMaskWide(static_cast<size_t>(nWidth) * nHeight);
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x) {
            for (int32_t p = 0; p < nPlanes; ++p)
                lstWide[(static_cast<size_t>(y) * nWidth + x) * nPlanes + p] = scene.source(x, y, p);
            if (scene.bMask)
                lstMaskWide[static_cast<size_t>(y) * nWidth + x] = scene.mask(x, y);
        }
    const int32_t nComponentSize = Depth(f) == 16 ? 2 : 1;
    std::vector<unsigned char> lstIn(nSamples * nComponentSize);
    std::vector<unsigned char> lstMask(lstMaskWide.size() * nComponentSize);
    auto pack = [nComponentSize](const std::vector<uint16_t>& lstFrom, std::vector<unsigned char>& lstTo) {
        for (size_t i = 0; i < lstFrom.size(); ++i) {
            if (nComponentSize == 2)
                std::memcpy(&lstTo[2 * i], &lstFrom[i], 2);
            else
                lstTo[i] = static_cast<unsigned char>(lstFrom[i]);
        }
    };
    pack(lstWide, lstIn);
    pack(lstMaskWide, lstMask);
    std::vector<unsigned char> lstOut = lstIn;

    FilterRecord record;
    std::memset(&record, 0, sizeof(record));
    record.imageMode = ImageMode(f);
    record.depth = static_cast<int16_t>(Depth(f));
    record.planes = static_cast<int16_t>(nPlanes);
    record.inLayerPlanes = static_cast<int16_t>(Colours(f));
    record.inTransparencyMask = HasAlpha(f) ? 1 : 0;
    record.imageSize = Point{static_cast<int16_t>(nHeight), static_cast<int16_t>(nWidth)};
    record.wholeSize = record.imageSize;
    record.filterRect = Rect{0, 0, static_cast<int16_t>(nHeight), static_cast<int16_t>(nWidth)};
    record.inRect = record.filterRect;
    record.outRect = record.filterRect;
    record.inData = lstIn.data();
    record.inRowBytes = nWidth * nPlanes * nComponentSize;
    record.outData = lstOut.data();
    record.outRowBytes = record.inRowBytes;
    if (scene.bMask) {
        record.haveMask = true;
        record.maskRect = record.filterRect;
        record.maskData = lstMask.data();
        record.maskRowBytes = nWidth * nComponentSize;
    }

    // Continue does nothing but let the object know the record, from which
    // it takes the scales.
    intptr_t nData = 0;
    int16_t nResult = 0;
    plugin.HandleSelector(filterSelectorContinue, &record, &nData, &nResult);
    InProcessResult result;
    result.nStatus = plugin.Process(&record);

    std::vector<uint16_t> lstResult(nSamples);
    for (size_t i = 0; i < nSamples; ++i) {
        if (nComponentSize == 2)
            std::memcpy(&lstResult[i], &lstOut[2 * i], 2);
        else
            lstResult[i] = lstOut[i];
        result.nChangedSamples += lstResult[i] != lstWide[i] ? 1 : 0;
    }
    result.nHash = HashSamples(lstResult);
    return result;
}

}  // namespace plugingolden

#endif
