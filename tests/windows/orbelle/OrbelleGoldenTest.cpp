// Orbelle.8bf in the test host, under Wine, on every pixel format: its
// default render must be the very bytes of the native build, whose hashes
// the shared table holds.
#include "OrbelleGolden.h"
#include "OrbelleHostSupport.h"

#include <gtest/gtest.h>

using namespace orbellegolden;
using namespace orbellehost;

namespace {

class OrbelleGoldenFormats : public ::testing::TestWithParam<int> {};

TEST_P(OrbelleGoldenFormats, RenderTheBytesOfTheNativeBuild)
{
    const OrbelleGoldenCase& c = kOrbelleGoldenCases[GetParam()];
    ASSERT_TRUE(OrbelleBuilt()) << "the build makes " << OrbellePath();

    TestImage image(c.nWidth, c.nHeight, c.nColourPlanes, c.bAlpha, c.nDepth, c.nExtraPlanes);
    for (int32_t y = 0; y < c.nHeight; ++y)
        for (int32_t x = 0; x < c.nWidth; ++x)
            for (int32_t p = 0; p < Planes(c); ++p)
                image.Set(x, y, p, ImageSample(c, x, y, p));
    ASSERT_TRUE(image.Samples() == InputSamples(c)) << c.szName;

    TestHost host;
    host.SetImage(image);
    if (c.bMask) {
        TestImage mask(c.nWidth, c.nHeight, 1, false, c.nDepth);
        for (int32_t y = 0; y < c.nHeight; ++y)
            for (int32_t x = 0; x < c.nWidth; ++x)
                mask.Set(x, y, 0, MaskSample(c, x, y));
        std::string strError;
        ASSERT_TRUE(host.SetMask(mask, strError)) << strError;
    }
    host.Options().nImageMode = c.nImageMode;
    host.Options().nRowPadding = c.nRowPadding;
    // Every parameter at its default, whatever an earlier run left behind.
    host.Options().fDescriptor = true;
    host.Options().nPlayInfo = plugInDialogSilent;
    host.Options().lstDescriptor = DefaultDescriptor();
    ASSERT_TRUE(host.Load(OrbellePath())) << host.Error();
    ASSERT_EQ(host.RunFilter(), noErr) << c.szName;
    ExpectNothingLeftBehind(host, c.szName);

    const uint64_t nHash = HashSamples(host.Result().Samples());
    EXPECT_EQ(nHash, c.nExpectedHash) << c.szName << ": 0x" << std::hex << nHash;
}

INSTANTIATE_TEST_SUITE_P(Formats, OrbelleGoldenFormats, ::testing::Range(0, 12));

}  // namespace
