/*
 * Tests MapOutsideCoordinate, which takes an integer or double coordinate and an extent n. When
 * the value lies in [0, n) it returns true and leaves the value alone; otherwise it returns false
 * and, in modes 1, 2 and 3, moves the value into [0, n) by clamping, mirroring or repeating, while
 * other modes leave it unchanged. Worked tables fix each mode's exact results at extent 10. Later
 * tests check the range guarantee at extreme values and the period of repeat and mirror, and
 * confirm that pfOutsideDetail::Remainder matches std::fmod bit for bit.
 */
#include "MapOutsideCoordinate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// A float fold that lands exactly on 10 is pulled just below it: mirror of 10.0 and of -10.0, and
// repeat of -10.0, all give this value. Border gives 9 instead, and the integer forms give 9 or 0.
constexpr double kNearEdge = 10 - 0.0001;

// Expected v after the call for modes 1, 2 and 3, indexed by nMode - 1.
struct IntegerCase {
    int32_t v;
    int32_t nBorder;
    int32_t nMirror;
    int32_t nRepeat;
};

// Extent 10. Repeat is a true modulo: whole negative multiples land on 0.
const IntegerCase kIntegerCases[] = {
    {-21, 0, 1, 9}, {-20, 0, 0, 0}, {-19, 0, 1, 1}, {-11, 0, 9, 9}, {-10, 0, 9, 0}, {-9, 0, 9, 1},
    {-1, 0, 1, 9},  {10, 9, 9, 0},  {11, 9, 8, 1},  {15, 9, 4, 5},  {20, 9, 0, 0},  {29, 9, 9, 9},
};

TEST(MapOutsideCoordinateInteger, FoldsTheWorkedValues)
{
    for (const IntegerCase& c : kIntegerCases) {
        const int32_t kExpected[3] = {c.nBorder, c.nMirror, c.nRepeat};
        for (int32_t nMode = 1; nMode <= 3; ++nMode) {
            int32_t v = c.v;
            // Every tabled value lies outside [0, 10), so each mode must report false.
            EXPECT_FALSE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_EQ(v, kExpected[nMode - 1]) << "v " << c.v << " mode " << nMode;
        }
    }
}

// The float forms clamp border to n - 1 like the integers, but mirror and repeat keep the
// fraction: -10.5 mirrors to 9.5 and repeats to 9.5.
struct FloatCase {
    double v;
    double fBorder;
    double fMirror;
    double fRepeat;
};

// Extent 10. Repeat sends a negative whole multiple to the last position.
const FloatCase kFloatCases[] = {
    {-20.0, 0, 0, kNearEdge},  {-10.5, 0, 9.5, 9.5}, {-10.0, 0, kNearEdge, kNearEdge}, {-9.5, 0, 9.5, 0.5},
    {-0.5, 0, 0.5, 9.5},       {10.0, 9, kNearEdge, 0}, {10.5, 9, 9.5, 0.5},    {12.5, 9, 7.5, 2.5},
    {19.5, 9, 0.5, 9.5},       {20.0, 9, 0, 0},          {20.5, 9, 0.5, 0.5},     {-30.0, 0, kNearEdge, kNearEdge},
};

TEST(MapOutsideCoordinateFloat, FoldsTheWorkedValues)
{
    for (const FloatCase& c : kFloatCases) {
        const double kExpected[3] = {c.fBorder, c.fMirror, c.fRepeat};
        for (int32_t nMode = 1; nMode <= 3; ++nMode) {
            double v = c.v;
            EXPECT_FALSE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_DOUBLE_EQ(v, kExpected[nMode - 1]) << "v " << c.v << " mode " << nMode;
        }
    }
}

TEST(MapOutsideCoordinate, LeavesInsideCoordinatesAndReportsThem)
{
    // Inside values pass through unchanged in every mode, modes 0 and 4 included, and 9.9999 still
    // counts as inside.
    for (int32_t nMode = 0; nMode <= 4; ++nMode) {
        for (int32_t i : {0, 5, 9}) {
            int32_t v = i;
            EXPECT_TRUE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_EQ(v, i);
        }
        for (double f : {0.0, 4.25, 9.9999}) {
            double v = f;
            EXPECT_TRUE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_EQ(v, f);
        }
    }
}

