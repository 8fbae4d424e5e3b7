#include "QuadrillFilter.h"
#include "QuadrillTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using quadrilltest::CountingHost;
using quadrilltest::Picture;

template <class Format>
int32_t Blur(CountingHost& host, Picture<Format>& source, Picture<Format>& destination, double fRadiusX,
             double fRadiusY, bool bGamma, int32_t nOutside = kOutsideMirror)
{
    QuadrillFilter<typename Format::Image> blur(&host);
    blur.m_source = source.View();
    blur.m_destination = destination.View();
    blur.m_fRadiusX = fRadiusX;
    blur.m_fRadiusY = fRadiusY;
    blur.m_nOutsideX = nOutside;
    blur.m_nOutsideY = nOutside;
    blur.m_bGammaCorrection = bGamma;
    return blur.Run(0, 1);
}

TEST(QuadrillFilterTest, RadiusZeroPassesEachPixelThroughBothTables)
{
    for (bool bGamma : {false, true}) {
        Picture<pfPixelFormat12> source(256, 1), destination(256, 1);
        for (int32_t x = 0; x < 256; ++x)
            for (int p = 0; p < 3; ++p)
                source.At(x, 0, p) = static_cast<unsigned char>(x);
        CountingHost host;
        ASSERT_EQ(Blur(host, source, destination, 0, 0, bGamma), 0);
        for (int32_t x = 0; x < 256; ++x)
            ASSERT_EQ(destination.At(x, 0, 1), x == 0 ? 0 : x - 1) << "gamma " << bGamma << ", " << x;
        EXPECT_TRUE(host.m_setOutstanding.empty());
        EXPECT_EQ(host.m_nFrees, host.m_nRequests);
    }
    Picture<pfPixelFormat4> wide(300, 1), out(300, 1), outGamma(300, 1);
    for (int32_t x = 0; x < 300; ++x)
        wide.At(x, 0, 0) = static_cast<unsigned short>(x < 2 ? x : 32768 - 109 * x);
    CountingHost host;
    ASSERT_EQ(Blur(host, wide, out, 0, 0, false), 0);
    ASSERT_EQ(Blur(host, wide, outGamma, 0, 0, true), 0);
    for (int32_t x = 0; x < 300; ++x) {
        const int32_t v = wide.At(x, 0, 0);
        EXPECT_EQ(out.At(x, 0, 0), v < 2 ? 0 : v - 2) << v;
        if (v >= 2) {
            EXPECT_LE(outGamma.At(x, 0, 0), v - 2) << v;
            EXPECT_GE(outGamma.At(x, 0, 0), v - 14) << v;
        }
    }
}

TEST(QuadrillFilterTest, RadiusZeroWithTransparency)
{
    // Gamma off: an opaque pixel keeps its transparency, its colour one level
    // lower.
    Picture<pfPixelFormat7> source(1, 1), destination(1, 1);
    source.Fill({128, 255});
    CountingHost host;
    ASSERT_EQ(Blur(host, source, destination, 0, 0, false), 0);
    EXPECT_EQ(destination.Alpha(0, 0), 255);
    EXPECT_EQ(destination.At(0, 0, 0), 127);

    // Gamma on: the sample is premultiplied before it is decoded, so half
    // transparency keeps its colour and its transparency.
    source.Fill({127, 127});
    ASSERT_EQ(Blur(host, source, destination, 0, 0, true), 0);
    EXPECT_EQ(destination.Alpha(0, 0), 127);
    EXPECT_NEAR(destination.At(0, 0, 0), 127, 2);
    source.Fill({255, 127});
    ASSERT_EQ(Blur(host, source, destination, 0, 0, true), 0);
    EXPECT_EQ(destination.Alpha(0, 0), 127);
    EXPECT_GE(destination.At(0, 0, 0), 252);
}

// A flat image stays flat, losing at most what the two tables lose,
// in every format, with every outside mode, with gamma correction on or off;
// half-transparent white stays half transparent and white.
template <class Format>
void ExpectFlatStaysFlat(std::initializer_list<int32_t> values)
{
    for (int32_t nOutside : {1, 2, 3})
        for (bool bGamma : {false, true}) {
            Picture<Format> source(23, 17), destination(23, 17);
            source.Fill(values);
            CountingHost host;
            ASSERT_EQ(Blur(host, source, destination, 4.3, 2.6, bGamma, nOutside), 0);
            // Both tables lose a level in 8-bit; 16-bit loses two (three
            // when the running sums round the mean a hair down), or up to 14
            // through the curve.
            const int32_t nLoss = Format::kMax == 255 ? (bGamma ? 2 : 1) : (bGamma ? 14 : 3);
            for (int32_t y = 0; y < 17; ++y)
                for (int32_t x = 0; x < 23; ++x) {
                    int p = 0;
                    for (int32_t v : values) {
                        const int32_t out = destination.At(x, y, p++);
                        ASSERT_LE(out, v) << "outside " << nOutside << " gamma " << bGamma << " plane " << p;
                        ASSERT_GE(out, v - nLoss)
                            << "outside " << nOutside << " gamma " << bGamma << " plane " << p;
                    }
                }
        }
}

