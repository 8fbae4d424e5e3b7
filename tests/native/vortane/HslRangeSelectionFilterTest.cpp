// The range selection: how the working image is filled from the source, the
// weight of the three ranges with their softening and climax, the display
// of the weight, and the bands over the processors.
#include "HslRangeSelectionFilter.h"
#include "VortaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

template <class Format>
using RangeFilter = HslRangeSelectionFilter<typename Format::Image,
                                            StaticArgb<char, float, Format::kAlpha, Format::kColours, 0, 1>,
                                            typename Format::Image>;

// Runs the range selection over a one-pixel-per-value source and returns
// the working image.
template <class Format>
FloatPixels<Format::kAlpha, Format::kColours> Select(HostPixels<Format>& source, const HslRangeParameters& p,
                                                     int32_t nThreads = 1)
{
    FloatPixels<Format::kAlpha, Format::kColours> work(source.Width(), source.Height(), -7.0f);
    ThreadedHost host(nThreads);
    RangeFilter<Format> filter(&host, source.View(), work.View(), source.View(), p);
    EXPECT_EQ(filter.Run(0, 6), 0);
    return work;
}

HslRangeParameters Lightness(double fLow, double fHigh, double fSoften = 0.0, double fClimax = 1.0)
{
    HslRangeParameters p;
    p.fLightnessLow = fLow;
    p.fLightnessHigh = fHigh;
    p.fLightnessSoften = fSoften;
    p.fLightnessClimax = fClimax;
    return p;
}

TEST(HslRangeSelectionFilterTest, TheWorkingImageHoldsColourPremultipliedByTheAlphaFractionAndThatFraction)
{
    // 16-bit RGB with transparency: alpha 16384 of 32768 and pure red.
    HostPixels<pfPixelFormat3> source(2, 1);
    source.Set({16384, 32768, 0, 0});
    FloatPixels<1, 3> work = Select(source, HslRangeParameters());
    EXPECT_EQ(work.At(0, 0, 0), 0.5f);
    EXPECT_EQ(work.At(0, 0, 1), 0.5f);
    EXPECT_EQ(work.At(0, 0, 2), 0.0f);
    EXPECT_EQ(work.At(1, 0, 3), 0.0f);
    // Without transparency the plain values; 16-bit samples past full scale
    // count as full.
    HostPixels<pfPixelFormat6> opaque(1, 1);
    opaque.Set({16384, 40000, 65535});
    FloatPixels<0, 3> plain = Select(opaque, HslRangeParameters());
    EXPECT_EQ(plain.At(0, 0, 0), 0.5f);
    EXPECT_EQ(plain.At(0, 0, 1), 1.0f);
    EXPECT_EQ(plain.At(0, 0, 2), 1.0f);
    // 8-bit grey with transparency.
    HostPixels<pfPixelFormat7> grey(1, 1);
    grey.Set({51, 255});
    FloatPixels<1, 1> g = Select(grey, HslRangeParameters());
    EXPECT_EQ(g.At(0, 0, 0), static_cast<float>(51 / 255.0));
    EXPECT_EQ(g.At(0, 0, 1), static_cast<float>(51 / 255.0));
}

TEST(HslRangeSelectionFilterTest, ThePlainModeCopiesStraightValuesOrOnes)
{
    HostPixels<pfPixelFormat8> source(1, 1);
    source.Set({102, 51, 204});
    HslRangeParameters p = Lightness(0.9, 1.0);  // would reject the pixel
    p.bUseSelection = false;
    FloatPixels<1, 2> work = Select(source, p);
    EXPECT_EQ(work.At(0, 0, 0), static_cast<float>(102 / 255.0));
    EXPECT_EQ(work.At(0, 0, 1), static_cast<float>(51 / 255.0));
    EXPECT_EQ(work.At(0, 0, 2), static_cast<float>(204 / 255.0));
    p.bShowSelection = true;
    work = Select(source, p);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(work.At(0, 0, k), 1.0f);
}

