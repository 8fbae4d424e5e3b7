#include "AbberationBlurFilter.h"
#include "QuadrillTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

using quadrilltest::CountingHost;
using quadrilltest::Picture;
using quadrilltest::Selection;

struct Options {
    double fRadiusX = 0;
    double fRadiusY = 0;
    bool bGamma = false;
    bool bInvertX = false;
    bool bInvertY = false;
    int32_t nOutside = kOutsideMirror;
    double fFocus = 0;
};

template <class Format, int Lanes = 2>
int32_t Blur(CountingHost& host, Picture<Format>& source, Picture<Format>& destination, const Options& o,
             Selection<Format>* pMask = nullptr)
{
    AbberationBlurFilter<typename Format::Image, typename Format::Mask> blur(&host);
    blur.m_nLanes = Lanes;
    blur.m_source = source.View();
    blur.m_destination = destination.View();
    if (pMask != nullptr)
        blur.m_mask = pMask->View();
    blur.m_fRadiusX = o.fRadiusX;
    blur.m_fRadiusY = o.fRadiusY;
    blur.m_fFocus = o.fFocus;
    blur.m_nOutsideX = o.nOutside;
    blur.m_nOutsideY = o.nOutside;
    blur.m_bGammaCorrection = o.bGamma;
    blur.m_bInvertX = o.bInvertX;
    blur.m_bInvertY = o.bInvertY;
    return blur.Run(0, 1);
}

TEST(AbberationBlurFilterTest, RadiusZeroPassesThePixelThroughTheTables)
{
    // 16-bit and 8-bit with transparency, gamma correction off.
    Picture<pfPixelFormat3> wide(4, 1), wideOut(4, 1);
    const int32_t inWide[4] = {32768, 16384, 1000, 2};
    const int32_t outWide[4] = {32766, 16382, 998, 0};
    for (int32_t x = 0; x < 4; ++x) {
        for (int p = 0; p < 3; ++p)
            wide.At(x, 0, p) = static_cast<unsigned short>(inWide[x]);
        wide.Alpha(x, 0) = 32768;
    }
    CountingHost host;
    ASSERT_EQ(Blur(host, wide, wideOut, Options{}), 0);
    for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(wideOut.At(x, 0, 0), outWide[x]) << inWide[x];
        EXPECT_EQ(wideOut.Alpha(x, 0), 32768);
    }
    Picture<pfPixelFormat9> narrow(2, 1), narrowOut(2, 1);
    narrow.Fill({128, 64, 200, 255});
    narrow.At(1, 0, 0) = 255;
    ASSERT_EQ(Blur(host, narrow, narrowOut, Options{}), 0);
    EXPECT_EQ(narrowOut.At(0, 0, 0), 127);
    EXPECT_EQ(narrowOut.At(0, 0, 1), 63);
    EXPECT_EQ(narrowOut.At(0, 0, 2), 199);
    EXPECT_EQ(narrowOut.Alpha(0, 0), 255);
    EXPECT_EQ(narrowOut.At(1, 0, 0), 254);

    // 8-bit without transparency: every value one level lower, either gamma.
    for (bool bGamma : {false, true}) {
        Picture<pfPixelFormat12> line(256, 1), out(256, 1);
        for (int32_t x = 0; x < 256; ++x)
            for (int p = 0; p < 3; ++p)
                line.At(x, 0, p) = static_cast<unsigned char>(x);
        Options o;
        o.bGamma = bGamma;
        ASSERT_EQ(Blur(host, line, out, o), 0);
        for (int32_t x = 0; x < 256; ++x)
            for (int p = 0; p < 3; ++p)
                ASSERT_EQ(out.At(x, 0, p), x == 0 ? 0 : x - 1) << "gamma " << bGamma << ", " << x;
    }
    EXPECT_TRUE(host.m_setOutstanding.empty());
}

TEST(AbberationBlurFilterTest, AFlatEightBitImageLosesOneLevelAtAnyRadius)
{
    for (int32_t v : {1, 77, 255}) {
        Picture<pfPixelFormat11> source(19, 13), destination(19, 13);
        source.Fill({v, v});
        Options o;
        o.fRadiusX = 7.3;
        o.fRadiusY = 4.1;
        o.bGamma = true;
        CountingHost host;
        ASSERT_EQ(Blur(host, source, destination, o), 0);
        for (unsigned char out : destination.Samples())
            ASSERT_EQ(out, v - 1) << v;
    }
}

