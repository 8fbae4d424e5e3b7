// The native build's side of the shared table: the plug-in object renders
// every case to the expected bytes, whatever the number of threads.
#include "TessaroGolden.h"

#include <gtest/gtest.h>

namespace {

class TessaroGoldenFormats : public ::testing::TestWithParam<int> {};

TEST_P(TessaroGoldenFormats, RenderTheTablesBytesAtOneTwoAndEightThreads)
{
    const tessarogolden::TessaroGoldenCase& c = tessarogolden::kTessaroGoldenCases[GetParam()];
    for (int32_t nThreads : {1, 2, 8}) {
        const tessarogolden::InProcessResult result = tessarogolden::RenderInProcess(c, nThreads);
        EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", " << nThreads << " threads";
        // A table of untouched images would prove nothing: nearly every
        // sample is written with a cell's mean.
        EXPECT_GT(result.nChangedSamples, tessarogolden::kWidth * tessarogolden::kHeight *
                                              tessarogolden::Planes(c.nFormat) * 3 / 4)
            << "format " << c.nFormat;
        EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", selection alters "
                                                 << c.nSelectionAlter << ", " << nThreads << " threads: 0x"
                                                 << std::hex << result.nHash;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TessaroGoldenFormats, ::testing::Range(0, 24));

}  // namespace
