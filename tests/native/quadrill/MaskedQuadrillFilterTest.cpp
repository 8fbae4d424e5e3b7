#include "MaskedQuadrillFilter.h"
#include "QuadrillTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using quadrilltest::CountingHost;
using quadrilltest::Picture;
using quadrilltest::Selection;

template <class Format>
int32_t Blur(CountingHost& host, typename Format::Image source, typename Format::Image destination,
             typename Format::Mask mask, double fRadiusX, double fRadiusY, double fFocus, bool bGamma,
             int32_t nOutside = kOutsideMirror)
{
    MaskedQuadrillFilter<typename Format::Image, typename Format::Mask> blur(&host);
    blur.m_source = source;
    blur.m_destination = destination;
    blur.m_mask = mask;
    blur.m_fRadiusX = fRadiusX;
    blur.m_fRadiusY = fRadiusY;
    blur.m_fFocus = fFocus;
    blur.m_nOutsideX = nOutside;
    blur.m_nOutsideY = nOutside;
    blur.m_bGammaCorrection = bGamma;
    return blur.Run(0, 1);
}

TEST(MaskedQuadrillFilterTest, APixelAtTheFocusLevelIsRebuiltThroughTheTables)
{
    Picture<pfPixelFormat6> wide(3, 2), wideOut(3, 2);
    wide.Fill({32768, 32768, 32768});
    Selection<pfPixelFormat6> wideMask(3, 2, 0);
    CountingHost host;
    ASSERT_EQ(Blur<pfPixelFormat6>(host, wide.View(), wideOut.View(), wideMask.View(), 9, 9, 0, false), 0);
    EXPECT_EQ(wideOut.At(0, 0, 0), 32767);
    Picture<pfPixelFormat9> narrow(3, 2), narrowOut(3, 2);
    narrow.Fill({255, 255, 255, 255});
    Selection<pfPixelFormat9> narrowMask(3, 2, 255);
    ASSERT_EQ(Blur<pfPixelFormat9>(host, narrow.View(), narrowOut.View(), narrowMask.View(), 9, 9, 1.0, false), 0);
    EXPECT_EQ(narrowOut.At(0, 0, 0), 254);
    EXPECT_EQ(narrowOut.Alpha(0, 0), 255);
    EXPECT_TRUE(host.m_setOutstanding.empty());
}

TEST(MaskedQuadrillFilterTest, AFractionalRadiusWeighsTheOuterColumnsByTheFraction)
{
    // Fully selected, Focus 0: rx = 2.5 takes five whole columns and two
    // halves, weight 6.
    Picture<pfPixelFormat4> line(13, 1), out(13, 1);
    line.At(6, 0, 0) = 32768;
    Selection<pfPixelFormat4> mask(13, 1, 32768);
    CountingHost host;
    ASSERT_EQ(Blur<pfPixelFormat4>(host, line.View(), out.View(), mask.View(), 2.5, 0, 0, false, kOutsideBorder), 0);
    for (int32_t x = 0; x < 13; ++x) {
        const int32_t d = x > 6 ? x - 6 : 6 - x;
        const double w = d <= 2 ? 1.0 / 6 : d == 3 ? 0.5 / 6 : 0.0;
        EXPECT_NEAR(out.At(x, 0, 0), w * 32767, 2) << x;
    }
}

// The blur worked out pixel by pixel for a 16-bit image of one plane whose
// samples are 0 or full scale, gamma correction off: every kernel pixel with
// its weight (1 inside, the fraction on the outer columns and rows, the
// product of both fractions on the corners), brought inside the image by the
// outside mode. A table element of a full-scale sample holds 32767 / 32767;
// a corner pixel, read through the blur's own decode table, 32767 / 32768.
// The identity encode table gives back its index.
struct MaskedReference {
    Picture<pfPixelFormat4>& source;
    Selection<pfPixelFormat4>& mask;
    double fRadiusX, fRadiusY, fFocus;
    int32_t nOutside;

    int32_t Inside(int32_t k, int32_t n) const
    {
        if (nOutside == kOutsideRepeat)
            return ((k % n) + n) % n;
        return k < 0 ? 0 : k >= n ? n - 1 : k;
    }

