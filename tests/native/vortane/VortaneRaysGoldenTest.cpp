// The native build's side of the shared table: both blurs along rays give
// every case's bytes at one, two and eight threads.
#include "../tessaro/ThreadedHost.h"
#include "VortaneRaysGolden.h"

#include <gtest/gtest.h>

namespace {

class VortaneRaysGolden : public ::testing::TestWithParam<size_t> {};

TEST_P(VortaneRaysGolden, GiveTheTablesBytesAtOneTwoAndEightThreads)
{
    const vortanerays::GoldenCase& c = vortanerays::kGoldenCases[GetParam()];
    for (int32_t nThreads : {1, 2, 8}) {
        ThreadedHost host(nThreads);
        const vortanerays::GoldenResult result = vortanerays::RunGolden(c, host);
        EXPECT_EQ(result.nStatus, 0) << "format " << c.nFormat;
        // A table of untouched images would prove nothing.
        EXPECT_GT(result.nChanged, vortanerays::kWidth * vortanerays::kHeight / 2) << "format " << c.nFormat;
        EXPECT_EQ(result.nHash, c.nExpectedHash)
            << "case " << GetParam() << ", " << nThreads << " threads: 0x" << std::hex << result.nHash;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VortaneRaysGolden,
                         ::testing::Range(size_t(0), sizeof(vortanerays::kGoldenCases) /
                                                         sizeof(vortanerays::kGoldenCases[0])));

}  // namespace
