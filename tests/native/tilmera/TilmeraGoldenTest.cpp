// The native build's side of the shared table: the plug-in object renders
// every case to the expected bytes, whatever the number of threads.
#include "TilmeraGolden.h"

#include <gtest/gtest.h>

namespace {

class TilmeraGoldenFormats : public ::testing::TestWithParam<int> {};

TEST_P(TilmeraGoldenFormats, RenderTheTablesBytesAtOneTwoAndEightThreads)
{
    const tilmeragolden::TilmeraGoldenCase& c = tilmeragolden::kTilmeraGoldenCases[GetParam()];
    for (int32_t nThreads : {1, 2, 8}) {
        const tilmeragolden::InProcessResult result = tilmeragolden::RenderInProcess(c, nThreads);
        EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", " << nThreads << " threads";
        // A table of untouched images would prove nothing.
        EXPECT_GT(result.nChangedSamples, tilmeragolden::kWidth * tilmeragolden::kHeight *
                                              tilmeragolden::Planes(c.nFormat) / 2)
            << "format " << c.nFormat;
        EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << (c.bMask ? " with" : " without")
                                                 << " a selection, " << nThreads << " threads: 0x" << std::hex
                                                 << result.nHash;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TilmeraGoldenFormats, ::testing::Range(0, 12));

}  // namespace