// One pass over a line of zeros with a single full-scale sample, r = 10:
// each plane's weight of the sample at offset d from the output position.
struct Weight {
    int d;
    double w;
};
constexpr double kSixtieth = 1.0 / 60.0;
const std::vector<Weight> kNormalProfiles[3] = {
    {{-9, 0.125}, {-8, 0.125}, {-7, 0.125}, {-6, 0.125}, {-5, 0.1}, {-4, 0.075}, {-3, 0.05}, {-2, 0.025},
     {6, 0.025}, {7, 0.05}, {8, 0.075}, {9, 0.1}},
    {{-10, kSixtieth}, {-9, 2 * kSixtieth}, {-8, 3 * kSixtieth}, {-7, 4 * kSixtieth}, {-6, 0}, {-5, 1 / 12.0},
     {-4, 1 / 12.0}, {-3, 1 / 12.0}, {-2, 1 / 12.0}, {-1, 1 / 12.0}, {0, 1 / 12.0}, {1, 1 / 12.0}, {2, 1 / 12.0},
     {3, 4 * kSixtieth}, {4, 3 * kSixtieth}, {5, 2 * kSixtieth}, {6, kSixtieth}},
    {{-2, 0.02}, {-1, 0.04}, {0, 0.06}, {1, 0.08}, {2, 0}, {3, 0.1}, {4, 0.1}, {5, 0.1}, {6, 0.1}, {7, 0.1},
     {8, 0.1}, {9, 0.1}, {10, 0.1}},
};
const std::vector<Weight> kInvertedProfiles[3] = {
    {{-9, 0.1}, {-8, 0.075}, {-7, 0.05}, {-6, 0.025}, {2, 0.025}, {3, 0.05}, {4, 0.075}, {5, 0.1}, {7, 0.125},
     {8, 0.125}, {9, 0.125}, {10, 0.125}},
    {{-6, kSixtieth}, {-5, 2 * kSixtieth}, {-4, 3 * kSixtieth}, {-3, 4 * kSixtieth}, {-1, 1 / 12.0}, {0, 1 / 12.0},
     {1, 1 / 12.0}, {2, 1 / 12.0}, {3, 1 / 12.0}, {4, 1 / 12.0}, {5, 1 / 12.0}, {6, 1 / 12.0}, {7, 4 * kSixtieth},
     {8, 3 * kSixtieth}, {9, 2 * kSixtieth}, {10, kSixtieth}},
    {{-9, 0.1}, {-8, 0.1}, {-7, 0.1}, {-6, 0.1}, {-5, 0.1}, {-4, 0.1}, {-3, 0.1}, {-2, 0.1}, {-1, 0.08},
     {0, 0.06}, {1, 0.04}, {2, 0.02}},
};

// A line of 81 along either axis, the other radius 0 (which passes every
// pixel through). Each invert flag mirrors only the profiles of its own pass.
TEST(AbberationBlurFilterTest, ImpulseResponseOfOnePassFollowsThePlaneProfiles)
{
    struct Case {
        bool bAlongColumns;
        bool bInvertX;
        bool bInvertY;
        bool bInverted;
    };
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, true}, {false, false, true, false},
        {true, false, false, false},  {true, false, true, true},  {true, true, false, false},
    };
    constexpr int32_t kImpulse = 40;
    for (const Case& c : cases) {
        const int32_t W = c.bAlongColumns ? 1 : 81;
        const int32_t H = c.bAlongColumns ? 81 : 1;
        Picture<pfPixelFormat6> line(W, H), out(W, H);
        auto at = [&c](Picture<pfPixelFormat6>& picture, int32_t u, int p) -> unsigned short& {
            return c.bAlongColumns ? picture.At(0, u, p) : picture.At(u, 0, p);
        };
        for (int p = 0; p < 3; ++p)
            at(line, kImpulse, p) = 32768;
        Options o;
        (c.bAlongColumns ? o.fRadiusY : o.fRadiusX) = 10;
        o.bInvertX = c.bInvertX;
        o.bInvertY = c.bInvertY;
        CountingHost host;
        ASSERT_EQ(Blur(host, line, out, o), 0);
        for (int p = 0; p < 3; ++p) {
            std::vector<double> expected(41, 0.0);
            for (const Weight& w : (c.bInverted ? kInvertedProfiles : kNormalProfiles)[p])
                expected[w.d + 20] = w.w;
            for (int d = -20; d <= 20; ++d) {
                // Each table takes a level; a weight w comes out as w x 32767.
                const double fGot = at(out, kImpulse - d, p) / 32767.0;
                EXPECT_NEAR(fGot, expected[d + 20], 1e-4)
                    << (c.bAlongColumns ? "columns" : "rows") << (c.bInvertX ? ", InvertX" : "")
                    << (c.bInvertY ? ", InvertY" : "") << ": plane " << p + 1 << ", d = " << d;
            }
        }
    }
}