    int32_t At(int32_t x, int32_t y) const
    {
        const double d = std::fabs(mask.At(x, y) / 32768.0 - fFocus);
        const double rx = d * fRadiusX;
        const double ry = d * fRadiusY;
        const int32_t irx = static_cast<int32_t>(rx);
        const int32_t iry = static_cast<int32_t>(ry);
        double K = 0;
        for (int32_t j = -iry - 1; j <= iry + 1; ++j)
            for (int32_t i = -irx - 1; i <= irx + 1; ++i) {
                const bool bOuterColumn = std::abs(i) == irx + 1;
                const bool bOuterRow = std::abs(j) == iry + 1;
                const double w = (bOuterColumn ? rx - irx : 1.0) * (bOuterRow ? ry - iry : 1.0);
                if (source.At(Inside(x + i, source.Width()), Inside(y + j, source.Height()), 0) != 0)
                    K += w * (bOuterColumn && bOuterRow ? 32767.0 / 32768.0 : 1.0);
            }
        const double t = K * (32768.0 / ((2 * rx + 1) * (2 * ry + 1)));
        return static_cast<int32_t>(t * 32767.0 / 32768.0);
    }
};

// Every pixel has a kernel of its own: the selection varies along rows and
// columns, Focus lies in the middle of it (so both ends blur and the middle
// stays sharp), and the radii have fractions, so that the strips and corners
// weigh. The selection is in eighths and the radii are 5 and 3, so every
// weight is a multiple of 1/64 and the sums are exact. The kernels are at
// most three rows tall, so on these heights the blur holds only a window of
// seven table rows, and where the image repeats the rows at its edges too:
// seven heights in a row put the rows at the far edge in every place of the
// window, so a row that a too-small window or band no longer holds is read
// as some other row.
TEST(MaskedQuadrillFilterTest, EachPixelSumsItsOwnKernelWithItsStripsAndCorners)
{
    constexpr int32_t W = 11;
    for (int32_t H = 17; H < 24; ++H) {
        Picture<pfPixelFormat4> source(W, H);
        Selection<pfPixelFormat4> mask(W, H, 0);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                source.At(x, y, 0) = (2 * x + 5 * y) % 7 == 0 || (x + y) % 5 == 1 ? 32768 : 0;
                mask.At(x, y) = static_cast<unsigned short>(4096 * ((x + 3 * y) % 9));
            }
        for (int32_t nOutside : {kOutsideBorder, kOutsideRepeat}) {
            Picture<pfPixelFormat4> destination(W, H);
            CountingHost host;
            ASSERT_EQ(Blur<pfPixelFormat4>(host, source.View(), destination.View(), mask.View(), 5, 3, 0.5, false,
                                           nOutside),
                      0);
            const MaskedReference reference{source, mask, 5, 3, 0.5, nOutside};
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x)
                    EXPECT_EQ(destination.At(x, y, 0), reference.At(x, y))
                        << "(" << x << ", " << y << "), selection " << mask.At(x, y) << ", outside " << nOutside
                        << ", height " << H;
            // Two pixels by hand, away from the edges. (6, 2): selection
            // 5/8, so d = 1/8, rx = 0.625, ry = 0.375, weight sum 2.25 x
            // 1.75 = 3.9375; its only bright pixel is its top-left corner
            // (5, 1), of weight 0.625 x 0.375: 32768 x 0.234375 x (32767 /
            // 32768) / 3.9375 = 1950.4, less the encode lookup's 1/32768:
            // 1950.
            EXPECT_EQ(destination.At(6, 2, 0), 1950) << nOutside;
            // (3, 1): selection 6/8, d = 1/4, rx = 1.25, ry = 0.75, weight
            // sum 3.5 x 2.5 = 8.75. Bright: the left strip's (1, 1) (0.25)
            // and its corner (1, 0) (0.25 x 0.75), the right strip's (5, 1)
            // (0.25) and the bottom strip's (2, 2) and (4, 2) (0.75 each):
            // 2.1875 less a corner's 1/32768 of 0.1875, x 32768 / 8.75 =
            // 8191.98, less 1/32768: 8191.
            EXPECT_EQ(destination.At(3, 1, 0), 8191) << nOutside;
        }
    }
}

