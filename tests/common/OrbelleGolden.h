// Orbelle's default sphere rendered once per pixel format, on images laid
// out as the test host hands them over (colour planes, transparency, extra
// planes; rows padded or not; with or without a selection), reduced to a
// 64-bit hash of every sample of the result (PluginGolden.h). The native
// build renders through the plug-in object and the dispatch, the Windows
// build in-process too and through Orbelle.8bf in the test host under Wine;
// all check this one table, which proves that the deliverable computes the
// very bytes of the native build, whatever the number of threads.
#ifndef TESTS_ORBELLEGOLDEN_H
#define TESTS_ORBELLEGOLDEN_H

#include "DispatchProcessing.h"
#include "HostInterface.h"
#include "PluginGolden.h"
#include "pfFilterOrbelle.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orbellegolden {

using plugingolden::HashSamples;

struct OrbelleGoldenCase {
    const char* szName;
    int32_t nColourPlanes;
    bool bAlpha;
    int32_t nDepth;
    int32_t nExtraPlanes;
    int32_t nImageMode;  // -1: what the test host reports for the planes (grey or RGB)
    int32_t nWidth;
    int32_t nHeight;
    int32_t nRowPadding;  // bytes the host adds to every row
    bool bMask;
    int32_t nExpectedFormat;
    uint64_t nExpectedHash;
};

// In format order.
static const OrbelleGoldenCase kOrbelleGoldenCases[12] = {
    {"16-bit grey with transparency, selected", 1, true, 16, 0, -1, 37, 29, 0, true, 1, 0x7f9ecd9508ea4f65ull},
    {"16-bit two channels with transparency, selected", 2, true, 16, 0, plugInModeDeepMultichannel, 33, 31, 4, true,
     2, 0x1de14643ae0daf7cull},
    {"16-bit RGB with transparency and an extra plane", 3, true, 16, 1, -1, 41, 27, 2, false, 3,
     0xd039d21229d9c199ull},
    {"16-bit grey, selected", 1, false, 16, 0, -1, 29, 35, 0, true, 4, 0xa02f3daa28288fd2ull},
    {"16-bit two channels and an extra plane", 2, false, 16, 1, plugInModeDeepMultichannel, 31, 23, 6, false, 5,
     0x59e88fec89813921ull},
    {"16-bit RGB, selected", 3, false, 16, 0, -1, 43, 31, 0, true, 6, 0x66ac7b5e9ba2b786ull},
    {"8-bit grey with transparency and two extra planes, selected", 1, true, 8, 2, -1, 35, 25, 3, true, 7,
     0xe339f5e7dbf98b54ull},
    {"8-bit two channels with transparency", 2, true, 8, 0, plugInModeMultichannel, 27, 33, 0, false, 8,
     0x647515cbb8c72f65ull},
    {"8-bit RGB with transparency, selected", 3, true, 8, 0, -1, 45, 29, 1, true, 9, 0x3661e6c495c4f0d0ull},
    {"8-bit grey", 1, false, 8, 0, -1, 31, 31, 0, false, 10, 0x7dc8cbbd3011d92bull},
    {"8-bit two channels, selected", 2, false, 8, 0, plugInModeMultichannel, 29, 27, 5, true, 11,
     0x43b5ddd94262b81eull},
    {"8-bit RGB and an extra plane, selected", 3, false, 8, 1, -1, 47, 33, 0, true, 12, 0xea64d0acd74112e6ull},
};

inline int32_t Planes(const OrbelleGoldenCase& c) { return c.nColourPlanes + (c.bAlpha ? 1 : 0) + c.nExtraPlanes; }

inline uint32_t MaxValue(const OrbelleGoldenCase& c) { return c.nDepth == 16 ? 32768u : 255u; }

// The image mode the host reports.
inline int16_t ImageMode(const OrbelleGoldenCase& c)
{
    if (c.nImageMode >= 0)
        return static_cast<int16_t>(c.nImageMode);
    if (c.nColourPlanes == 1)
        return c.nDepth == 16 ? plugInModeGray16 : plugInModeGrayScale;
    return c.nDepth == 16 ? plugInModeRGB48 : plugInModeRGBColor;
}