// Greys of 8-bit levels 0, 40, ..., 240 and 255 in one row: lightness = level / 255.
HostPixels<pfPixelFormat10> GreyRamp()
{
    HostPixels<pfPixelFormat10> ramp(8, 1);
    for (int32_t x = 0; x < 8; ++x)
        ramp.At(x, 0, 0) = static_cast<unsigned char>(x == 7 ? 255 : 40 * x);
    return ramp;
}

TEST(HslRangeSelectionFilterTest, AHardRangeSelectsInsideItsEndsInEitherOrder)
{
    HostPixels<pfPixelFormat10> ramp = GreyRamp();
    for (const HslRangeParameters& p : {Lightness(64 / 255.0, 192 / 255.0), Lightness(192 / 255.0, 64 / 255.0)}) {
        FloatPixels<0, 1> work = Select(ramp, p);
        for (int32_t x = 0; x < 8; ++x) {
            const int nLevel = x == 7 ? 255 : 40 * x;
            const bool bInside = nLevel >= 64 && nLevel <= 192;
            EXPECT_EQ(work.At(x, 0, 0), bInside ? static_cast<float>(nLevel / 255.0) : 0.0f) << nLevel;
        }
    }
}

TEST(HslRangeSelectionFilterTest, SofteningRisesToTheClimaxAndFallsBeyondIt)
{
    HostPixels<pfPixelFormat10> ramp = GreyRamp();
    struct Case {
        double fSoften, fClimax;
        double (*weight)(double t);
    };
    const Case cases[] = {
        {2.0, 1.0, [](double t) { return t * t; }},                  // peak at the high end
        {1.0, -1.0, [](double t) { return 1.0 - t; }},               // peak at the low end
        {1.0, 0.0, [](double t) { return t < 0.5 ? 2 * t : 2 - 2 * t; }},  // peak in the middle
    };
    for (const Case& c : cases) {
        HslRangeParameters p = Lightness(0.0, 1.0, c.fSoften, c.fClimax);
        FloatPixels<0, 1> work = Select(ramp, p);
        for (int32_t x = 0; x < 8; ++x) {
            const double l = (x == 7 ? 255 : 40 * x) / 255.0;
            EXPECT_NEAR(work.At(x, 0, 0), l * c.weight(l), 1e-6) << c.fSoften << " " << c.fClimax << " " << l;
        }
    }
    // A range of one value admits only it, with weight 0 when softened
    // unless the peak is at its low end.
    FloatPixels<0, 1> work = Select(ramp, Lightness(80 / 255.0, 80 / 255.0, 1.0, 1.0));
    for (int32_t x = 0; x < 8; ++x)
        EXPECT_EQ(work.At(x, 0, 0), 0.0f) << x;
    work = Select(ramp, Lightness(80 / 255.0, 80 / 255.0, 1.0, -1.0));
    EXPECT_EQ(work.At(2, 0, 0), static_cast<float>(80 / 255.0));
    EXPECT_EQ(work.At(3, 0, 0), 0.0f);
}