// An opaque pixel among transparent ones, in linear light: the kernel's
// colour, encoded, comes out brighter than its alpha mean, so the alpha is
// raised to the brightest plane, which then comes out at full scale, and the
// other planes are divided by it. Every kernel is three columns wide (the
// full radius 1, no fraction), so pixel 0 (where the border repeats the
// opaque pixel) holds it twice and pixel 1 once; pixels 2 and 3 see no
// opaque pixel at all. The transparent pixels' white must not count.
TEST(MaskedQuadrillFilterTest, TheBrightestPlaneRaisesTheTransparency)
{
    Picture<pfPixelFormat3> source = quadrilltest::OpaqueAmongTransparent(), destination(4, 1);
    const int32_t* opaque = quadrilltest::kOpaqueColour;
    Selection<pfPixelFormat3> mask(4, 1, 32768);
    CountingHost host;
    ASSERT_EQ(Blur<pfPixelFormat3>(host, source.View(), destination.View(), mask.View(), 1, 0, 0, true,
                                   kOutsideBorder),
              0);
    for (int32_t x = 0; x < 2; ++x) {
        const double fCount = x == 0 ? 2.0 : 1.0;
        // The table's element: the premultiplied sample's index, decoded
        // over 32767 steps; the kernel's mean times full scale; the encode
        // lookup and entry.
        double v[3];
        for (int p = 0; p < 3; ++p) {
            const int32_t nIndex = static_cast<int32_t>(opaque[p] * 32767.0 / 32768.0);
            const double fElement = static_cast<float>(quadrilltest::ReferenceToLinear(nIndex / 32767.0));
            const double t = fCount * fElement * (32768.0 / 3.0);
            const int32_t nEncode = static_cast<int32_t>(t * 32767.0 / 32768.0);
            v[p] = static_cast<float>(32768.0 * quadrilltest::ReferenceToRec709(nEncode / 32768.0));
        }
        ASSERT_GT(v[1], fCount * 32768.0 / 3.0) << "the colour must outshine the alpha mean";
        EXPECT_EQ(destination.Alpha(x, 0), static_cast<int32_t>(v[1])) << x;
        EXPECT_GE(destination.At(x, 0, 1), 32767) << x;
        // The quotient's last place may depend on whether the planes were
        // truncated before the division.
        EXPECT_NEAR(destination.At(x, 0, 0), static_cast<int32_t>(v[0] * (32768.0 / v[1])), 1) << x;
        EXPECT_NEAR(destination.At(x, 0, 2), static_cast<int32_t>(v[2] * (32768.0 / v[1])), 1) << x;
    }
    for (int32_t x = 2; x < 4; ++x)
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(destination.At(x, 0, p), 0) << x << ", plane " << p;
}

TEST(MaskedQuadrillFilterTest, ColoursStayBelowFullScaleAndFlatImagesStayFlat)
{
    for (bool bGamma : {false, true}) {
        Picture<pfPixelFormat12> source(21, 15), destination(21, 15);
        source.Fill({255, 100, 0});
        Selection<pfPixelFormat12> mask(21, 15, 0);
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 0; x < 21; ++x)
                mask.At(x, y) = static_cast<unsigned char>(x * 12);
        for (int32_t nOutside : {1, 2, 3}) {
            CountingHost host;
            ASSERT_EQ(Blur<pfPixelFormat12>(host, source.View(), destination.View(), mask.View(), 11.3, 6.7, 0.2,
                                            bGamma, nOutside),
                      0);
            for (int32_t y = 0; y < 15; ++y)
                for (int32_t x = 0; x < 21; ++x) {
                    ASSERT_EQ(destination.At(x, y, 0), 254) << bGamma << nOutside;
                    ASSERT_NEAR(destination.At(x, y, 1), 99, bGamma ? 1 : 0) << bGamma << nOutside;
                    ASSERT_EQ(destination.At(x, y, 2), 0);
                }
        }
    }
}

TEST(MaskedQuadrillFilterTest, HalfTransparentWhiteKeepsItsColourAndTransparency)
{
    Picture<pfPixelFormat3> source(9, 9), destination(9, 9);
    source.Fill({32768, 32768, 32768, 16384});
    Selection<pfPixelFormat3> mask(9, 9, 32768);
    CountingHost host;
    ASSERT_EQ(Blur<pfPixelFormat3>(host, source.View(), destination.View(), mask.View(), 3.5, 2.5, 0, true), 0);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            EXPECT_NEAR(destination.Alpha(x, y), 16384, 1);
            EXPECT_GE(destination.At(x, y, 0), 32700);
        }
}

