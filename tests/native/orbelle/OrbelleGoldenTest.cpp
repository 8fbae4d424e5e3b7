// Orbelle's default render of every pixel format, natively, against the
// table that the Windows build checks through the test host. The record is
// the one the test host fills for the image and the request that the driver
// makes (the whole image at full scale); the output buffer starts as the
// image, as the host hands it over.
#include "OrbelleGolden.h"

#include "DispatchProcessing.h"
#include "pfFilterOrbelle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace orbellegolden;

namespace {

// The plug-in with the record that the driver would have stored.
class GoldenOrbelle : public pfFilterOrbelle {
public:
    GoldenOrbelle() : pfFilterOrbelle("Auravel \xBBOrbelle\xAB", 1, 1, 0, "Generates a Orbelle with lighting.\n") {}
    void UseRecord(FilterRecord* pRecord) { m_pFilterRecord = pRecord; }
};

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

struct GoldenResult {
    int16_t nStatus = 0;
    int32_t nFormat = 0;
    std::vector<uint16_t> lstSamples;
};

GoldenResult RenderNatively(const OrbelleGoldenCase& c)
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

    GoldenResult result;
    pfRenderLayout layout;
    if (pfDescribeRenderLayout(&record, &layout) == noErr)
        result.nFormat = layout.nFormat;
    GoldenOrbelle plugin;
    plugin.UseRecord(&record);
    result.nStatus = plugin.Process(&record);
    for (int32_t y = 0; y < c.nHeight; ++y)
        for (int32_t x = 0; x < c.nWidth; ++x)
            for (int32_t p = 0; p < nPlanes; ++p)
                result.lstSamples.push_back(out.Get(x, y, p));
    return result;
}

class OrbelleGoldenFormats : public ::testing::TestWithParam<int> {};

// The same table is checked by the Windows build through the test host: a
// mismatch there means that the deliverable computes other bytes.
TEST_P(OrbelleGoldenFormats, RenderTheExpectedBytes)
{
    const OrbelleGoldenCase& c = kOrbelleGoldenCases[GetParam()];
    const GoldenResult result = RenderNatively(c);
    EXPECT_EQ(result.nStatus, noErr) << c.szName;
    EXPECT_EQ(result.nFormat, c.nExpectedFormat) << c.szName;
    const uint64_t nHash = HashSamples(result.lstSamples);
    EXPECT_EQ(nHash, c.nExpectedHash) << c.szName << ": 0x" << std::hex << nHash;
    // Guards the table itself: a render that wrote nothing would hash the
    // image as it was.
    EXPECT_NE(nHash, HashSamples(InputSamples(c))) << c.szName;
}

INSTANTIATE_TEST_SUITE_P(Formats, OrbelleGoldenFormats, ::testing::Range(0, 12));

TEST(OrbelleGolden, ExtraPlanesAndUnselectedPixelsKeepTheImage)
{
    // What the hashes cannot show by themselves: the render reaches only
    // the format's planes and only where the selection lets it.
    for (const OrbelleGoldenCase& c : kOrbelleGoldenCases) {
        const GoldenResult result = RenderNatively(c);
        const int32_t nPlanes = Planes(c);
        const int32_t nFormatPlanes = c.nColourPlanes + (c.bAlpha ? 1 : 0);
        int32_t nChanged = 0;
        for (int32_t y = 0; y < c.nHeight; ++y)
            for (int32_t x = 0; x < c.nWidth; ++x)
                for (int32_t p = 0; p < nPlanes; ++p) {
                    const uint16_t nBefore = ImageSample(c, x, y, p);
                    const uint16_t nAfter = result.lstSamples[(static_cast<size_t>(y) * c.nWidth + x) * nPlanes + p];
                    if (p >= nFormatPlanes || (c.bMask && MaskSample(c, x, y) == 0))
                        ASSERT_EQ(nAfter, nBefore) << c.szName << " at " << x << "," << y << " plane " << p;
                    else
                        nChanged += nAfter != nBefore;
                }
        EXPECT_GT(nChanged, c.nWidth * c.nHeight / 16) << c.szName;  // the ball covers a good part
    }
}

}  // namespace
