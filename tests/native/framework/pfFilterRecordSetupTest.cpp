/*
 * Tests pfFilter::SetupFilterRecord, which prepares a record for a request reduced by a factor,
 * and the scale queries and ScaleRect that rest on it. Each test builds a FakeHostRecord, changes
 * a few fields and calls the setup. It then checks the rectangles, rates, paddings, plane range,
 * autoMask and the advanceState call it leaves.
 */
#include "FakeHostRecord.h"
#include "TestFilter.h"

#include <gtest/gtest.h>

namespace {

// Compares in Rect's field order: top, left, bottom, right.
bool Same(const Rect& r, int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    return r.top == top && r.left == left && r.bottom == bottom && r.right == right;
}

TEST(SetupFilterRecord, ScalesTheRequestAndKeepsTheFilterRectWhole)
{
    FakeHostRecord host;
    FilterRecord& r = host.record;
    r.imageSize = Point{801, 1001};
    r.haveMask = true;
    // For a factor of 4, filterRect stays at the whole 801 × 1001 image. In, out and mask rects
    // shrink to 801/4 = 200 and 1001/4 = 250, truncated. Rates carry the factor shifted left 16
    // bits. Input and output padding are 255, mask padding is 0. The host is advanced exactly
    // once.
    EXPECT_EQ(pfFilter::SetupFilterRecord(&r, 4), 0);
    EXPECT_TRUE(Same(r.filterRect, 0, 0, 801, 1001));
    EXPECT_TRUE(Same(r.inRect, 0, 0, 200, 250));
    EXPECT_TRUE(Same(r.outRect, 0, 0, 200, 250));
    EXPECT_TRUE(Same(r.maskRect, 0, 0, 200, 250));
    EXPECT_EQ(r.inputRate, 0x00040000);
    EXPECT_EQ(r.maskRate, 0x00040000);
    EXPECT_EQ(r.inputPadding, 255);
    EXPECT_EQ(r.outputPadding, 255);
    EXPECT_EQ(r.maskPadding, 0);
    EXPECT_FALSE(r.wantsAbsolute);
    EXPECT_EQ(host.advanceCalls, 1);
}

TEST(SetupFilterRecord, FactorZeroActsAsOneAndNoMaskLeavesMaskRectAlone)
{
    FakeHostRecord host;
    FilterRecord& r = host.record;
    r.maskRect = Rect{7, 7, 7, 7};
    // A factor of 0 yields the full 100 × 200 rect and rate 0x00010000. With haveMask false,
    // maskRect keeps its earlier value.
    pfFilter::SetupFilterRecord(&r, 0);
    EXPECT_TRUE(Same(r.inRect, 0, 0, 100, 200));
    EXPECT_EQ(r.inputRate, 0x00010000);
    EXPECT_TRUE(Same(r.maskRect, 7, 7, 7, 7));
}

TEST(SetupFilterRecord, RequestsEveryInterleavedPlane)
{
    // inHiPlane is the sum of the five counts minus one. For example, 3 + 1 + 1 + 1 = 6 gives 5,
    // whatever planes says. When every count is zero, planes minus one is used: 5 gives 4.
    struct Case {
        int16_t planes, layer, transparency, layerMasks, inverted, nonLayer;
        int16_t expectedHi;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 1},  // grey with transparency
        {3, 3, 0, 0, 0, 0, 2},  // plain RGB
        {3, 0, 0, 0, 0, 3, 2},  // RGB without layers
        {4, 3, 1, 1, 1, 0, 5},  // RGB with transparency and two masks
        {5, 0, 0, 0, 0, 0, 4},  // counts left at zero: planes decides
    };
    for (const Case& c : cases) {
        FakeHostRecord host;
        FilterRecord& r = host.record;
        r.planes = c.planes;
        r.inLayerPlanes = c.layer;
        r.inTransparencyMask = c.transparency;
        r.inLayerMasks = c.layerMasks;
        r.inInvertedLayerMasks = c.inverted;
        r.inNonLayerPlanes = c.nonLayer;
        pfFilter::SetupFilterRecord(&r, 1);
        EXPECT_EQ(r.inLoPlane, 0);
        EXPECT_EQ(r.outLoPlane, 0);
        EXPECT_EQ(r.inHiPlane, c.expectedHi);
        EXPECT_EQ(r.outHiPlane, c.expectedHi);
    }
}

TEST(SetupFilterRecord, TurnsOffTheHostsMaskingOnlyForANonFloatingSelection)
{
    struct Case {
        bool haveMask, isFloating, expectedAutoMask;
    } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    for (const Case& c : cases) {
        FakeHostRecord host;
        host.record.autoMask = true;
        host.record.haveMask = c.haveMask;
        host.record.isFloating = c.isFloating;
        pfFilter::SetupFilterRecord(&host.record, 1);
        EXPECT_EQ(bool(host.record.autoMask), c.expectedAutoMask);
    }
}

TEST(ScaleQueries, GiveTheReductionAndNeverDivideByZero)
{
    struct Case {
        int16_t imageSide;
        uint32_t factor;
        int32_t expected;
    } cases[] = {{10, 3, 3}, {11, 4, 5}, {1001, 4, 4}, {100, 1, 1}, {3, 8, 3}};
    for (const Case& c : cases) {
        FakeHostRecord host;
        TestFilter filter;
        host.record.imageSize = Point{c.imageSide, c.imageSide};
        pfFilter::SetupFilterRecord(&host.record, c.factor);
        int16_t result = 0;
        // The continue selector hands the prepared record to the filter before its scales are
        // read.
        pfDispatchEntry(&filter, filterSelectorContinue, &host.record, nullptr, &result);
        EXPECT_EQ(filter.GetHorizontalScale(), c.expected) << c.imageSide << "/" << c.factor;
        EXPECT_EQ(filter.GetVerticalScale(), c.expected) << c.imageSide << "/" << c.factor;
    }
}

TEST(ScaleRect, SignExtendsThenDividesUnsigned)
{
    Rect r{-4, 6, 9, 32767};
    ScaleRect(&r, 1, 2);
    // Each side is divided by 2 here. -4 is sign-extended to 0xFFFFFFFC, then divided unsigned,
    // giving 0x7FFFFFFE. Its low 16 bits, 0xFFFE, read back as -2. The positive sides divide
    // plainly: 9 gives 4 and 32767 gives 16383.
    EXPECT_EQ(r.top, int16_t((0xFFFFFFFCu / 2u) & 0xFFFF));
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(r.right, 16383);
}

}  // namespace