// A flat image blurs to itself, so each pixel comes out as one pixel passed
// through the tables, with gamma correction off: colour c at transparency a
// is premultiplied to u = c x a / 255, read from the table built over 32767
// steps at trunc(u x 32767 / 255), multiplied by 255, encoded at
// trunc(t x 32767 / 255) of 32768 steps and divided by a + 0.000001. With
// a = 10: 128 -> 645 -> 644 -> 5.0116 -> 127; 64 -> 322 -> 321 -> 63;
// 200 -> 1007 -> 1006 -> 199. Rounding the encoded value before the
// division (5 -> 127, 2 -> 51, 7 -> 178) multiplied its error by 255 / a.
TEST(MaskedQuadrillFilterTest, LowTransparencyKeepsTheColourOfAFlatImage)
{
    struct Case {
        int32_t nAlpha;
        int32_t anColour[3];
    };
    const Case kCases[] = {{1, {125, 61, 196}}, {3, {127, 62, 199}}, {10, {127, 63, 199}}, {100, {127, 63, 199}}};
    for (const Case& c : kCases) {
        Picture<pfPixelFormat9> source(9, 7), destination(9, 7);
        source.Fill({128, 64, 200, c.nAlpha});
        Selection<pfPixelFormat9> mask(9, 7, 128);
        CountingHost host;
        ASSERT_EQ(Blur<pfPixelFormat9>(host, source.View(), destination.View(), mask.View(), 4, 3, 0, false), 0);
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                for (int32_t p = 0; p < 3; ++p)
                    ASSERT_EQ(destination.At(x, y, p), c.anColour[p]) << c.nAlpha << " " << x << "," << y << " " << p;
                ASSERT_EQ(destination.Alpha(x, y), c.nAlpha) << c.nAlpha;
            }
    }
}

TEST(MaskedQuadrillFilterTest, KernelsManyImagesWideStayInsideTheImage)
{
    // Focus is not clamped: 50 (a Focus of 12750) makes every kernel about
    // fifty times the radius, many times the image in every outside mode.
    for (int32_t nOutside : {1, 2, 3}) {
        Picture<pfPixelFormat11> source(7, 5), destination(7, 5);
        source.Fill({90, 200});
        Selection<pfPixelFormat11> mask(7, 5, 0);
        CountingHost host;
        ASSERT_EQ(Blur<pfPixelFormat11>(host, source.View(), destination.View(), mask.View(), 40, 25, 50.0, false,
                                        nOutside),
                  0);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                ASSERT_NEAR(destination.At(x, y, 0), 89, 1) << nOutside;
                ASSERT_NEAR(destination.At(x, y, 1), 199, 1) << nOutside;
            }
    }
}

TEST(MaskedQuadrillFilterTest, SamplesAndSelectionBeyondFullScaleCountAsFullScale)
{
    Picture<pfPixelFormat2> over(9, 7), full(9, 7), outOver(9, 7), outFull(9, 7);
    Selection<pfPixelFormat2> maskOver(9, 7, 65535), maskFull(9, 7, 32768);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            const bool bBright = (x + y) % 3 == 0;
            over.At(x, y, 0) = full.At(x, y, 0) = static_cast<unsigned short>(bBright ? 32768 : 1000);
            over.At(x, y, 1) = bBright ? 65535 : 2000;
            full.At(x, y, 1) = bBright ? 32768 : 2000;
            over.Alpha(x, y) = bBright ? 50000 : 30000;
            full.Alpha(x, y) = bBright ? 32768 : 30000;
        }
    CountingHost host;
    ASSERT_EQ(Blur<pfPixelFormat2>(host, over.View(), outOver.View(), maskOver.View(), 6, 4, 0, true), 0);
    ASSERT_EQ(Blur<pfPixelFormat2>(host, full.View(), outFull.View(), maskFull.View(), 6, 4, 0, true), 0);
    EXPECT_EQ(outOver.Samples(), outFull.Samples());
}

// The table's sums hold their precision far from its origin: a flat image
// of 8000 x 8000 blurs to itself, losing only the tables' one level.
TEST(MaskedQuadrillFilterTest, ALargeFlatImageBlursToItself)
{
    constexpr int32_t kSide = 8000;
    Picture<pfPixelFormat10> source(kSide, kSide), destination(kSide, kSide);
    source.Fill({173});
    Selection<pfPixelFormat10> mask(kSide, kSide, 255);
    CountingHost host;
    ASSERT_EQ(Blur<pfPixelFormat10>(host, source.View(), destination.View(), mask.View(), 2.5, 1.5, 0, false), 0);
    const std::vector<unsigned char> lstOut = destination.Samples();
    size_t nWrong = 0;
    for (unsigned char v : lstOut)
        nWrong += v != 172 ? 1 : 0;
    EXPECT_EQ(nWrong, 0u);
    EXPECT_TRUE(host.m_setOutstanding.empty());
}

