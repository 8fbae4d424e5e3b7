// The 23 transfer modes in the six channel layouts: what each mode means on
// chosen pixels, the cases their design works through, and that no result
// leaves 0 to 1.
#include "BlendPixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Blends straight colours with their alphas (ignored without transparency)
// and returns the result as alpha (1 without transparency) and colours.
template <int A, int C>
std::vector<double> Blend(double fBaseAlpha, std::vector<double> lstBase, double fBlendAlpha,
                          std::vector<double> lstBlend, int32_t nMode)
{
    double base[A + C], blend[A + C];
    if (A == 1) {
        base[0] = fBaseAlpha;
        blend[0] = fBlendAlpha;
    }
    for (int k = 0; k < C; ++k) {
        base[A + k] = lstBase[k];
        blend[A + k] = lstBlend[k];
    }
    BlendPixel<A, C>(base, blend, nMode);
    std::vector<double> lstResult{A == 1 ? base[0] : 1.0};
    for (int k = 0; k < C; ++k)
        lstResult.push_back(base[A + k]);
    return lstResult;
}

// The six layouts by name, for use inside the test macros.
const auto Blend01 = &Blend<0, 1>;
const auto Blend02 = &Blend<0, 2>;
const auto Blend03 = &Blend<0, 3>;
const auto Blend11 = &Blend<1, 1>;
const auto Blend12 = &Blend<1, 2>;
const auto Blend13 = &Blend<1, 3>;

std::vector<double> BlendAt(int A, int C, double fBaseAlpha, const std::vector<double>& lstBase, double fBlendAlpha,
                            const std::vector<double>& lstBlend, int32_t nMode)
{
    if (A == 1) {
        if (C == 1)
            return Blend11(fBaseAlpha, lstBase, fBlendAlpha, lstBlend, nMode);
        if (C == 2)
            return Blend12(fBaseAlpha, lstBase, fBlendAlpha, lstBlend, nMode);
        return Blend13(fBaseAlpha, lstBase, fBlendAlpha, lstBlend, nMode);
    }
    if (C == 1)
        return Blend01(fBaseAlpha, lstBase, fBlendAlpha, lstBlend, nMode);
    if (C == 2)
        return Blend02(fBaseAlpha, lstBase, fBlendAlpha, lstBlend, nMode);
    return Blend03(fBaseAlpha, lstBase, fBlendAlpha, lstBlend, nMode);
}

// Base (0.2, 0.4, 0.6) under blend (0.5, 0.25, 0), both opaque: what each
// per-colour mode makes of each channel, worked out from the mode's meaning.
struct ChannelCase {
    int32_t nMode;
    const char* szMeaning;
    double expected[3];
};
const double kBase[3] = {0.2, 0.4, 0.6};
const double kBlend[3] = {0.5, 0.25, 0.0};
const ChannelCase kChannelCases[] = {
    {BlendNormal, "the blend", {0.5, 0.25, 0.0}},
    {BlendMaxWeight, "mixed by the blend's largest colour, 0.5", {0.35, 0.325, 0.3}},
    {BlendScreen, "1 - (1 - a)(1 - b)", {0.6, 0.55, 0.6}},
    {BlendOverlay, "multiplied below 0.5, screened above", {0.2, 0.2, 0.2}},
    {BlendAddition, "the sum", {0.7, 0.65, 0.6}},
    {BlendSubtraction, "the difference, not below 0", {0.0, 0.15, 0.6}},
    {BlendMultiply, "the product", {0.1, 0.1, 0.0}},
    {BlendDivide, "the quotient, at most 1", {0.2 / 0.5001, 1.0, 1.0}},
    {BlendDifference, "the distance", {0.3, 0.15, 0.6}},
    {BlendExclusion, "a + b - 2ab", {0.5, 0.45, 0.6}},
    {BlendLighten, "the larger", {0.5, 0.4, 0.6}},
    {BlendDarken, "the smaller", {0.2, 0.25, 0.0}},
};

