// Colour conversion between RGB and HSL, and the compose stage's colour
// alteration, on the worked values of their design.
#include "HslColor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hue, saturation and lightness as RgbToHsl writes them; hue is in sextants, from 0 to 6, not in
// degrees.
struct Hsl {
    double h, s, l;
};

// Gathers the three output references of RgbToHsl into one value; RgbToHsl takes its outputs first
// and the channels after.
Hsl ToHsl(double r, double g, double b)
{
    Hsl c;
    RgbToHsl(c.h, c.s, c.l, r, g, b);
    return c;
}

TEST(HslColorTest, RgbToHslGivesHueInSextantsWithTiesToRedThenGreen)
{
    struct Case {
        double r, g, b;
        double h, s, l;
    };
    // Worked saturation: (0.8, 0.2, 0.2) has max 0.8 and min 0.2, so d = 0.6 and l = 0.5, giving
    // 0.6 / 1.0; (0.9, 0.6, 0.6) has l = 0.75 and d = 0.3, giving 0.3 / 0.5 = 0.6.
    const Case cases[] = {
        {1, 0, 0, 0, 1, 0.5},     {0, 1, 0, 2, 1, 0.5},     {0, 0, 1, 4, 1, 0.5},
        {1, 0, 1, 5, 1, 0.5},     // the wrap of -1
        {1, 1, 0, 1, 1, 0.5},     // red and green both largest: red wins
        {0.3, 0.3, 0.3, 0, 0, 0.3},
        {0.8, 0.2, 0.2, 0, 0.6 / 1.0, 0.5},  // lightness exactly 0.5: d / (max + min)
        {0.9, 0.6, 0.6, 0, 0.3 / 0.5, 0.75},  // above 0.5: d / (2 - max - min)
    };
    for (const Case& c : cases) {
        const Hsl hsl = ToHsl(c.r, c.g, c.b);
        EXPECT_DOUBLE_EQ(hsl.h, c.h) << c.r << " " << c.g << " " << c.b;
        EXPECT_DOUBLE_EQ(hsl.s, c.s) << c.r << " " << c.g << " " << c.b;
        EXPECT_DOUBLE_EQ(hsl.l, c.l) << c.r << " " << c.g << " " << c.b;
    }
}

// With m1 0.2 and m2 0.8, hue 0.5 rises to 0.2 + 0.6 x 0.5, hue 3.5 falls to 0.2 + 0.6 x (4 -
// 3.5), hue 2 holds m2 and hue 5 holds m1.
TEST(HslColorTest, HueToChannelCorrectsTheHueOnceAndFollowsItsFourPieces)
{
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 2.0), 0.8);
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 3.5), 0.5);
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 5.0), 0.2);
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, -5.5), 0.5);  // + 6
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 6.5), 0.5);   // - 6
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 6.0), 0.2);   // 6 stays 6
}

TEST(HslColorTest, HslToRgbRoundTripsToSinglePrecision)
{
    const double colours[][3] = {{0.1, 0.2, 0.3}, {0.9, 0.05, 0.4}, {0.5, 0.5, 0.5}, {1, 0, 0}, {0.25, 0.75, 0.6}};
    for (const auto& c : colours) {
        const Hsl hsl = ToHsl(c[0], c[1], c[2]);
        double r, g, b;
        HslToRgb(r, g, b, hsl.h, hsl.s, hsl.l);
        // The comparison is exact against the float-rounded input, so the round trip is held to
        // single precision, not double.
        EXPECT_EQ(r, static_cast<double>(static_cast<float>(c[0])));
        EXPECT_EQ(g, static_cast<double>(static_cast<float>(c[1])));
        EXPECT_EQ(b, static_cast<double>(static_cast<float>(c[2])));
    }
    // Saturation 0 gives the lightness in every channel.
    double r, g, b;
    HslToRgb(r, g, b, 3.0, 0.0, 0.3);
    EXPECT_EQ(r, static_cast<double>(0.3f));
    EXPECT_EQ(g, r);
    EXPECT_EQ(b, r);
}

struct AlterCase {
    const char* szWhat;
    double in[3];
    double fHue, fSaturation, fLightness;
    double out[3];
};

TEST(HslColorTest, AlterColorTurnsSaturatesAndLightensAsDesigned)
{
    // Lightness moves towards its end by the amount: grey 0.4 lightened by 0.5 gives 0.4 + 0.6 x
    // 0.5 = 0.7, and darkened by 0.5 gives 0.4 x 0.5 = 0.2. Hue 1 and hue -1 both reach cyan, half
    // a turn from red.
    const AlterCase cases[] = {
        {"grey keeps its greyness under hue and saturation", {0.4, 0.4, 0.4}, 0.7, 0.9, 0.0, {0.4, 0.4, 0.4}},
        {"grey is lightened", {0.4, 0.4, 0.4}, 0.0, 0.0, 0.5, {0.7, 0.7, 0.7}},
        {"grey is darkened", {0.4, 0.4, 0.4}, 0.0, 0.0, -0.5, {0.2, 0.2, 0.2}},
        {"lightness -1 is black", {0.9, 0.2, 0.5}, 0.0, 0.0, -1.0, {0, 0, 0}},
        {"lightness 1 is white", {0.9, 0.2, 0.5}, 0.0, 0.0, 1.0, {1, 1, 1}},
        {"hue 1 turns red into cyan", {1, 0, 0}, 1.0, 0.0, 0.0, {0, 1, 1}},
        {"hue -1 turns red into cyan", {1, 0, 0}, -1.0, 0.0, 0.0, {0, 1, 1}},
        {"hue 0 keeps its saturation", {0.8, 0.2, 0.2}, 0.0, -1.0, 0.0, {0.8, 0.2, 0.2}},
        {"saturation -1 greys a coloured pixel", {0.2, 0.8, 0.2}, 0.0, -1.0, 0.0, {0.5, 0.5, 0.5}},
        {"saturation 1 saturates fully", {0.3, 0.5, 0.3}, 0.0, 1.0, 0.0, {0.0, 0.8, 0.0}},
    };
    for (const AlterCase& c : cases) {
        double pixel[3] = {c.in[0], c.in[1], c.in[2]};
        // With 0 every channel is altered; with 1, as in the next test, the first element is kept
        // as alpha.
        AlterColor<0>(pixel, c.fHue, c.fSaturation, c.fLightness);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pixel[k], c.out[k], 1e-6) << c.szWhat << ", channel " << k;
    }
}

TEST(HslColorTest, AlterColorDampsARaisedSaturationByTheChromaAndLeavesTheAlpha)
{
    // Chroma 0.1 with amount 0.99: s = 0.99 x (1 - 10^-0.8).
    double pixel[4] = {0.25, 0.45, 0.55, 0.45};
    // 10^-0.8 is about 0.158, so the factor is 0.99 x 0.842, about 0.833, as checked below.
    const double fExpected = 0.99 * (1.0 - std::pow(10.0, -0.8));
    Hsl before = ToHsl(pixel[1], pixel[2], pixel[3]);
    AlterColor<1>(pixel, 0.0, 0.99, 0.0);
    EXPECT_EQ(pixel[0], 0.25);
    const Hsl after = ToHsl(pixel[1], pixel[2], pixel[3]);
    // A raised saturation closes that fraction of its gap to 1, while the lightness stays put.
    EXPECT_NEAR(after.s, before.s + (1.0 - before.s) * fExpected, 1e-6);
    EXPECT_NEAR(fExpected, 0.833, 0.001);
    EXPECT_NEAR(after.l, before.l, 1e-6);
}

}  // namespace
