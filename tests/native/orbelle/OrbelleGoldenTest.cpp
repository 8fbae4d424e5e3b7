// What Orbelle's golden hashes cannot show by themselves (the hashes are
// checked with the other plug-ins' in the shared suite): each case reaches
// its format, and the render reaches only the format's planes and only where
// the selection lets it.
#include "OrbelleGolden.h"

#include <gtest/gtest.h>

using namespace orbellegolden;

namespace {

TEST(OrbelleGolden, ExtraPlanesAndUnselectedPixelsKeepTheImage)
{
    for (const OrbelleGoldenCase& c : kOrbelleGoldenCases) {
        const RenderResult result = RenderInProcess(c, 2);
        EXPECT_EQ(result.nStatus, noErr) << c.szName;
        EXPECT_EQ(result.nFormat, c.nExpectedFormat) << c.szName;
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
        // Guards the table itself: a render that wrote nothing would hash
        // the image as it was.
        EXPECT_NE(result.nHash, HashSamples(InputSamples(c))) << c.szName;
    }
}

}  // namespace