// One step of the shared small generator (xorshift32).
inline uint32_t Scramble(uint32_t n) { return golden::Noise(n).Next(); }

// Sample p of pixel (x, y) on the host's scale: ramps with some grain in the
// colour planes, so the refraction reads varied pixels; transparency from
// clear to opaque; extra planes that the render must leave alone.
inline uint16_t ImageSample(const OrbelleGoldenCase& c, int32_t x, int32_t y, int32_t p)
{
    const uint32_t nMax = MaxValue(c);
    const uint32_t nGrain = Scramble(static_cast<uint32_t>((y * 131 + x) * 7 + p + 1)) % 9;
    if (p < c.nColourPlanes) {
        const uint32_t n = static_cast<uint32_t>(x * (3 + p) * 8 + y * (5 - p) * 6) + nGrain;
        return static_cast<uint16_t>(n * nMax / 400 % (nMax + 1));
    }
    if (c.bAlpha && p == c.nColourPlanes)
        return static_cast<uint16_t>((static_cast<uint32_t>(x + 2 * y) % 12) * nMax / 11);
    return static_cast<uint16_t>((x * 17 + y * 5 + p * 61) % 256 * (nMax / 255));
}

// The selection: unselected on the left, a soft edge, fully selected on the
// right; a 16-bit selection also holds samples beyond full scale.
inline uint16_t MaskSample(const OrbelleGoldenCase& c, int32_t x, int32_t y)
{
    const uint32_t nMax = MaxValue(c);
    const int32_t nEdge = x - c.nWidth / 3 + (y % 5);
    if (nEdge < 0)
        return 0;
    if (nEdge >= 8)
        return static_cast<uint16_t>(c.nDepth == 16 && (x + y) % 7 == 0 ? nMax + 1 + x : nMax);
    return static_cast<uint16_t>(static_cast<uint32_t>(nEdge) * nMax / 8);
}

// The input image itself, for telling an untouched result apart.
inline std::vector<uint16_t> InputSamples(const OrbelleGoldenCase& c)
{
    std::vector<uint16_t> lstSamples;
    for (int32_t y = 0; y < c.nHeight; ++y)
        for (int32_t x = 0; x < c.nWidth; ++x)
            for (int32_t p = 0; p < Planes(c); ++p)
                lstSamples.push_back(ImageSample(c, x, y, p));
    return lstSamples;
}


// One host buffer: rows of interleaved samples plus the host's padding.
class HostBuffer {
public:
    HostBuffer(const OrbelleGoldenCase& c, int32_t nPlanes)
        : m_nBytes(c.nDepth == 16 ? 2 : 1), m_nPlanes(nPlanes),
          m_nRowBytes(c.nWidth * nPlanes * m_nBytes + c.nRowPadding),
          m_lstData(static_cast<size_t>(m_nRowBytes) * c.nHeight, 0xA5)
    {
    }
    unsigned char* Data() { return m_lstData.data(); }
    int32_t RowBytes() const { return m_nRowBytes; }
    void Set(int32_t x, int32_t y, int32_t p, uint16_t v)
    {
        unsigned char* pSample = At(x, y, p);
        if (m_nBytes == 2)
            std::memcpy(pSample, &v, 2);
        else
            *pSample = static_cast<unsigned char>(v);
    }
    uint16_t Get(int32_t x, int32_t y, int32_t p)
    {
        uint16_t v = *At(x, y, p);
        if (m_nBytes == 2)
            std::memcpy(&v, At(x, y, p), 2);
        return v;
    }

private:
    unsigned char* At(int32_t x, int32_t y, int32_t p)
    {
        return &m_lstData[static_cast<size_t>(y) * m_nRowBytes + (static_cast<size_t>(x) * m_nPlanes + p) * m_nBytes];
    }
    int32_t m_nBytes;
    int32_t m_nPlanes;
    int32_t m_nRowBytes;
    std::vector<unsigned char> m_lstData;
};

