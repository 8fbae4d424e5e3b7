// The native build's side of the shared table: the plug-in object renders
// every case to the expected bytes.
#include "QuadrillGolden.h"

#include <gtest/gtest.h>

namespace {

class QuadrillGoldenFormats : public ::testing::TestWithParam<int> {};

TEST_P(QuadrillGoldenFormats, RenderTheTablesBytes)
{
    const quadrillgolden::QuadrillGoldenCase& c = quadrillgolden::kQuadrillGoldenCases[GetParam()];
    const quadrillgolden::InProcessResult result = quadrillgolden::RenderInProcess(c);
    EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat;
    // A table of untouched images would prove nothing: most samples change.
    EXPECT_GT(result.nChangedSamples, quadrillgolden::kWidth * quadrillgolden::kHeight *
                                          quadrillgolden::Planes(c.nFormat) / 2)
        << "format " << c.nFormat << ", blur " << c.nBlur;
    EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", blur " << c.nBlur << ": 0x" << std::hex
                                             << result.nHash;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuadrillGoldenFormats, ::testing::Range(0, 36));

}  // namespace
