#include "pfRunValues.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The two rules that add the preview level: a multiplier keeps what the sum
// gives, a divisor never drops below 1.
struct PreviewLevelCase {
    int32_t nScale;
    int32_t nPreviewLevel;
    double fMultiplier;
    double fDivisor;
};

const PreviewLevelCase kPreviewLevelCases[] = {
    {1, 0, 1.0, 1.0},  // the final render
    {5, 1, 6.0, 6.0},  // a preview reduced by 5, at level 1
    {2, 3, 5.0, 5.0},
    {0, 0, 0.0, 1.0},  // an output wider than its image
    {INT_MAX, 1, 2147483648.0, 2147483648.0},  // past the 32-bit range, not wrapped
};

TEST(pfRunValuesTest, PreviewLevelRulesAddTheLevelToTheReduction)
{
    for (const PreviewLevelCase& c : kPreviewLevelCases) {
        EXPECT_EQ(pfScaleWithPreviewLevel(c.nScale, c.nPreviewLevel), c.fMultiplier)
            << c.nScale << " + " << c.nPreviewLevel;
        EXPECT_EQ(pfDivisorScaleWithPreviewLevel(c.nScale, c.nPreviewLevel), c.fDivisor)
            << c.nScale << " + " << c.nPreviewLevel;
    }
}

}  // namespace