// The plug-in on nThreads with the record that the driver would have stored.
class GoldenOrbelle : public plugingolden::AtThreads<pfFilterOrbelle> {
public:
    explicit GoldenOrbelle(int32_t nThreads)
        : AtThreads(nThreads, "Auravel \xBBOrbelle\xAB", "Generates a Orbelle with lighting.\n")
    {
    }
    void UseRecord(FilterRecord* pRecord) { m_pFilterRecord = pRecord; }
};

struct RenderResult {
    int16_t nStatus = -1;
    int32_t nFormat = 0;  // what the dispatch made of the record
    uint64_t nHash = 0;
    int32_t nChangedSamples = 0;
    std::vector<uint16_t> lstSamples;  // in the test host's order
};

// The final render of a case by the plug-in object, from the record the test
// host fills for the image and the request the driver makes (the whole image
// at full scale); the output buffer starts as the image, as the host hands
// it over.
inline RenderResult RenderInProcess(const OrbelleGoldenCase& c, int32_t nThreads)
{
    const int32_t nPlanes = Planes(c);
    HostBuffer in(c, nPlanes), out(c, nPlanes), mask(c, 1);
    for (int32_t y = 0; y < c.nHeight; ++y)
        for (int32_t x = 0; x < c.nWidth; ++x) {
            for (int32_t p = 0; p < nPlanes; ++p) {
                in.Set(x, y, p, ImageSample(c, x, y, p));
                out.Set(x, y, p, ImageSample(c, x, y, p));
            }
            mask.Set(x, y, 0, MaskSample(c, x, y));
        }

    // A layer as the test host describes it: colour planes as layer
    // planes, then transparency, then the extra planes as non-layer planes.
    FilterRecord record;
    std::memset(&record, 0, sizeof(record));
    record.imageMode = ImageMode(c);
    record.depth = static_cast<int16_t>(c.nDepth);
    record.planes = static_cast<int16_t>(nPlanes);
    record.inLayerPlanes = static_cast<int16_t>(c.nColourPlanes);
    record.inTransparencyMask = c.bAlpha ? 1 : 0;
    record.inNonLayerPlanes = static_cast<int16_t>(c.nExtraPlanes);
    record.imageSize.h = static_cast<int16_t>(c.nWidth);
    record.imageSize.v = static_cast<int16_t>(c.nHeight);
    record.filterRect = Rect{0, 0, record.imageSize.v, record.imageSize.h};
    record.inRect = record.outRect = record.filterRect;
    record.inHiPlane = record.outHiPlane = static_cast<int16_t>(nPlanes - 1);
    record.haveMask = c.bMask;
    if (c.bMask)
        record.maskRect = record.filterRect;
    record.inData = in.Data();
    record.inRowBytes = in.RowBytes();
    record.outData = out.Data();
    record.outRowBytes = out.RowBytes();
    record.maskData = c.bMask ? mask.Data() : nullptr;
    record.maskRowBytes = c.bMask ? mask.RowBytes() : 0;

    RenderResult result;
    pfRenderLayout layout;
    if (pfDescribeRenderLayout(&record, &layout) == noErr)
        result.nFormat = layout.nFormat;
    GoldenOrbelle plugin(nThreads);
    plugin.UseRecord(&record);
    result.nStatus = plugin.Process(&record);
    for (int32_t y = 0; y < c.nHeight; ++y)
        for (int32_t x = 0; x < c.nWidth; ++x)
            for (int32_t p = 0; p < nPlanes; ++p) {
                result.lstSamples.push_back(out.Get(x, y, p));
                result.nChangedSamples += result.lstSamples.back() != ImageSample(c, x, y, p) ? 1 : 0;
            }
    result.nHash = HashSamples(result.lstSamples);
    return result;
}

}  // namespace orbellegolden

#endif