TEST(MaskedQuadrillFilterTest, ATableTooLargeForTheProcessIsOutOfMemory)
{
    // 30000 x 30000 pixels of four values, with kernels as tall as the
    // image, so the table keeps every row: far beyond 2^31 bytes, and a
    // pointer to each row. Nothing is read before the memory is there, so
    // one pixel of data is enough.
    unsigned char pixel[4] = {};
    const pfPixelFormat9::Image image = pfPixelFormat9::Image::FromData(pixel, 30000, 30000, 0, 0, 3);
    const pfPixelFormat9::Mask mask = pfPixelFormat9::Mask::FromData(pixel, 30000, 30000, 0, 0, 0);
    CountingHost host;
    EXPECT_EQ(Blur<pfPixelFormat9>(host, image, image, mask, 30000, 30000, 0, true), -108);
    ASSERT_EQ(host.m_lstSizes.size(), 4u);
    EXPECT_EQ(host.m_lstSizes[2], 30000ull * 30000ull * 4 * 8 + 30000 * sizeof(double*));
    EXPECT_TRUE(host.m_setOutstanding.empty());
}

TEST(MaskedQuadrillFilterTest, MissingMemoryOrACancelReturnsEveryBlock)
{
    for (int32_t nFail = 1; nFail <= 4; ++nFail) {
        Picture<pfPixelFormat8> source(6, 4), destination(6, 4);
        source.Fill({10, 20, 30});
        destination.Fill({1, 2, 3});
        const auto before = destination.Samples();
        Selection<pfPixelFormat8> mask(6, 4, 100);
        CountingHost host;
        host.m_nFailRequest = nFail;
        EXPECT_EQ(Blur<pfPixelFormat8>(host, source.View(), destination.View(), mask.View(), 2, 2, 0, true), -108)
            << nFail;
        EXPECT_EQ(destination.Samples(), before) << nFail;
        EXPECT_TRUE(host.m_setOutstanding.empty()) << nFail;
    }
    Picture<pfPixelFormat5> source(6, 4), destination(6, 4);
    source.Fill({1000, 2000});
    destination.Fill({1, 2});
    Selection<pfPixelFormat5> mask(6, 4, 100);
    CountingHost host;
    host.m_nCancelAfter = 5;  // the four table rows, then the first output row
    EXPECT_EQ(Blur<pfPixelFormat5>(host, source.View(), destination.View(), mask.View(), 2, 2, 0, true), -128);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}};
    EXPECT_EQ(host.m_lstProgress, expected);
    EXPECT_NE(destination.At(0, 0, 0), 1);
    EXPECT_EQ(destination.At(0, 2, 0), 1);
    EXPECT_TRUE(host.m_setOutstanding.empty());

    // A tall image: a fully selected pixel's kernel, of radius 2, reads table
    // rows up to four away, so the table rows are built as the output
    // reaches them, each a step.
    Picture<pfPixelFormat5> tall(6, 12), tallOut(6, 12);
    tall.Fill({1000, 2000});
    tallOut.Fill({1, 2});
    Selection<pfPixelFormat5> tallMask(6, 12, 100);
    CountingHost windowed;
    windowed.m_nCancelAfter = 7;  // table rows 0-4, output row 0, table row 5, output row 1
    EXPECT_EQ(Blur<pfPixelFormat5>(windowed, tall.View(), tallOut.View(), tallMask.View(), 2, 2, 0, true), -128);
    std::vector<std::pair<int32_t, int32_t>> interleaved;
    for (int32_t nStep = 0; nStep < 8; ++nStep)
        interleaved.emplace_back(nStep, 24);
    EXPECT_EQ(windowed.m_lstProgress, interleaved);
    EXPECT_NE(tallOut.At(0, 1, 0), 1);
    EXPECT_EQ(tallOut.At(0, 2, 0), 1);
    EXPECT_TRUE(windowed.m_setOutstanding.empty());
}

}  // namespace
