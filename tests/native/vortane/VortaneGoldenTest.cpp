// The native build's side of the shared table: the plug-in object renders
// every case to the expected bytes, whatever the number of threads.
#include "VortaneGolden.h"

#include <gtest/gtest.h>

namespace {

class VortaneGoldenFormats : public ::testing::TestWithParam<int> {};

TEST_P(VortaneGoldenFormats, RenderTheTablesBytesAtOneTwoAndEightThreads)
{
    const vortanegolden::VortaneGoldenCase& c = vortanegolden::kVortaneGoldenCases[GetParam()];
    for (int32_t nThreads : {1, 2, 8}) {
        const vortanegolden::InProcessResult result = vortanegolden::RenderInProcess(c, nThreads);
        EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", " << nThreads << " threads";
        // A table of untouched images would prove nothing; the alpha modes
        // change the transparency alone.
        EXPECT_GT(result.nChangedSamples, vortanegolden::kWidth * vortanegolden::kHeight / 8) << "format " << c.nFormat;
        EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", mode " << c.nMode << ", blend "
                                                 << c.nBlendMode << ", " << nThreads << " threads: 0x" << std::hex
                                                 << result.nHash;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VortaneGoldenFormats, ::testing::Range(0, 24));

}  // namespace