TEST(QuadrillFilterTest, AFlatImageStaysFlatInEveryFormat)
{
    ExpectFlatStaysFlat<pfPixelFormat1>({20000, 32768});
    ExpectFlatStaysFlat<pfPixelFormat3>({32768, 16384, 900, 16384});
    ExpectFlatStaysFlat<pfPixelFormat5>({30000, 7});
    ExpectFlatStaysFlat<pfPixelFormat6>({100, 20000, 32768});
    ExpectFlatStaysFlat<pfPixelFormat8>({255, 255, 128});
    ExpectFlatStaysFlat<pfPixelFormat9>({255, 255, 255, 128});
    ExpectFlatStaysFlat<pfPixelFormat10>({77});
    ExpectFlatStaysFlat<pfPixelFormat12>({255, 128, 3});
}

TEST(QuadrillFilterTest, FractionalEndTapsWeighTheFraction)
{
    // R = 1.5: the centre counts 1, its neighbours 0.5; the total is 2.
    Picture<pfPixelFormat4> source(11, 1), destination(11, 1);
    source.At(5, 0, 0) = 32768;
    CountingHost host;
    ASSERT_EQ(Blur(host, source, destination, 0.5, 0, false, kOutsideBorder), 0);
    const int32_t expected[11] = {0, 0, 0, 0, 8191, 16383, 8191, 0, 0, 0, 0};
    for (int32_t x = 0; x < 11; ++x)
        EXPECT_EQ(destination.At(x, 0, 0), expected[x]) << x;
}

// An opaque pixel among transparent ones, in linear light: the kernel's
// premultiplied colour, encoded, comes out brighter than its transparency
// mean, so the transparency is raised to the brightest plane, which then
// comes out at full scale, and the other planes are divided by it. A radius
// of 1 (R = 2, no fraction) gives three taps of weight 1 per row: pixel 0
// (where the border repeats the opaque pixel) holds it twice, pixel 1 once;
// pixels 2 and 3 see no opaque pixel. The transparent pixels' white must not
// count.
TEST(QuadrillFilterTest, TheBrightestPlaneRaisesTheTransparency)
{
    Picture<pfPixelFormat3> source = quadrilltest::OpaqueAmongTransparent(), destination(4, 1);
    const int32_t* opaque = quadrilltest::kOpaqueColour;
    CountingHost host;
    ASSERT_EQ(Blur(host, source, destination, 1, 0, true, kOutsideBorder), 0);
    const double K = ((1.0 * (1.0 / 3.0)) * (1.0 / 32768.0)) * 32768.0;
    for (int32_t x = 0; x < 2; ++x) {
        const double fCount = x == 0 ? 2.0 : 1.0;
        // Decoded over 32768 steps to full scale, premultiplied by the
        // (full) transparency, averaged, encoded.
        double v[3];
        for (int p = 0; p < 3; ++p) {
            const int32_t nIndex = static_cast<int32_t>(opaque[p] * 32767.0 / 32768.0);
            const double l = static_cast<float>(32768.0 * quadrilltest::ReferenceToLinear(nIndex / 32768.0));
            const double t = fCount * l * K;
            const int32_t nEncode = static_cast<int32_t>(t * 32767.0 / 32768.0);
            v[p] = static_cast<float>(32768.0 * quadrilltest::ReferenceToRec709(nEncode / 32768.0));
        }
        ASSERT_GT(v[1], fCount * 32768.0 * K + 0.000001) << "the colour must outshine the transparency";
        EXPECT_EQ(destination.Alpha(x, 0), static_cast<int32_t>(v[1])) << x;
        EXPECT_GE(destination.At(x, 0, 1), 32767) << x;
        EXPECT_EQ(destination.At(x, 0, 0), static_cast<int32_t>(v[0] * (32768.0 / v[1]))) << x;
        EXPECT_EQ(destination.At(x, 0, 2), static_cast<int32_t>(v[2] * (32768.0 / v[1]))) << x;
    }
    for (int32_t x = 2; x < 4; ++x)
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(destination.At(x, 0, p), 0) << x << ", plane " << p;
}

TEST(QuadrillFilterTest, ATransparentNeighbourhoodStaysTransparentBlack)
{
    Picture<pfPixelFormat9> source(9, 9), destination(9, 9);
    source.Fill({200, 100, 50, 0});
    CountingHost host;
    ASSERT_EQ(Blur(host, source, destination, 3, 3, true), 0);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(destination.At(4, 4, p), 0) << p;
}

