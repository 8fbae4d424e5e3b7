// The render path built for Windows must compute the very bytes that the
// native build computes: the expected hashes are the native build's.
#include "RenderGolden.h"

#include <gtest/gtest.h>

namespace {

class RenderGoldenFormats : public ::testing::TestWithParam<int> {};

TEST_P(RenderGoldenFormats, ComputeTheSameBytesAsTheNativeBuild)
{
    const golden::RenderGoldenCase& c = golden::kRenderGoldenCases[GetParam()];
    const golden::RenderGoldenResult result = golden::RenderGolden(c);
    EXPECT_EQ(result.nStatus, noErr) << c.szName;
    EXPECT_EQ(result.nFormat, c.nExpectedFormat) << c.szName;
    EXPECT_EQ(result.nHash, c.nExpectedHash) << c.szName << ": 0x" << std::hex << result.nHash;
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderGoldenFormats, ::testing::Range(0, 12));

}  // namespace