TEST(BlendPixelTest, EachColourModeMeansWhatItSaysInEveryLayout)
{
    for (int A : {0, 1})
        for (int C : {1, 2, 3})
            for (const ChannelCase& c : kChannelCases) {
                const std::vector<double> lstBase(kBase, kBase + C), lstBlend(kBlend, kBlend + C);
                const std::vector<double> r = BlendAt(A, C, 1.0, lstBase, 1.0, lstBlend, c.nMode);
                // With transparency an opaque composite passes the normalise
                // step, which divides by 1 + 0.000001; "normal" does not.
                const double fScale = A == 1 && c.nMode != BlendNormal ? 1.0 / 1.000001 : 1.0;
                EXPECT_DOUBLE_EQ(r[0], 1.0) << c.szMeaning << ", A " << A << " C " << C;
                for (int k = 0; k < C; ++k)
                    EXPECT_NEAR(r[1 + k], c.expected[k] * fScale, 1e-12)
                        << "mode " << c.nMode << " (" << c.szMeaning << "), A " << A << " C " << C << ", colour " << k;
            }
}

TEST(BlendPixelTest, MaximumAndMinimumTakeTheWholeBlendByLuminance)
{
    // Luminance: weighted with three colours, the mean with two, the colour
    // itself with one. Base (0.2, 0.4, 0.6) is brighter than the blend with
    // three colours (0.3725 against 0.2844) but darker with one and two.
    struct Case {
        int C;
        bool bBlendBrighter;
    };
    for (int A : {0, 1})
        for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
            const std::vector<double> lstBase(kBase, kBase + c.C), lstBlend(kBlend, kBlend + c.C);
            const double fScale = A == 1 ? 1.0 / 1.000001 : 1.0;
            const std::vector<double> lstMax = BlendAt(A, c.C, 1.0, lstBase, 1.0, lstBlend, BlendMaximum);
            const std::vector<double> lstMin = BlendAt(A, c.C, 1.0, lstBase, 1.0, lstBlend, BlendMinimum);
            for (int k = 0; k < c.C; ++k) {
                EXPECT_NEAR(lstMax[1 + k], c.bBlendBrighter ? kBlend[k] * fScale : kBase[k], 1e-12) << A << c.C;
                EXPECT_NEAR(lstMin[1 + k], c.bBlendBrighter ? kBase[k] : kBlend[k] * fScale, 1e-12) << A << c.C;
            }
        }
    // Equal luminance leaves the base exactly as it was, colours differing.
    for (int A : {0, 1})
        for (int32_t nMode : {BlendMaximum, BlendMinimum}) {
            const std::vector<double> r = BlendAt(A, 2, 1.0, {0.4, 0.6}, 1.0, {0.6, 0.4}, nMode);
            EXPECT_EQ(r, (std::vector<double>{1.0, 0.4, 0.6})) << A << " " << nMode;
        }
}

TEST(BlendPixelTest, ReplaceAndEveryValueOutsideTheListCopyTheBlendWhole)
{
    for (int32_t nMode : {0, -1, 23, 24, 100})
        for (int A : {0, 1})
            for (int C : {1, 2, 3}) {
                const std::vector<double> lstBlend = {0.3, 0.6, 0.9};
                const std::vector<double> r =
                    BlendAt(A, C, 1.0, {0.1, 0.1, 0.1}, 0.25, std::vector<double>(lstBlend.begin(), lstBlend.begin() + C),
                            nMode);
                EXPECT_EQ(r[0], A == 1 ? 0.25 : 1.0) << nMode;
                for (int k = 0; k < C; ++k)
                    EXPECT_EQ(r[1 + k], lstBlend[k]) << "mode " << nMode << ", A " << A << " C " << C;
            }
}