// An opaque white sample among transparent ones, one pass of r = 10, gamma
// correction off. Where the brightest premultiplied plane exceeds the alpha
// mean (1/20 of full scale: the window's 20 samples), the alpha is raised to
// that plane, which comes out at full scale (less the tables' level), and the
// other planes are divided by it. Which plane is the brightest depends on
// where the sample lies in the window.
TEST(AbberationBlurFilterTest, TheBrightestPlaneRaisesTheTransparency)
{
    constexpr int32_t kWhite = 12;
    Picture<pfPixelFormat3> line(32, 1), out(32, 1);
    line.Fill({32768, 32768, 32768, 0});  // transparent: the colour must not count
    line.Alpha(kWhite, 0) = 32768;
    Options o;
    o.fRadiusX = 10;
    CountingHost host;
    ASSERT_EQ(Blur(host, line, out, o), 0);

    // The decode table gives 32767 for full scale; plane values then are
    // weights (of the profiles above) times 32767, divided by the brightest
    // one's and scaled to 32768, and the encode lookup scales by 32767 / 32768.
    struct Case {
        int d;  // the white sample's offset from the output position
        double w[3];
    };
    const Case cases[] = {
        {-9, {0.125, 2 * kSixtieth, 0}},
        {0, {0, 1 / 12.0, 0.06}},
        {3, {0, 4 * kSixtieth, 0.1}},
    };
    for (const Case& c : cases) {
        const int32_t x = kWhite - c.d;
        int nBrightest = 0;
        for (int p = 1; p < 3; ++p)
            if (c.w[p] > c.w[nBrightest])
                nBrightest = p;
        ASSERT_GT(c.w[nBrightest], 1 / 20.0);
        EXPECT_EQ(out.Alpha(x, 0), static_cast<int32_t>(c.w[nBrightest] * 32767)) << "d = " << c.d;
        for (int p = 0; p < 3; ++p) {
            if (p == nBrightest) {
                EXPECT_GE(out.At(x, 0, p), 32766) << "d = " << c.d << ", plane " << p + 1;
                EXPECT_LE(out.At(x, 0, p), 32767) << "d = " << c.d << ", plane " << p + 1;
            } else {
                const double fScaled = c.w[p] / c.w[nBrightest] * 32768;
                EXPECT_EQ(out.At(x, 0, p), static_cast<int32_t>(fScaled * 32767 / 32768))
                    << "d = " << c.d << ", plane " << p + 1;
            }
        }
    }
    // Beyond the window's reach the alpha mean and every plane are 0.
    EXPECT_EQ(out.Alpha(kWhite + 12, 0), 0);
    EXPECT_EQ(out.At(kWhite + 12, 0, 0), 0);
}

TEST(AbberationBlurFilterTest, FractionalFifthsGiveTheRampTheirPiece)
{
    // r = 9, fifths of 3.6: plane 1's rising last fifth.
    Picture<pfPixelFormat4> line(81, 1), out(81, 1);
    line.At(40, 0, 0) = 32768;
    Options o;
    o.fRadiusX = 9;
    CountingHost host;
    ASSERT_EQ(Blur(host, line, out, o), 0);
    const double expected[4] = {0.0357, 0.0655, 0.0595, 0.0893};
    for (int d = 5; d <= 8; ++d)
        EXPECT_NEAR(out.At(40 - d, 0, 0) / 32767.0, expected[d - 5], 1e-4) << d;
}

TEST(AbberationBlurFilterTest, SmallWindowsAverageOneSampleAheadForTransparency)
{
    // Alpha is the mean over [x - r, x + r], which takes samples x - r + 1 to
    // x + r: with r = 1 the samples x and x + 1.
    Picture<pfPixelFormat7> line(8, 1), out(8, 1);
    for (int32_t x = 0; x < 8; ++x) {
        line.At(x, 0, 0) = 0;
        line.Alpha(x, 0) = static_cast<unsigned char>(x < 4 ? 0 : 200);
    }
    Options o;
    o.fRadiusX = 1;
    CountingHost host;
    ASSERT_EQ(Blur(host, line, out, o), 0);
    EXPECT_EQ(out.Alpha(2, 0), 0);
    EXPECT_EQ(out.Alpha(3, 0), 100);
    EXPECT_EQ(out.Alpha(4, 0), 200);
}

