// The Windows build's side of the blur along rays' shared table: both
// filters give every case the bytes that the native build computes, at one,
// two and eight threads.
#include "../../native/tessaro/ThreadedHost.h"
#include "VortaneRaysGolden.h"

#include <gtest/gtest.h>

namespace {

TEST(VortaneRaysGolden, GiveTheNativeBuildsBytesAtOneTwoAndEightThreads)
{
    for (const vortanerays::GoldenCase& c : vortanerays::kGoldenCases)
        for (int32_t nThreads : {1, 2, 8}) {
            ThreadedHost host(nThreads);
            const vortanerays::GoldenResult result = vortanerays::RunGolden(c, host);
            EXPECT_EQ(result.nStatus, 0) << "format " << c.nFormat << ", " << nThreads << " threads";
            EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << (c.bSpectral ? ", spectral, " : ", ")
                                                     << nThreads << " threads: 0x" << std::hex << result.nHash;
        }
}

}  // namespace
