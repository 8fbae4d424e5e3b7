/*
 * Tests the shared random generator and each parameter type's Randomize: which draws it takes, how
 * the amount scales the move, how results come back into range, and how many callbacks run.
 * Further tests cover extreme amounts, inverted bounds and the full int32 range. pfRandomSeed
 * resets state that all parameters share, so each case reseeds first. Many cases then read the
 * next raw draw to prove how many draws Randomize consumed. Expected values are traced from the
 * seed-1 sequence 41, 18467, 6334, 26500.
 */
#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Seeds with 1 and skips the first nSkip draws.
void SeedAndSkip(int nSkip)
{
    // Skipping lets a case start later in the sequence; with nSkip 3, the next draw is the fourth,
    // 26500.
    pfRandomSeed(1);
    for (int i = 0; i < nSkip; ++i)
        pfRandomNext();
}

TEST(RandomGenerator, GivesTheLinearCongruentialSequence)
{
    pfRandomSeed(1);
    for (int32_t g : kDrawsOfSeed1)
        EXPECT_EQ(pfRandomNext(), g);
    pfRandomSeed(1);
    // After reseeding, pfRandomDraw yields Draw(41), tying the scaled draw to the first raw value
    // of seed 1.
    EXPECT_EQ(pfRandomDraw(), Draw(41));
}

TEST(Randomize, DoesNothingAndDrawsNothingWhenNotRandomizable)
{
    pfParameterFloat f;
    f.SetMax(10.0, false);
    f.SetValue(3.0);
    f.SetRandomizable(false);
    CallbackLog log;
    log.Watch(f);
    pfRandomSeed(1);
    f.Randomize(1.0);
    EXPECT_EQ(f.GetValue(), 3.0);
    EXPECT_TRUE(log.lstCalls.empty());
    // The next raw draw is still the first of seed 1, so Randomize consumed nothing.
    EXPECT_EQ(pfRandomNext(), kDrawsOfSeed1[0]);
}

TEST(Randomize, BoolTakesTheParityOfOneDrawWhateverTheAmount)
{
    pfParameterBool b;
    b.SetValue(true);
    CallbackLog log;
    log.Watch(b);
    pfRandomSeed(1);
    // Odd draws give false and even draws give true. Amount 0 does not stop the flip: 41 and 18467
    // are odd, 6334 and 26500 even.
    const bool expected[] = {false, false, true, true};  // 41, 18467, 6334, 26500
    for (bool e : expected) {
        b.Randomize(0.0);
        EXPECT_EQ(b.GetValue(), e);
    }
    EXPECT_EQ(log.CountFor(&b), 4) << "one callback per randomize";
}

TEST(Randomize, FloatMovesByTheDrawAndRunsItsCallbackTwice)
{
    pfParameterFloat f;
    f.SetMax(2.0, false);
    f.SetValue(1.0);
    CallbackLog log;
    log.Watch(f);
    pfRandomSeed(1);
    f.Randomize(1.0);
    // With r = 41/32767 ≈ 0.00125 and width 2, the value is 1 + (−0.49875) × 2 ≈ 0.0025, well
    // inside 0..2.
    EXPECT_DOUBLE_EQ(f.GetValue(), 1.0 + (Draw(41) - 0.5) * 2.0);
    // The float runs its callback twice per Randomize, once more than the bool.
    EXPECT_EQ(log.CountFor(&f), 2);
}