// The hue and saturation ranges soften as the lightness range does, and
// the three factors multiply. (0.8, 0.4, 0.4) has hue 0, saturation 0.5,
// lightness 0.6; (0.4, 0.8, 0.4) hue 1/3 of a turn, the same saturation and
// lightness. Climax 1 over 0 to 1: the factor is the value itself raised to
// the exponent.
TEST(HslRangeSelectionFilterTest, EveryRangeSoftensAndTheFactorsMultiply)
{
    HostPixels<pfPixelFormat12> source(2, 1);
    const unsigned char pixels[2][3] = {{204, 102, 102}, {102, 204, 102}};
    for (int32_t x = 0; x < 2; ++x)
        for (int k = 0; k < 3; ++k)
            source.At(x, 0, k) = pixels[x][k];
    struct Case {
        const char* szRanges;
        double fHueSoften, fSaturationSoften, fLightnessSoften;
        double weight[2];
    };
    const Case cases[] = {
        {"hue", 2.0, 0.0, 0.0, {0.0, 1.0 / 9}},
        {"saturation", 0.0, 1.0, 0.0, {0.5, 0.5}},
        {"saturation and lightness", 0.0, 2.0, 1.0, {0.25 * 0.6, 0.25 * 0.6}},
        {"all three", 1.0, 1.0, 1.0, {0.0, 1.0 / 3 * 0.5 * 0.6}},
    };
    for (const Case& c : cases) {
        HslRangeParameters p;
        p.fHueSoften = c.fHueSoften;
        p.fSaturationSoften = c.fSaturationSoften;
        p.fLightnessSoften = c.fLightnessSoften;
        FloatPixels<0, 3> work = Select(source, p);
        for (int32_t x = 0; x < 2; ++x)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(work.At(x, 0, k), pixels[x][k] / 255.0 * c.weight[x], 1e-6)
                    << c.szRanges << ", pixel " << x << ", colour " << k;
    }
}

TEST(HslRangeSelectionFilterTest, OnlyTheHueRangeWrapsAroundTheTurn)
{
    // Hue 0.9 to 1.1 wraps with top 0.1; hue 0.05 lies three quarters in.
    const HslRange hue = HslRange::Circular(0.9, 1.1, 0.0, 1.0, 1.0);
    EXPECT_TRUE(hue.bWraps);
    EXPECT_NEAR(hue.fTop, 0.1, 1e-12);
    EXPECT_TRUE(hue.Contains(0.95) && hue.Contains(0.05) && !hue.Contains(0.5));
    EXPECT_NEAR(hue.Factor(0.05), 0.75, 1e-12);
    EXPECT_NEAR(hue.Factor(0.9), 0.0, 1e-12);
    // An offset moves the range into the first turn.
    const HslRange moved = HslRange::Circular(0.0, 0.5, -0.25, 1.0, 0.0);
    EXPECT_NEAR(moved.fLow, 0.75, 1e-12);
    EXPECT_TRUE(moved.bWraps);
    EXPECT_NEAR(moved.fTop, 0.25, 1e-12);
    // A low end that is a negative whole number.
    const HslRange negative = HslRange::Circular(-1.0, -0.5, 0.0, 1.0, 0.0);
    EXPECT_EQ(negative.fLow, 1.0);
    EXPECT_TRUE(negative.Contains(0.5) && !negative.Contains(0.7));

    // Lightness stops at 0 and 1: a range reaching past either end never
    // comes round to admit the values at the other.
    HostPixels<pfPixelFormat10> ramp = GreyRamp();
    HslRangeParameters past = Lightness(0.6, 1.0);
    past.fLightnessOffset = 0.5;
    FloatPixels<0, 1> work = Select(ramp, past);
    for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(work.At(x, 0, 0), 0.0f) << x;
    EXPECT_EQ(work.At(7, 0, 0), 1.0f);
    work = Select(ramp, Lightness(-0.2, 0.1));
    EXPECT_EQ(work.At(0, 0, 0), 0.0f);  // black is inside, and black
    EXPECT_EQ(work.At(1, 0, 0), 0.0f);  // 40 / 255 is beyond 0.1
    EXPECT_EQ(work.At(6, 0, 0), 0.0f);  // 240 / 255 would be inside if it wrapped
    EXPECT_EQ(work.At(7, 0, 0), 0.0f);
}