TEST(MapOutsideCoordinate, OutsideColourAndUnknownModesLeaveTheCoordinate)
{
    // Mode 0 and unknown modes report outside values but never move them, not even infinities or
    // NaN.
    for (int32_t nMode : {0, -1, 4, 100}) {
        for (int32_t i : {-1, 10, -500, 500}) {
            int32_t v = i;
            EXPECT_FALSE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_EQ(v, i);
        }
        for (double f : {-0.5, 10.0, -1e9, std::numeric_limits<double>::infinity()}) {
            double v = f;
            EXPECT_FALSE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_EQ(v, f);
        }
        double v = std::nan("");
        EXPECT_FALSE(MapOutsideCoordinate(v, 10, nMode));
        // NaN never equals itself, so isnan does the check.
        EXPECT_TRUE(std::isnan(v));
    }
}

TEST(MapOutsideCoordinateFloat, NonFiniteCoordinatesMapToZero)
{
    const double kNonFinite[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
    // Modes 1 to 3 map NaN and both infinities to 0, unlike the modes that leave them unchanged.
    for (int32_t nMode = 1; nMode <= 3; ++nMode) {
        for (double f : kNonFinite) {
            double v = f;
            EXPECT_FALSE(MapOutsideCoordinate(v, 10, nMode));
            EXPECT_EQ(v, 0.0) << "mode " << nMode;
        }
    }
}

// Whatever the coordinate, modes 1 to 3 land inside [0, n): what the
// bilinear sampler and every index into the image rely on.
TEST(MapOutsideCoordinate, EveryMappedCoordinateLiesInsideTheImage)
{
    // An extent of 1 leaves only position 0. INT_MIN cannot be negated within int32_t, 1e300
    // divided by any of these extents gives a quotient far beyond 64-bit integers, and 10 plus
    // -denorm_min rounds to exactly 10.
    const int32_t kExtents[] = {1, 2, 3, 10, 32767};
    const int32_t kIntegers[] = {INT_MIN, INT_MIN + 1, -65536, -32768, -32767, -20, -11, -10, -2, -1,
                                 10, 11, 19, 20, 21, 32767, 32768, 65535, INT_MAX - 1, INT_MAX};
    const double kFloats[] = {-1e300, -1e20, -65536.5, -20.0, -10.0, -1e-20, -0.0001, 10.0, 10.0001,
                              20.0 - 1e-15, 65535.75, 1e20, 1e300, -std::numeric_limits<double>::denorm_min()};
    for (int32_t n : kExtents) {
        for (int32_t nMode = 1; nMode <= 3; ++nMode) {
            for (int32_t i : kIntegers) {
                int32_t v = i;
                MapOutsideCoordinate(v, n, nMode);
                EXPECT_TRUE(v >= 0 && v < n) << i << " in " << n << " mode " << nMode << " gave " << v;
            }
            for (double f : kFloats) {
                double v = f;
                MapOutsideCoordinate(v, n, nMode);
                EXPECT_TRUE(v >= 0.0 && v < n) << f << " in " << n << " mode " << nMode << " gave " << v;
            }
        }
    }
}

TEST(MapOutsideCoordinate, RepeatHasThePeriodOfTheImage)
{
    // Seventy coordinates span seven periods of both signs. Each i and i + 10 must land together,
    // and i + 0.25 must land a quarter beyond the integer result, so the two forms agree.
    for (int32_t i = -35; i < 35; ++i) {
        int32_t a = i;
        int32_t b = i + 10;
        MapOutsideCoordinate(a, 10, kOutsideRepeat);
        MapOutsideCoordinate(b, 10, kOutsideRepeat);
        EXPECT_EQ(a, b) << i;
        double f = i + 0.25;
        MapOutsideCoordinate(f, 10, kOutsideRepeat);
        EXPECT_DOUBLE_EQ(f, a + 0.25) << i;
    }
}

TEST(MapOutsideCoordinate, MirrorReflectsAboutTheEdges)
{
    // Integer: about 0 below (-1 is 1) and about n - 1/2 above (n is n - 1).
    int32_t nBelow = -1;
    int32_t nAbove = 10;
    MapOutsideCoordinate(nBelow, 10, kOutsideMirror);
    MapOutsideCoordinate(nAbove, 10, kOutsideMirror);
    EXPECT_EQ(nBelow, 1);
    EXPECT_EQ(nAbove, 9);
    // Floating point: about 0 and about n, with period 2n.
    for (double f = 0.25; f < 10.0; f += 0.5) {
        // fBelow reflects about 0, fAbove about 10, and fNext lies one full period of 2n further
        // on; for f = 0.25, the values -0.25, 19.75 and 20.25 must all give 0.25.
        double fBelow = -f;
        double fAbove = 20.0 - f;
        double fNext = f + 20.0;
        MapOutsideCoordinate(fBelow, 10, kOutsideMirror);
        MapOutsideCoordinate(fAbove, 10, kOutsideMirror);
        MapOutsideCoordinate(fNext, 10, kOutsideMirror);
        EXPECT_DOUBLE_EQ(fBelow, f);
        EXPECT_DOUBLE_EQ(fAbove, f);
        EXPECT_DOUBLE_EQ(fNext, f);
    }
}

// The remainder that the floating-point form uses in place of the library's
// fmod must be fmod's to the last bit, the sign of a zero included.
TEST(MapOutsideCoordinateFloat, RemainderIsTheLibrarysToTheBit)
{
    // A fixed seed keeps the 20000 random values the same on every run.
    std::mt19937_64 random(7);
    // Hand-picked values cover both zeros, whose sign fmod keeps, tiny magnitudes, and values next
    // to 2 to the 52nd and 53rd, where doubles stop holding fractions and then odd integers.
    std::vector<double> lstValues = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 1e-300, -1e-300, 4503599627370495.5,
                                     -4503599627370495.5, 4503599627370496.0, -4503599627370497.0, 9007199254740993.0,
                                     1e300, -1e300};
    for (int i = 0; i < 20000; ++i) {
        // Scales run from 2 to the -4th up to 2 to the 55th, so magnitudes reach well past the
        // range where doubles hold every integer.
        const double fScale = std::ldexp(1.0, static_cast<int>(random() % 60) - 4);
        // random() >> 11 keeps 53 bits; dividing by 2 to the 53rd gives a value in [0, 1), which
        // is then shifted to [-0.5, 0.5) and scaled.
        lstValues.push_back((static_cast<double>(random() >> 11) / 9007199254740992.0 - 0.5) * fScale);
    }
    const int32_t anExtents[] = {1, 2, 3, 7, 10, 255, 256, 1000, 4000, 32768, 65535, 1 << 24, INT32_MAX};
    for (int32_t n : anExtents) {
        std::vector<double> lstNear;
        // Whole multiples of the extent and their nearest neighbours, where a
        // rounded quotient is one off.
        for (double k : {1.0, 2.0, 3.0, 1000.0, 123456789.0, 4194303.0}) {
            const double m = k * n;
            for (double f : {m, -m})
                lstNear.insert(lstNear.end(), {f, std::nextafter(f, 0.0), std::nextafter(f, 2 * f)});
        }
        for (const std::vector<double>* pList : {&lstValues, &lstNear})
            for (double v : *pList) {
                const double fExpected = std::fmod(v, double(n));
                const double fActual = pfOutsideDetail::Remainder(v, double(n));
                // memcmp compares the bits, so 0.0 in place of -0.0 fails here where == would
                // pass.
                ASSERT_EQ(std::memcmp(&fExpected, &fActual, sizeof(double)), 0)
                    << v << " mod " << n << ": " << fActual << " instead of " << fExpected;
                const double q = std::trunc(v / n);
                // IsEven must agree with fmod(q, 2) even for q past 2 to the 53rd, where every
                // double is even.
                ASSERT_EQ(pfOutsideDetail::IsEven(q), std::fmod(q, 2.0) == 0.0) << q;
            }
    }
}

}  // namespace