TEST(BlendPixelTest, TheWorkedCasesOfTheModes)
{
    // Normal: both alphas 0 give nothing; a blend of alpha 0 leaves the base.
    EXPECT_EQ(Blend13(0.0, {0.5, 0.5, 0.5}, 0.0, {1, 1, 1}, BlendNormal), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Blend13(1.0, {0.1, 0.2, 0.3}, 0.0, {1, 1, 1}, BlendNormal),
              (std::vector<double>{1, 0.1, 0.2, 0.3}));
    // Lighten keeping an opaque base: 0.5 / 1.000001 with transparency.
    EXPECT_NEAR(Blend11(1.0, {0.5}, 1.0, {0.2}, BlendLighten)[1], 0.4999995, 1e-9);
    EXPECT_NEAR(Blend11(1.0, {1.0}, 1.0, {0.2}, BlendLighten)[1], 0.999999, 1e-9);
    EXPECT_EQ(Blend01(1.0, {0.5}, 1.0, {0.2}, BlendLighten)[1], 0.5);
    // A transparent base takes an opaque blend's colour and its alpha.
    EXPECT_EQ(Blend13(0.0, {0.3, 0.3, 0.3}, 1.0, {1, 0.5, 0}, BlendLighten),
              (std::vector<double>{1, 1, 0.5, 0}));
    EXPECT_EQ(Blend13(0.0, {0.3, 0.3, 0.3}, 1.0, {0, 0, 0}, BlendAddition), (std::vector<double>{0, 0, 0, 0}));
    // Overlay: the base decides the branch.
    EXPECT_NEAR(Blend01(1, {0.5}, 1, {0.2}, BlendOverlay)[1], 0.2, 1e-15);
    EXPECT_NEAR(Blend01(1, {0.25}, 1, {0.5}, BlendOverlay)[1], 0.25, 1e-15);
    EXPECT_NEAR(Blend01(1, {0.75}, 1, {0.5}, BlendOverlay)[1], 0.75, 1e-15);
    // Divide by a blend of 0.
    EXPECT_NEAR(Blend01(1, {0.00005}, 1, {0}, BlendDivide)[1], 0.5, 1e-12);
    EXPECT_EQ(Blend01(1, {0.0001}, 1, {0}, BlendDivide)[1], 1.0);
    EXPECT_EQ(Blend01(1, {0}, 1, {0}, BlendDivide)[1], 0.0);
    EXPECT_DOUBLE_EQ(Blend01(1, {0.5}, 1, {0.5}, BlendScreen)[1], 0.75);
    EXPECT_DOUBLE_EQ(Blend01(1, {0.5}, 1, {0.5}, BlendExclusion)[1], 0.5);
    // Minimum with transparency: an opaque white base under half-transparent
    // black keeps its white at the blend's alpha.
    const std::vector<double> lstMin = Blend13(1.0, {1, 1, 1}, 0.5, {0, 0, 0}, BlendMinimum);
    EXPECT_EQ(lstMin[0], 0.5);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(lstMin[k], 0.999998, 1e-6);
    // Maximum of a brighter blend keeps the base alpha and takes the blend's
    // premultiplied colours.
    const std::vector<double> lstMax = Blend13(0.8, {0.1, 0.1, 0.1}, 0.5, {0.8, 0.6, 0.4}, BlendMaximum);
    EXPECT_EQ(lstMax[0], 0.8);
    EXPECT_NEAR(lstMax[1], 0.4 / 0.800001, 1e-12);
    EXPECT_NEAR(lstMax[3], 0.2 / 0.800001, 1e-12);
    // The alpha modes change the alpha only.
    EXPECT_EQ(Blend13(0.5, {0.2, 0.3, 0.4}, 1.0, {1, 1, 1}, BlendAlphaAdd), (std::vector<double>{1, 0.2, 0.3, 0.4}));
    const std::vector<double> lstSub = Blend11(0.5, {0.7}, 1.0, {0.2}, BlendAlphaSub);
    EXPECT_NEAR(lstSub[0], 0.3, 1e-15);
    EXPECT_EQ(lstSub[1], 0.7);
    EXPECT_NEAR(Blend12(0.5, {0.7, 0.1}, 0.5, {0.2, 0.6}, BlendAlphaMult)[0], 0.1, 1e-15);
    EXPECT_NEAR(Blend12(0.5, {0.7, 0.1}, 0.5, {0.2, 0.6}, BlendAlphaReplace)[0], 0.2, 1e-15);
    for (int32_t nMode = BlendAlphaAdd; nMode <= BlendAlphaReplace; ++nMode)
        EXPECT_EQ(Blend02(1, {0.7, 0.1}, 1, {0.2, 0.6}, nMode), (std::vector<double>{1, 0.7, 0.1})) << nMode;
}