TEST(AbberationBlurFilterTest, HalfTransparentWhiteStaysWhiteWithGammaCorrection)
{
    Picture<pfPixelFormat9> source(15, 11), destination(15, 11);
    source.Fill({255, 255, 255, 128});
    Options o;
    o.fRadiusX = 3.5;
    o.fRadiusY = 2.5;
    o.bGamma = true;
    CountingHost host;
    ASSERT_EQ(Blur(host, source, destination, o), 0);
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 15; ++x) {
            EXPECT_NEAR(destination.Alpha(x, y), 128, 1) << x << ", " << y;
            for (int p = 0; p < 3; ++p)
                ASSERT_GE(destination.At(x, y, p), 250) << x << ", " << y;
        }
}

TEST(AbberationBlurFilterTest, TheSelectionScalesTheRadiusFromFocus)
{
    // Focus 1 (clamped from 3): fully selected pixels stay sharp, unselected
    // ones get the whole radius; samples beyond full scale count as full.
    Picture<pfPixelFormat4> source(30, 1), destination(30, 1);
    for (int32_t x = 0; x < 30; ++x)
        source.At(x, 0, 0) = static_cast<unsigned short>(x % 2 ? 32768 : 0);
    Selection<pfPixelFormat4> mask(30, 1, 0);
    for (int32_t x = 0; x < 15; ++x)
        mask.At(x, 0) = static_cast<unsigned short>(x % 2 ? 65535 : 32768);
    Options o;
    o.fRadiusX = 6;
    o.fFocus = 3.0;
    CountingHost host;
    ASSERT_EQ(Blur(host, source, destination, o, &mask), 0);
    for (int32_t x = 0; x < 15; ++x)
        EXPECT_EQ(destination.At(x, 0, 0), x % 2 ? 32766 : 0) << x;
    for (int32_t x = 18; x < 27; ++x)
        EXPECT_NEAR(destination.At(x, 0, 0), 16383, 3000) << x;
}

TEST(AbberationBlurFilterTest, AWorkingImageTooLargeForTheProcessIsOutOfMemory)
{
    // 30000 x 30000 pixels of four values. The row-blurred image's block
    // holds a strip of 34 columns (16 MiB / (30000 x 4 floats)) and, for
    // each row and each of the 882 later strips, four sums of four values
    // in doubles: far beyond 2^31 bytes. Nothing is read before the memory
    // is there, so one pixel of data is enough.
    unsigned short pixel[4] = {};
    const pfPixelFormat3::Image image = pfPixelFormat3::Image::FromData(pixel, 30000, 30000, 0, 0, 3);
    CountingHost host;
    AbberationBlurFilter<pfPixelFormat3::Image, pfPixelFormat3::Mask> blur(&host);
    blur.m_source = image;
    blur.m_destination = image;
    blur.m_fRadiusX = 3;
    EXPECT_EQ(blur.Run(0, 1), -108);
    ASSERT_EQ(host.m_lstSizes.size(), 7u);
    EXPECT_EQ(host.m_lstSizes[2], 34ull * 30000 * 4 * 4 + 882ull * 30000 * 4 * 4 * 8);
    EXPECT_TRUE(host.m_setOutstanding.empty());
    EXPECT_TRUE(host.m_lstProgress.empty());
}

TEST(AbberationBlurFilterTest, MissingMemoryOrACancelInTheRowPassLeavesTheDestination)
{
    for (int32_t nFail = 1; nFail <= 7; ++nFail) {
        Picture<pfPixelFormat2> source(6, 4), destination(6, 4);
        source.Fill({100, 200, 300});
        destination.Fill({1, 2, 3});
        const auto before = destination.Samples();
        CountingHost host;
        host.m_nFailRequest = nFail;
        Options o;
        o.fRadiusX = 2;
        EXPECT_EQ(Blur(host, source, destination, o), -108) << nFail;
        EXPECT_EQ(destination.Samples(), before) << nFail;
        EXPECT_EQ(host.m_nFrees, 7) << nFail;
        EXPECT_TRUE(host.m_setOutstanding.empty()) << nFail;
        EXPECT_TRUE(host.m_lstProgress.empty()) << nFail;
    }
    Picture<pfPixelFormat12> source(6, 4), destination(6, 4);
    source.Fill({100, 200, 30});
    destination.Fill({1, 2, 3});
    const auto before = destination.Samples();
    CountingHost host;
    host.m_nCancelAfter = 3;
    EXPECT_EQ(Blur(host, source, destination, Options{}), -128);
    EXPECT_EQ(destination.Samples(), before);
    EXPECT_TRUE(host.m_setOutstanding.empty());
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 8}, {1, 8}, {2, 8}, {3, 8}};
    EXPECT_EQ(host.m_lstProgress, expected);
}

