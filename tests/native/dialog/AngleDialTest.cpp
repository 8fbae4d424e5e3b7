// Angles as turns and degrees, the dial turned by the mouse, and its needle.
#include "pfAngleDial.h"

#include <gtest/gtest.h>

namespace {

TEST(AngleDial, SplitsAValueIntoWholeTurnsAndDegreesWithinTheTurn)
{
    struct Case {
        double fValue;
        int32_t nTurns;
        double fDegrees;
    };
    const Case kCases[] = {
        {400.0, 1, 40.0}, {-30.0, -1, 330.0}, {0.0, 0, 0.0},      {45.0, 0, 45.0},
        {360.0, 1, 0.0},  {-360.0, -1, 0.0},  {720.5, 2, 0.5},    {-725.0, -3, 355.0},
    };
    for (const Case& c : kCases) {
        int32_t nTurns = 99;
        double fDegrees = -1.0;
        pfSplitTurns(c.fValue, &nTurns, &fDegrees);
        EXPECT_EQ(nTurns, c.nTurns) << c.fValue;
        EXPECT_NEAR(fDegrees, c.fDegrees, 1e-9) << c.fValue;
        EXPECT_GE(fDegrees, 0.0);
        EXPECT_LT(fDegrees, 360.0);
    }
}

TEST(AngleDial, PointsClockwiseFromStraightUpInTheNearestTurn)
{
    struct Case {
        double fCurrent;
        int32_t dx;
        int32_t dy;
        double fExpected;
    };
    const Case kCases[] = {
        {0.0, 0, -10, 0.0},       // up
        {0.0, 10, 0, 90.0},       // right
        {0.0, 0, 10, 180.0},      // down: opposite directions stay in the turn
        {0.0, -10, 0, -90.0},     // left: direction 270, nearest to 0 in the turn before
        {180.0, -10, 0, 270.0},   // the same direction seen from 180
        {350.0, 10, -100, 365.7105931},  // dragging past straight up counts a turn up
        {10.0, -10, -100, -5.7105931},   // and down
        {725.0, 10, 0, 810.0},    // the current turn is kept
    };
    for (const Case& c : kCases) {
        double fNew = 12345.0;
        ASSERT_TRUE(pfAngleFromOffset(c.fCurrent, c.dx, c.dy, &fNew)) << c.dx << "," << c.dy;
        EXPECT_NEAR(fNew, c.fExpected, 1e-4) << "from " << c.fCurrent << " by " << c.dx << "," << c.dy;
    }
}

TEST(AngleDial, TheCentreItselfChangesNothing)
{
    double fNew = 42.0;
    EXPECT_FALSE(pfAngleFromOffset(350.0, 0, 0, &fNew));
    EXPECT_EQ(fNew, 42.0);
}

TEST(AngleDial, TheNeedlePointsUpAtZeroAndRightAtNinety)
{
    struct Case {
        double fDegrees;
        int32_t x;
        int32_t y;
    };
    // Coordinates truncate toward zero: at 90 degrees the cosine is a hair
    // above 0, so y lands on 49.
    for (const Case& c : {Case{0.0, 50, 10}, Case{90.0, 90, 49}, Case{180.0, 50, 90}, Case{270.0, 10, 50}}) {
        int32_t x = 0, y = 0;
        pfDialTip(50, 50, 40, c.fDegrees, &x, &y);
        EXPECT_EQ(x, c.x) << c.fDegrees;
        EXPECT_EQ(y, c.y) << c.fDegrees;
    }
}

}  // namespace