TEST(BlendPixelTest, TheHslModesTakeHueSaturationOrLightnessFromTheBlend)
{
    struct Case {
        int32_t nMode;
        double expected[3];
    };
    const Case cases[] = {{BlendHue, {0.8, 0.8, 0.2}},
                          {BlendSaturation, {0.1, 0.1, 0.9}},
                          {BlendColor, {0.9, 0.9, 0.1}},
                          {BlendLuminosity, {0.4, 0.4, 0.1}}};
    for (const Case& c : cases) {
        const std::vector<double> r = Blend03(1, {0.2, 0.2, 0.8}, 1, {0.45, 0.45, 0.05}, c.nMode);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r[1 + k], static_cast<double>(static_cast<float>(c.expected[k]))) << c.nMode << " " << k;
        // Opaque with transparency: the same colours through the normalise step.
        const std::vector<double> t = Blend13(1, {0.2, 0.2, 0.8}, 1, {0.45, 0.45, 0.05}, c.nMode);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(t[1 + k], c.expected[k] / 1.000001, 1e-7) << c.nMode << " " << k;
        // One and two colours have no hue: nothing changes.
        EXPECT_EQ(Blend02(1, {0.2, 0.8}, 1, {0.45, 0.05}, c.nMode), (std::vector<double>{1, 0.2, 0.8}));
        EXPECT_EQ(Blend11(0.5, {0.2}, 1, {0.45}, c.nMode), (std::vector<double>{0.5, 0.2}));
    }
    // A grey blend has saturation 0: hue and saturation give the base's grey.
    for (int32_t nMode : {BlendHue, BlendSaturation}) {
        const std::vector<double> r = Blend03(1, {0.9, 0.2, 0.1}, 1, {0.5, 0.5, 0.5}, nMode);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(r[k], 0.5) << nMode;
    }
}

// Every mode over partly transparent pixels, three colours. Pair 1: base
// alpha 0.5, colours (0.8, 0.4, 0.4), premultiplied A = (0.4, 0.2, 0.2);
// blend alpha 0.4, colours (0.2, 0.6, 0.2), B = (0.08, 0.24, 0.08). The
// base is the brighter by luminance times alpha (0.2585 against 0.1683).
// Pair 2: the same colours under base alpha 0.25 and blend alpha 0.5,
// A = (0.2, 0.1, 0.1), B = (0.1, 0.3, 0.1): now the blend is the brighter
// times alpha (0.1293 against 0.2104), though not by its straight colours.
// The composite colours c and alpha are worked out from each mode's formula;
// the test turns them back into straight colours itself.
enum Then { kNormalise, kDivide, kAsIs };
struct TransparentCase {
    int32_t nMode;
    int nPair;
    double c[3];   // composite colours (kNormalise, kDivide) or the result's colours (kAsIs)
    double fAlpha; // composite alpha, or the result's alpha
    Then then;
    double fTolerance;
};

// Lum of the straight blend colours (0.2, 0.6, 0.2).
const double kLumBlend = 0.292687786 * 0.2 + 0.552149646 * 0.6 + 0.155162568 * 0.2;

// HSL of A: hue 0, saturation 0.2 / 0.6 = 1/3, lightness 0.3; of B: hue 2,
// saturation 0.16 / 0.32 = 0.5, lightness 0.16. The HSL modes take X from
// them (each a single-precision value), and c = B (1 - 0.5) + A (1 - 0.4)
// + 0.4 X = (0.28, 0.24, 0.16) + 0.4 X.
//   hue (2, 1/3, 0.3): m2 0.4, m1 0.2 -> X (0.2, 0.4, 0.2)
//   saturation (0, 0.5, 0.3): m2 0.45, m1 0.15 -> X (0.45, 0.15, 0.15)
//   color (2, 0.5, 0.3) -> X (0.15, 0.45, 0.15)
//   luminosity (2, 1/3, 0.16): m2 0.16 * 4/3, m1 0.32 - m2 -> X (m1, m2, m1)
const double kM2 = 0.16 * 4 / 3, kM1 = 0.32 - kM2;