TEST(Randomize, AmountZeroMovesAValueOnAWholeNumberMaximumJustBelowIt)
{
    struct Case {
        double fMin, fMax, fValue, fExpected;
    };
    // At amount 0, a value exactly on a whole-number maximum lands 0.0001 below it (360 becomes
    // 359.9999). Values inside the range stay as they are.
    const Case cases[] = {
        {0.0, 1.0, 1.0, 0.9999},
        {0.0, 360.0, 360.0, 359.9999},
        {0.0, 360.0, 50.0, 50.0},
        {-25.0, 25.0, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        pfParameterFloat f;
        f.SetMin(c.fMin, true);
        f.SetMax(c.fMax, true);
        f.SetValue(c.fValue);
        f.Randomize(0.0);
        EXPECT_NEAR(f.GetValue(), c.fExpected, 1e-9) << c.fValue;
    }
    pfParameterPosition pos;
    pos.SetValue(1.0, 0.5);
    pos.Randomize(0.0);
    // Only the component on its maximum moves: x at 1.0 becomes 0.9999, while y at 0.5 is
    // untouched.
    EXPECT_NEAR(pos.GetX(), 0.9999, 1e-12);
    EXPECT_NEAR(pos.GetY(), 0.5, 1e-12);

    pfParameterRGB rgb;
    rgb.Randomize(0.0);
    // All three components of a default RGB end at 0.9999 after an amount-0 randomize.
    EXPECT_NEAR(rgb.GetRed(), 0.9999, 1e-12);
    EXPECT_NEAR(rgb.GetGreen(), 0.9999, 1e-12);
    EXPECT_NEAR(rgb.GetBlue(), 0.9999, 1e-12);
}

TEST(Randomize, IntRoundsTheFoldedValue)
{
    struct Case {
        int32_t nMin, nMax, nValue;
        double fAmount;
        int nSkip;
        int32_t nExpected;
    };
    const Case cases[] = {
        // r = 41/32767: t = 2 + (r - 0.5) * 4 = 0.005, rounds to 0.
        {0, 4, 2, 1.0, 0, 0},
        // r = 26500/32767: t = 2 + 0.3087 * 4 = 3.23, rounds to 3.
        {0, 4, 2, 1.0, 3, 3},
        // Amount 0 keeps values of a range that does not go below 0 ...
        {0, 4, 4, 0.0, 0, 4},
        // ... and the top of a range that does.
        {-5, 5, 5, 0.0, 0, 5},
    };
    // Unlike the float cases, an int on its maximum keeps it at amount 0, whether or not the range
    // goes below 0.
    for (const Case& c : cases) {
        pfParameterInt n;
        n.SetMin(c.nMin, true);
        n.SetMax(c.nMax, false);
        n.SetValue(c.nValue);
        SeedAndSkip(c.nSkip);
        n.Randomize(c.fAmount);
        EXPECT_EQ(n.GetValue(), c.nExpected) << c.nValue << " with amount " << c.fAmount;
    }
}

TEST(Randomize, ListTakesAnAmountAboveTwoAsTwo)
{
    struct Case {
        double fAmount;
        int32_t nExpected;
    };
    // The fourth draw of seed 1 (26500) from value 2 of four entries. A
    // typed amount above 2 randomizes as 2 does, never freezes the list.
    const Case cases[] = {{1.0, 3}, {2.0, 4}, {3.0, 4}, {1e6, 4}, {kInf, 4}};
    for (const Case& c : cases) {
        pfParameterList list;
        for (const char* s : {"a", "b", "c", "d"})
            list.AddEntry(s);
        list.SetValue(2);
        CallbackLog log;
        log.Watch(list);
        // Three skips make 26500 the draw that the list consumes.
        SeedAndSkip(3);
        list.Randomize(c.fAmount);
        EXPECT_EQ(list.GetValue(), c.nExpected) << c.fAmount;
        EXPECT_EQ(log.CountFor(&list), 2) << "setter and Validate";
        // The next raw draw is the fifth, so the list used exactly one whatever its amount.
        EXPECT_EQ(pfRandomNext(), kDrawsOfSeed1[4]) << "exactly one draw";
    }
}

TEST(Randomize, RGBTakesAnAmountAboveTwoAsTwo)
{
    pfParameterRGB a;
    pfParameterRGB b;
    a.SetValue(0.2, 0.4, 0.6);
    b.SetValue(0.2, 0.4, 0.6);
    pfRandomSeed(1);
    a.Randomize(2.0);
    pfRandomSeed(1);
    // Amount 50 must give the same components as amount 2 from the same seed.
    b.Randomize(50.0);
    EXPECT_EQ(a.GetRed(), b.GetRed());
    EXPECT_EQ(a.GetGreen(), b.GetGreen());
    EXPECT_EQ(a.GetBlue(), b.GetBlue());
    double fRed = 0.2 + (Draw(41) - 0.5) * 2.0;
    // 0.2 + (0.00125 − 0.5) × 2 ≈ −0.7975 leaves the range. The expected red is that value folded
    // back into range by the same helper.
    MirrorIntoRange(fRed, 1);
    EXPECT_DOUBLE_EQ(a.GetRed(), fRed);
}

TEST(Randomize, PositionDrawsXThenYAndStaysInsideTheImage)
{
    pfParameterPosition pos;
    pos.SetValue(0.5, 0.5);
    pfRandomSeed(1);
    pos.Randomize(1.0);
    EXPECT_DOUBLE_EQ(pos.GetX(), 0.5 + (Draw(41) - 0.5));
    // x uses the first draw and y the second, each moving by (r − 0.5) across the unit image.
    EXPECT_DOUBLE_EQ(pos.GetY(), 0.5 + (Draw(18467) - 0.5));
}

// Amounts that overflow or are not numbers leave every value finite and, where
// the type has a range, inside it.
TEST(Randomize, ExtremeAmountsKeepValuesFinite)
{
    // These cover overflowing, infinite and not-a-number amounts in both signs.
    const double amounts[] = {1e300, -1e300, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};
    for (double fAmount : amounts) {
        // Seed 7 fixes the draws, so a failure for one amount reproduces.
        pfRandomSeed(7);
        pfParameterFloat f;
        f.SetMin(-10.0, false);
        f.SetMax(10.0, false);
        f.SetValue(1.0);
        f.Randomize(fAmount);
        EXPECT_TRUE(std::isfinite(f.GetValue())) << fAmount;

        pfParameterPosition pos;
        pos.Randomize(fAmount);
        EXPECT_TRUE(pos.GetX() >= 0.0 && pos.GetX() <= 1.0) << fAmount;
        EXPECT_TRUE(pos.GetY() >= 0.0 && pos.GetY() <= 1.0) << fAmount;

        pfParameterRGB rgb;
        rgb.Randomize(fAmount);
        EXPECT_TRUE(rgb.GetRed() >= 0.0 && rgb.GetRed() <= 1.0) << fAmount;

        pfParameterInt n;
        n.SetMin(0, false);
        n.SetMax(100, false);
        n.SetValue(50);
        n.Randomize(fAmount);
        EXPECT_TRUE(n.GetValue() >= 0 && n.GetValue() <= 100) << fAmount;

        pfParameterList list;
        list.AddEntry("a");
        list.AddEntry("b");
        list.Randomize(fAmount);
        // List values are one-based, so with two entries only 1 and 2 are valid.
        EXPECT_TRUE(list.GetValue() == 1 || list.GetValue() == 2) << fAmount;
    }
}

TEST(Randomize, IntOverTheWholeInt32RangeDoesNotOverflow)
{
    pfParameterInt n;
    n.SetMin(std::numeric_limits<int32_t>::min(), false);
    n.SetMax(std::numeric_limits<int32_t>::max(), false);
    // The width max − min is 2^32 − 1, which does not fit an int32. The test passes by finishing
    // without undefined results over ten seeds.
    for (int i = 0; i < 10; ++i) {
        pfRandomSeed(static_cast<uint32_t>(i));
        n.Randomize(1.0);
    }
    SUCCEED();
}

TEST(Randomize, BoundsInTheWrongOrderKeepTheValue)
{
    pfParameterFloat f;
    f.SetMin(5.0, false);
    f.SetMax(1.0, false);
    f.SetValue(3.0);
    CallbackLog log;
    log.Watch(f);
    // With min above max, the value stays at 3, yet the float still runs its two callbacks.
    f.Randomize(1.0);
    EXPECT_EQ(f.GetValue(), 3.0);
    EXPECT_EQ(log.CountFor(&f), 2);

    pfParameterInt n;
    n.SetMin(5, false);
    n.SetMax(1, false);
    n.SetValue(3);
    n.Randomize(1.0);
    EXPECT_EQ(n.GetValue(), 3);
}

}  // namespace