TEST(QuadrillFilterTest, SamplesAboveFullScaleCountAsFullScale)
{
    Picture<pfPixelFormat2> over(7, 5), full(7, 5), outOver(7, 5), outFull(7, 5);
    over.Fill({65535, 40000, 65535});
    full.Fill({32768, 32768, 32768});
    CountingHost host;
    ASSERT_EQ(Blur(host, over, outOver, 2, 2, true), 0);
    ASSERT_EQ(Blur(host, full, outFull, 2, 2, true), 0);
    EXPECT_EQ(outOver.Samples(), outFull.Samples());
}

TEST(QuadrillFilterTest, MissingMemoryWritesNothingAndGivesEveryBlockBack)
{
    for (int32_t nFail : {1, 2, 3}) {
        Picture<pfPixelFormat9> source(6, 4), destination(6, 4);
        source.Fill({10, 20, 30, 40});
        destination.Fill({1, 2, 3, 4});
        const auto before = destination.Samples();
        CountingHost host;
        host.m_nFailRequest = nFail;
        EXPECT_EQ(Blur(host, source, destination, 2, 2, true), -108) << nFail;
        EXPECT_EQ(destination.Samples(), before) << nFail;
        EXPECT_TRUE(host.m_setOutstanding.empty()) << nFail;
        EXPECT_EQ(host.m_nFrees, 3) << nFail;
        EXPECT_TRUE(host.m_lstProgress.empty()) << nFail;
    }
}

// The two tables of 32768 floats and one row of column sums are all that a
// run takes: a host that has exactly these three blocks, and refuses any
// further one, gets its render, in 8 and 16 bits, with and without
// transparency and gamma correction.
TEST(QuadrillFilterTest, AHostWithExactlyThreeBlocksRenders)
{
    auto check = [](auto format, std::initializer_list<int32_t> pixel, int32_t nRecord, bool bGamma) {
        typedef decltype(format) Format;
        Picture<Format> source(7, 5), destination(7, 5);
        source.Fill(pixel);
        CountingHost host;
        host.m_nFailRequest = 4;
        EXPECT_EQ(Blur(host, source, destination, 2, 2, bGamma), 0) << nRecord << bGamma;
        EXPECT_EQ(host.m_lstSizes, (std::vector<uint64_t>{131072, 131072, 7ull * nRecord * 8})) << nRecord << bGamma;
        EXPECT_EQ(host.m_nFrees, 3);
        EXPECT_TRUE(host.m_setOutstanding.empty());
    };
    for (bool bGamma : {false, true}) {
        check(pfPixelFormat9(), {10, 20, 30, 40}, 4, bGamma);
        check(pfPixelFormat12(), {10, 20, 30}, 3, bGamma);
        check(pfPixelFormat1(), {1000, 2000}, 2, bGamma);
        check(pfPixelFormat6(), {1000, 2000, 3000}, 3, bGamma);
    }
}

TEST(QuadrillFilterTest, ProgressCoversPreRollAndRowsAndACancelStopsAtOnce)
{
    Picture<pfPixelFormat10> source(5, 4), destination(5, 4);
    source.Fill({90});
    CountingHost host;
    // Vertical radius 2: R = 3, so rows -2 to 2 are the pre-roll's.
    ASSERT_EQ(Blur(host, source, destination, 0, 2, false), 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{-2, 8}, {-1, 8}, {0, 8}, {1, 8}, {2, 8},
                                                               {4, 8},  {5, 8},  {6, 8}, {7, 8}};
    EXPECT_EQ(host.m_lstProgress, expected);

    destination.Fill({7});
    CountingHost cancelling;
    cancelling.m_nCancelAfter = 2;
    EXPECT_EQ(Blur(cancelling, source, destination, 0, 2, false), -128);
    for (unsigned char v : destination.Samples())
        ASSERT_EQ(v, 7);
    EXPECT_TRUE(cancelling.m_setOutstanding.empty());
}

TEST(QuadrillFilterTest, ANarrowImageIsBlurredAlongItsOtherAxisAlone)
{
    Picture<pfPixelFormat10> column(1, 9), out(1, 9), wide(5, 9), outWide(5, 9);
    for (int32_t y = 0; y < 9; ++y) {
        column.At(0, y, 0) = static_cast<unsigned char>(y * 30);
        for (int32_t x = 0; x < 5; ++x)
            wide.At(x, y, 0) = static_cast<unsigned char>(y * 30);
    }
    CountingHost host;
    ASSERT_EQ(Blur(host, column, out, 7.5, 2, false, kOutsideRepeat), 0);
    ASSERT_EQ(Blur(host, wide, outWide, 7.5, 2, false, kOutsideRepeat), 0);
    for (int32_t y = 0; y < 9; ++y)
        EXPECT_NEAR(out.At(0, y, 0), outWide.At(2, y, 0), 1) << y;
}

}  // namespace
