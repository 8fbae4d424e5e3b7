// Parameter values on trackbar positions: integers one to one, reals in
// hundredths, a tenth of the range a page.
#include "pfTrackbarScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Limits of int32_t, used both as range ends and as the values that out-of-range input is expected
// to saturate to.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

TEST(TrackbarScale, IntegerRangesAndPages)
{
    struct Case {
        int32_t nMin, nMax, nPage;
    };
    // The page is a tenth of the span whichever end is larger, truncated, and never below 1. For
    // example, 255/10 gives 25, 4/10 gives 1, and a zero span gives 1. The full int32 span of
    // 4294967295 must still give 429496729.
    for (const Case& c : {Case{0, 4, 1}, Case{0, 255, 25}, Case{-100, 100, 20}, Case{5, 5, 1}, Case{10, 0, 1},
                          Case{100, 0, 10}, Case{kMinInt, kMaxInt, 429496729}}) {
        pfTrackbarRange range = pfIntTrackbarRange(c.nMin, c.nMax);
        EXPECT_EQ(range.nMin, c.nMin);
        EXPECT_EQ(range.nMax, c.nMax);
        EXPECT_EQ(range.nPage, c.nPage) << c.nMin << ".." << c.nMax;
    }
}

TEST(TrackbarScale, RealRangesInHundredths)
{
    struct Case {
        double fMin, fMax;
        int32_t nMin, nMax, nPage;
    };
    // Ends are scaled by 100. For example, 0.05 becomes 5, and its page of 0.5 is raised to 1.
    // Ends of ±1e300 saturate to the int32 limits, and the page expected there is kMaxInt.
    for (const Case& c : {Case{-25.0, 25.0, -2500, 2500, 500}, Case{0.0, 2.0, 0, 200, 20}, Case{0.0, 0.05, 0, 5, 1},
                          Case{0.0, 1.0, 0, 100, 10}, Case{1.0, 0.0, 100, 0, 10}, Case{-1e300, 1e300, kMinInt, kMaxInt, kMaxInt}}) {
        pfTrackbarRange range = pfFloatTrackbarRange(c.fMin, c.fMax);
        EXPECT_EQ(range.nMin, c.nMin) << c.fMin;
        EXPECT_EQ(range.nMax, c.nMax) << c.fMax;
        EXPECT_EQ(range.nPage, c.nPage) << c.fMin << ".." << c.fMax;
    }
}

TEST(TrackbarScale, PositionsTruncateTowardZeroAndSaturate)
{
    // Truncation toward zero: -0.129 gives -12.9 and then -12, not -13, and 0.999 gives 99, not
    // 100.
    EXPECT_EQ(pfFloatTrackbarPosition(0.5), 50);
    EXPECT_EQ(pfFloatTrackbarPosition(-0.129), -12);
    EXPECT_EQ(pfFloatTrackbarPosition(0.999), 99);
    EXPECT_EQ(pfFloatTrackbarPosition(1e20), kMaxInt);
    EXPECT_EQ(pfFloatTrackbarPosition(-1e20), kMinInt);
    // The inverse divides by 100: position -2500 maps back to -25.0.
    EXPECT_DOUBLE_EQ(pfFloatFromTrackbar(50), 0.5);
    EXPECT_DOUBLE_EQ(pfFloatFromTrackbar(-2500), -25.0);
}

TEST(TrackbarScale, TheFourStepsEndOnTheValueWithoutOverflow)
{
    struct Case {
        int32_t nValue;
        int32_t a[4];
    };
    // The sequence is one below, the value, one above, the value. Whichever step would leave the
    // int32 range is clamped to the limit, so every sequence still ends on the value.
    for (const Case& c : {Case{3, {2, 3, 4, 3}}, Case{kMaxInt, {kMaxInt - 1, kMaxInt, kMaxInt, kMaxInt}},
                          Case{kMinInt, {kMinInt, kMinInt, kMinInt + 1, kMinInt}}}) {
        pfTrackbarSteps steps = pfIntTrackbarSteps(c.nValue);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(steps.anPosition[i], c.a[i]) << c.nValue << " step " << i;
    }
    // Reals step by a whole unit, 100 positions, and go above first: 0.5 gives 150, 50, -50, 50.
    pfTrackbarSteps steps = pfFloatTrackbarSteps(0.5);
    EXPECT_EQ(steps.anPosition[0], 150);
    EXPECT_EQ(steps.anPosition[1], 50);
    EXPECT_EQ(steps.anPosition[2], -50);
    EXPECT_EQ(steps.anPosition[3], 50);
}

}  // namespace
