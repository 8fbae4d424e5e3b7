#include "RenderGolden.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace {

class RenderGoldenFormats : public ::testing::TestWithParam<int> {};

// The same table is checked by the Windows build: a mismatch there means a
// difference in layout, dispatch or floating point between the builds.
TEST_P(RenderGoldenFormats, ComputeTheExpectedBytes)
{
    const golden::RenderGoldenCase& c = golden::kRenderGoldenCases[GetParam()];
    const golden::RenderGoldenResult result = golden::RenderGolden(c);
    EXPECT_EQ(result.nStatus, noErr) << c.szName;
    EXPECT_EQ(result.nFormat, c.nExpectedFormat) << c.szName;
    EXPECT_EQ(result.nHash, c.nExpectedHash) << c.szName << ": 0x" << std::hex << result.nHash;
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderGoldenFormats, ::testing::Range(0, 12));

TEST(RenderGolden, TheRenderChangesTheDestination)
{
    // Guards the table itself: a run function that wrote nothing would hash
    // the untouched destination, which differs from every expected hash.
    for (const golden::RenderGoldenCase& c : golden::kRenderGoldenCases) {
        golden::RenderGoldenCase untouched = c;
        untouched.nImageMode = plugInModeLabColor;  // dispatched to nothing
        const golden::RenderGoldenResult result = golden::RenderGolden(untouched);
        EXPECT_EQ(result.nFormat, 0);
        EXPECT_EQ(result.nStatus, filterBadMode) << c.szName;
        EXPECT_NE(result.nHash, c.nExpectedHash) << c.szName;
    }
}

}  // namespace