TEST(HslRangeSelectionFilterTest, TheDisplayShowsTheWeightAndTheUnweightedAlpha)
{
    HostPixels<pfPixelFormat9> source(2, 1);
    source.At(0, 0, 0) = 128;  // half transparent, lightness 0.5
    source.At(0, 0, 1) = source.At(0, 0, 2) = source.At(0, 0, 3) = 255;
    source.At(1, 0, 0) = 255;  // opaque black: outside the range
    HslRangeParameters p = Lightness(0.2, 0.8);
    p.bShowSelection = true;
    FloatPixels<1, 3> work = Select(source, p);
    EXPECT_EQ(work.At(0, 0, 0), static_cast<float>(128 / 255.0));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(work.At(0, 0, k), 1.0f);
        EXPECT_EQ(work.At(1, 0, k), 0.0f);
    }
    EXPECT_EQ(work.At(1, 0, 0), 1.0f);
    // Two colour planes: the lightness of their mean.
    HostPixels<pfPixelFormat11> two(1, 1);
    two.Set({255, 0});  // mean 0.5
    HslRangeParameters q = Lightness(0.45, 0.55);
    q.bShowSelection = true;
    EXPECT_EQ(Select(two, q).At(0, 0, 1), 1.0f);
}

TEST(HslRangeSelectionFilterTest, ALargerSourceGivesItsCentreAndASmallerOneZerosAround)
{
    HostPixels<pfPixelFormat10> big(5, 3);
    for (int32_t x = 0; x < 5; ++x)
        big.At(x, 1, 0) = static_cast<unsigned char>(50 * x);
    FloatPixels<0, 1> work(2, 1);
    ThreadedHost host;
    RangeFilter<pfPixelFormat10> filter(&host, big.View(), work.View(), big.View(), HslRangeParameters());
    ASSERT_EQ(filter.Run(0, 1), 0);
    // Offsets (5 - 2) / 2 = 1 and (3 - 1) / 2 = 1.
    EXPECT_EQ(work.At(0, 0, 0), static_cast<float>(50 / 255.0));
    EXPECT_EQ(work.At(1, 0, 0), static_cast<float>(100 / 255.0));

    HostPixels<pfPixelFormat10> small(1, 1, 255);
    FloatPixels<0, 1> wide(3, 1, 5.0f);
    RangeFilter<pfPixelFormat10> around(&host, small.View(), wide.View(), small.View(), HslRangeParameters());
    ASSERT_EQ(around.Run(0, 1), 0);
    // Offset (1 - 3) / 2 = -1: working pixel 1 reads source pixel 0.
    EXPECT_EQ(wide.At(0, 0, 0), 0.0f);
    EXPECT_EQ(wide.At(1, 0, 0), 1.0f);
    EXPECT_EQ(wide.At(2, 0, 0), 0.0f);
}

TEST(HslRangeSelectionFilterTest, BandsCoverEveryRowAndOnlyTheCallingThreadReports)
{
    HostPixels<pfPixelFormat12> source(4, 3);
    source.Set({10, 20, 30});
    for (int32_t nThreads : {1, 2, 8}) {
        FloatPixels<0, 3> work = Select(source, HslRangeParameters(), nThreads);
        for (float v : work.Values())
            ASSERT_NE(v, -7.0f) << nThreads << " threads";
    }
    ThreadedHost host(8);
    FloatPixels<0, 3> work(4, 3);
    RangeFilter<pfPixelFormat12> filter(&host, source.View(), work.View(), source.View(), HslRangeParameters());
    ASSERT_EQ(filter.Run(0, 6), 0);
    // Three rows among eight jobs: the last job has them all, on whichever
    // thread; the calling thread reports only its own rows.
    for (const auto& report : host.m_lstProgress)
        EXPECT_EQ(report.second, 18);
    // A cancel ends the band after the row just written.
    ThreadedHost cancelling(1);
    cancelling.m_nCancelAtCall = 0;
    FloatPixels<0, 3> cut(4, 3, -7.0f);
    RangeFilter<pfPixelFormat12> stopped(&cancelling, source.View(), cut.View(), source.View(),
                                         HslRangeParameters());
    EXPECT_EQ(stopped.Run(0, 6), ThreadedHost::kCancelled);
    EXPECT_NE(cut.At(0, 0, 0), -7.0f);
    EXPECT_EQ(cut.At(0, 1, 0), -7.0f);
}

}  // namespace