// Where a selection varies the radius pixel by pixel, or the processor has
// no AVX2 (Lanes 2), four pixels of a line are worked out side by side in
// AVX2 (Lanes 4 or 8), two in SSE2 lanes (Lanes 2, or what is left of four),
// and the last one alone where an odd number is left; where the radius is
// the same along a line, eight lines side by side (in AVX-512 registers with
// Lanes 8, AVX2 ones with Lanes 4), the last group short of lines where
// fewer are left. Every width and height from 1 to 9 meets every tail of four and of
// two and a whole group of eight with a tail, in both passes, with both
// kinds of radius, in the three kinds of arithmetic (8-bit without
// transparency, 8-bit with it, 16-bit). The bytes are those of the plain
// scalar form, one pixel at a time.
template <class Format>
void CheckLanesAgainstScalar(const Options& o, bool bSelection)
{
    typedef typename Format::Component T;
    for (int32_t nWidth = 1; nWidth <= 9; ++nWidth)
        for (int32_t nHeight = 1; nHeight <= 9; ++nHeight) {
            Picture<Format> source(nWidth, nHeight), scalar(nWidth, nHeight), lanes(nWidth, nHeight),
                four(nWidth, nHeight), eight(nWidth, nHeight);
            Selection<Format> mask(nWidth, nHeight, 0);
            uint32_t nSeed = 12345u + 97u * nWidth + nHeight;
            auto next = [&nSeed] { return (nSeed = nSeed * 1103515245u + 12345u) >> 8; };
            for (int32_t y = 0; y < nHeight; ++y)
                for (int32_t x = 0; x < nWidth; ++x) {
                    for (int32_t p = 0; p < Picture<Format>::kPlanes; ++p)
                        source.At(x, y, p) = static_cast<T>(next() % (Format::kMax + 1));
                    mask.At(x, y) = static_cast<T>(next() % (Format::kMax + 1));
                }
            CountingHost host;
            ASSERT_EQ((Blur<Format, 1>(host, source, scalar, o, bSelection ? &mask : nullptr)), 0);
            ASSERT_EQ((Blur<Format, 2>(host, source, lanes, o, bSelection ? &mask : nullptr)), 0);
            ASSERT_EQ(lanes.Samples(), scalar.Samples()) << nWidth << " x " << nHeight << " " << bSelection;
            ASSERT_EQ((Blur<Format, 4>(host, source, four, o, bSelection ? &mask : nullptr)), 0);
            ASSERT_EQ(four.Samples(), scalar.Samples())
                << "four lanes " << nWidth << " x " << nHeight << " " << bSelection;
            ASSERT_EQ((Blur<Format, 8>(host, source, eight, o, bSelection ? &mask : nullptr)), 0);
            ASSERT_EQ(eight.Samples(), scalar.Samples())
                << "eight lanes " << nWidth << " x " << nHeight << " " << bSelection;
        }
}

TEST(AbberationBlurFilterTest, PixelsSideBySideGiveTheBytesOfOneAtATime)
{
    Options o;
    o.fRadiusX = 2.7;
    o.fRadiusY = 3.3;
    o.bGamma = true;
    o.fFocus = 0.3;
    for (bool bSelection : {false, true}) {
        CheckLanesAgainstScalar<pfPixelFormat12>(o, bSelection);
        CheckLanesAgainstScalar<pfPixelFormat9>(o, bSelection);
        CheckLanesAgainstScalar<pfPixelFormat4>(o, bSelection);
    }
    o.bInvertX = o.bInvertY = true;
    o.nOutside = kOutsideRepeat;
    o.fRadiusX = 1.1;
    o.fRadiusY = 0.4;
    for (bool bSelection : {false, true}) {
        CheckLanesAgainstScalar<pfPixelFormat11>(o, bSelection);
        CheckLanesAgainstScalar<pfPixelFormat2>(o, bSelection);
    }
}

// The four-lane and eight-lane forms are only tried where the processor says
// it has AVX2 and AVX-512: a processor whose flags list them must get them,
// or the tests above compare the two-lane form with itself.
TEST(AbberationBlurFilterTest, AProcessorWithAvx2OrAvx512RunsItsForm)
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    if (!cpuinfo)
        GTEST_SKIP() << "no /proc/cpuinfo";
    std::string line;
    bool bAvx2 = false;
    bool bAvx512 = false;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            bAvx2 = bAvx2 || (" " + line + " ").find(" avx2 ") != std::string::npos;
            bAvx512 = bAvx512 || (" " + line + " ").find(" avx512f ") != std::string::npos;
        }
    }
    EXPECT_EQ(QuadrillLanes4::Supported(), bAvx2);
    EXPECT_EQ(QuadrillLanes8::Supported(), bAvx512);
}

}  // namespace