const TransparentCase kTransparentCases[] = {
    {BlendNormal, 1, {0.6 * 0.4 + 0.08, 0.6 * 0.2 + 0.24, 0.6 * 0.2 + 0.08}, 0.6 * 0.5 + 0.4, kDivide, 1e-12},
    // w = 0.4 x the largest blend colour 0.6.
    {BlendMaxWeight, 1, {0.4 * 0.76 + 0.08 * 0.24, 0.2 * 0.76 + 0.24 * 0.24, 0.2 * 0.76 + 0.08 * 0.24}, 0.5,
     kNormalise, 1e-12},
    {BlendScreen, 1, {0.08 + 0.92 * 0.4, 0.24 + 0.76 * 0.2, 0.08 + 0.92 * 0.2}, 0.5, kNormalise, 1e-12},
    // O(A, b): A below 0.5 everywhere, 2 A b.
    {BlendOverlay, 1,
     {0.08 * 0.5 + 0.4 * 0.6 + 0.4 * (2 * 0.4 * 0.2), 0.24 * 0.5 + 0.2 * 0.6 + 0.4 * (2 * 0.2 * 0.6),
      0.08 * 0.5 + 0.2 * 0.6 + 0.4 * (2 * 0.2 * 0.2)},
     0.5, kNormalise, 1e-12},
    {BlendAddition, 1, {0.48, 0.44, 0.28}, 0.5, kNormalise, 1e-12},
    {BlendSubtraction, 1, {0.32, 0.0, 0.12}, 0.5, kNormalise, 1e-12},
    {BlendMultiply, 1,
     {0.08 * 0.5 + 0.4 * 0.6 + 0.4 * 0.08, 0.24 * 0.5 + 0.2 * 0.6 + 0.2 * 0.24, 0.08 * 0.5 + 0.2 * 0.6 + 0.2 * 0.08},
     0.4 * 0.5 + 0.5, kNormalise, 1e-12},
    // q = A x 0.5 / (B + 0.0001), at most 1: (1, 0.1 / 0.2401, 1). The
    // composite colour 0.64 passes the alpha, which rises to it.
    {BlendDivide, 1, {0.4 * 0.6 + 0.4, 0.2 * 0.6 + 0.4 * (0.1 / 0.2401), 0.2 * 0.6 + 0.4}, 0.5, kNormalise, 1e-12},
    {BlendDifference, 1, {0.32, 0.04, 0.12}, 0.5, kNormalise, 1e-12},
    {BlendExclusion, 1, {0.4 * 0.92 + 0.6 * 0.08, 0.2 * 0.76 + 0.8 * 0.24, 0.2 * 0.92 + 0.8 * 0.08}, 0.5, kNormalise,
     1e-12},
    {BlendLighten, 1, {0.4, 0.24, 0.2}, 0.5, kNormalise, 1e-12},
    {BlendDarken, 1, {0.4 * 0.6 + 0.4 * 0.08, 0.2 * 0.6 + 0.4 * 0.2, 0.2 * 0.6 + 0.4 * 0.08}, 0.5, kNormalise, 1e-12},
    // The base is the brighter: maximum keeps it exactly.
    {BlendMaximum, 1, {0.8, 0.4, 0.4}, 0.5, kAsIs, 0.0},
    {BlendMaximum, 2, {0.1, 0.3, 0.1}, 0.25, kNormalise, 1e-12},
    // Minimum mixes the straight base colour: a (1 - 0.4) + B x 0.4.
    {BlendMinimum, 1, {0.8 * 0.6 + 0.08 * 0.4, 0.4 * 0.6 + 0.24 * 0.4, 0.4 * 0.6 + 0.08 * 0.4}, 0.4, kNormalise, 1e-12},
    {BlendMinimum, 2, {0.8, 0.4, 0.4}, 0.25, kAsIs, 0.0},
    {BlendHue, 1, {0.28 + 0.4 * 0.2, 0.24 + 0.4 * 0.4, 0.16 + 0.4 * 0.2}, 0.7, kNormalise, 1e-7},
    {BlendSaturation, 1, {0.28 + 0.4 * 0.45, 0.24 + 0.4 * 0.15, 0.16 + 0.4 * 0.15}, 0.7, kNormalise, 1e-7},
    {BlendColor, 1, {0.28 + 0.4 * 0.15, 0.24 + 0.4 * 0.45, 0.16 + 0.4 * 0.15}, 0.7, kNormalise, 1e-7},
    {BlendLuminosity, 1, {0.28 + 0.4 * kM1, 0.24 + 0.4 * kM2, 0.16 + 0.4 * kM1}, 0.7, kNormalise, 1e-7},
    {BlendAlphaAdd, 1, {0.8, 0.4, 0.4}, 0.5 + 0.4 * kLumBlend, kAsIs, 1e-12},
    {BlendAlphaSub, 1, {0.8, 0.4, 0.4}, 0.5 - 0.4 * kLumBlend, kAsIs, 1e-12},
    {BlendAlphaMult, 1, {0.8, 0.4, 0.4}, 0.5 * 0.4 * kLumBlend, kAsIs, 1e-12},
    {BlendAlphaReplace, 1, {0.8, 0.4, 0.4}, 0.4 * kLumBlend, kAsIs, 1e-12},
    {BlendReplace, 1, {0.2, 0.6, 0.2}, 0.4, kAsIs, 0.0},
};

TEST(BlendPixelTest, EveryModeOverPartlyTransparentPixels)
{
    for (const TransparentCase& c : kTransparentCases) {
        const double fBaseAlpha = c.nPair == 1 ? 0.5 : 0.25, fBlendAlpha = c.nPair == 1 ? 0.4 : 0.5;
        const std::vector<double> r = Blend13(fBaseAlpha, {0.8, 0.4, 0.4}, fBlendAlpha, {0.2, 0.6, 0.2}, c.nMode);
        double fAlpha = c.fAlpha, fScale = 1.0;
        if (c.then == kDivide) {
            fScale = 1.0 / c.fAlpha;
        } else if (c.then == kNormalise) {
            const double m = std::max({c.c[0], c.c[1], c.c[2]});
            const double d = c.fAlpha + 0.000001;
            fAlpha = d >= m ? c.fAlpha : m;
            fScale = d >= m ? 1.0 / d : 1.0 / m;
        }
        EXPECT_NEAR(r[0], fAlpha, c.fTolerance) << "mode " << c.nMode << ", pair " << c.nPair << ", alpha";
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r[1 + k], c.c[k] * fScale, c.fTolerance)
                << "mode " << c.nMode << ", pair " << c.nPair << ", colour " << k;
    }
    // Every mode has its row.
    for (int32_t nMode = BlendNormal; nMode <= BlendReplace; ++nMode)
        EXPECT_TRUE(std::any_of(std::begin(kTransparentCases), std::end(kTransparentCases),
                                [&](const TransparentCase& c) { return c.nMode == nMode; }))
            << nMode;
}

TEST(BlendPixelTest, EveryResultIsFiniteAndWithinZeroToOne)
{
    // Over a half-transparent white base an opaque red blend makes a
    // composite of 1.5 in these modes: the alpha stops at 1.
    for (int32_t nMode : {BlendSaturation, BlendColor}) {
        const std::vector<double> r = Blend13(0.5, {1, 1, 1}, 1.0, {1, 0, 0}, nMode);
        EXPECT_EQ(r[0], 1.0) << nMode;
        EXPECT_EQ(r[1], 1.0) << nMode;
    }
    EXPECT_EQ(Blend13(0.0, {1, 1, 1}, 1.0, {1, 0, 0}, BlendLuminosity)[0], 1.0);
    // Records from outside 0 to 1, and not numbers at all, in every mode and
    // layout.
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {-0.5, 0.0, 0.3, 1.0, 1.7, kNaN};
    for (int32_t nMode = -1; nMode <= 24; ++nMode)
        for (int A : {0, 1})
            for (int C : {1, 2, 3})
                for (double a : values)
                    for (double b : values) {
                        const std::vector<double> r = BlendAt(A, C, a, {a, 0.4, b}, b, {b, a, 0.6}, nMode);
                        for (double v : r)
                            ASSERT_TRUE(v >= 0.0 && v <= 1.0)
                                << "mode " << nMode << ", A " << A << " C " << C << ", " << a << " " << b << ": " << v;
                    }
}

}  // namespace
