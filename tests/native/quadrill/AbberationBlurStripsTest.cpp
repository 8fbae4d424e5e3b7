// The aberration blur in strips of columns against the plain order of work
// (all rows, then all columns, one pixel at a time): the same bytes, the
// same progress reports, the same memory requests but a smaller block for
// the row-blurred image, and the same destination after a cancel. Strips
// of 13 columns over widths 60 to 72 give every width of a last strip, odd
// and even (the lanes' tail), and radii whose windows reach across several
// strips and past both ends of a row.
#include "AbberationBlurFilter.h"
#include "QuadrillTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using quadrilltest::CountingHost;
using quadrilltest::Picture;
using quadrilltest::Selection;

// A group of eight rows and a group short of rows.
constexpr int32_t kHeight = 11;
constexpr int32_t kStripColumns = 13;
// The blur's requests: the decode and encode tables, then the row-blurred
// image.
constexpr size_t kRowBlurredBlock = 2;

struct StripCase {
    double fRadiusX;
    double fRadiusY;
    int32_t nOutside;
    bool bInvert;
    bool bGamma;
    bool bSelection;
    // A flat source: every mean is then a whole sample in exact arithmetic,
    // so the last place of the sums decides the truncated output, and a
    // strip whose sums go on from other values than the plain order's
    // shows.
    bool bFlat;
};

// Lanes 2, 4 or 8: the blur with lanes and strips of kStripColumns columns;
// Lanes 1: the scalar form in one strip.
template <class Format, bool kStrips>
int32_t Render(CountingHost& host, Picture<Format>& source, Picture<Format>& destination, const StripCase& c,
               Selection<Format>& mask, int32_t nLanes)
{
    constexpr int64_t kStripBytes =
        kStrips ? int64_t(kStripColumns) * kHeight * Picture<Format>::kPlanes * int64_t(sizeof(float)) : 0;
    AbberationBlurFilter<typename Format::Image, typename Format::Mask, kStripBytes> blur(&host);
    blur.m_nLanes = nLanes;
    blur.m_source = source.View();
    blur.m_destination = destination.View();
    if (c.bSelection)
        blur.m_mask = mask.View();
    blur.m_fRadiusX = c.fRadiusX;
    blur.m_fRadiusY = c.fRadiusY;
    blur.m_fFocus = 0.25;
    blur.m_nOutsideX = c.nOutside;
    blur.m_nOutsideY = c.nOutside;
    blur.m_bGammaCorrection = c.bGamma;
    blur.m_bInvertX = c.bInvert;
    blur.m_bInvertY = !c.bInvert;
    return blur.Run(0, 1);
}

template <class Format>
void CheckStripsAgainstPlain(const StripCase& c, int32_t nCancelAfter)
{
    typedef typename Format::Component T;
    for (int32_t nWidth = 60; nWidth <= 72; ++nWidth) {
        Picture<Format> source(nWidth, kHeight), plain(nWidth, kHeight), strips(nWidth, kHeight);
        Selection<Format> mask(nWidth, kHeight, 0);
        uint32_t nSeed = 777u + 31u * nWidth;
        auto next = [&nSeed] { return (nSeed = nSeed * 1103515245u + 12345u) >> 8; };
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < nWidth; ++x) {
                for (int32_t p = 0; p < Picture<Format>::kPlanes; ++p) {
                    source.At(x, y, p) = static_cast<T>(c.bFlat ? Format::kMax / 3 : next() % (Format::kMax + 1));
                    // A destination that no blur writes, to tell what a
                    // cancel leaves.
                    plain.At(x, y, p) = strips.At(x, y, p) = static_cast<T>(next() % (Format::kMax + 1));
                }
                mask.At(x, y) = static_cast<T>(next() % (Format::kMax + 1));
            }
        CountingHost plainHost;
        plainHost.m_nCancelAfter = nCancelAfter;
        const int32_t nPlain = Render<Format, false>(plainHost, source, plain, c, mask, 1);
        for (int nLanes : {2, 4, 8}) {
            Picture<Format> lanes = strips;
            CountingHost stripsHost;
            stripsHost.m_nCancelAfter = nCancelAfter;
            const int32_t nStrips = Render<Format, true>(stripsHost, source, lanes, c, mask, nLanes);
            ASSERT_EQ(nStrips, nPlain) << nWidth << " lanes " << nLanes;
            ASSERT_EQ(lanes.Samples(), plain.Samples()) << nWidth << " lanes " << nLanes;
            ASSERT_EQ(stripsHost.m_lstProgress, plainHost.m_lstProgress) << nWidth << " lanes " << nLanes;
            // The same blocks, but for the row-blurred image's: a strip
            // and its resumption sums in place of the whole image (which
            // the sanitizers check the strips keep within).
            ASSERT_EQ(stripsHost.m_lstSizes.size(), plainHost.m_lstSizes.size()) << nWidth << " lanes " << nLanes;
            for (size_t i = 0; i < plainHost.m_lstSizes.size(); ++i) {
                if (i == kRowBlurredBlock)
                    EXPECT_LE(stripsHost.m_lstSizes[i], plainHost.m_lstSizes[i]) << nWidth << " lanes " << nLanes;
                else
                    EXPECT_EQ(stripsHost.m_lstSizes[i], plainHost.m_lstSizes[i]) << nWidth << " lanes " << nLanes;
            }
            ASSERT_TRUE(stripsHost.m_setOutstanding.empty());
        }
    }
}

template <class Format>
void CheckAllCases()
{
    const StripCase cases[] = {
        {2.7, 3.3, kOutsideMirror, false, true, false, false},
        {7.3, 1.6, kOutsideRepeat, true, false, true, false},
        {0.4, 0.0, kOutsideBorder, false, false, true, false},
        {25.0, 4.5, kOutsideMirror, true, true, false, false},
        {41.9, 2.2, kOutsideBorder, false, true, true, false},
        {9.7, 0.0, kOutsideMirror, false, false, false, true},
        {17.35, 0.0, kOutsideRepeat, true, true, false, true},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.fRadiusX);
        CheckStripsAgainstPlain<Format>(c, -1);
        // Cancelled in the row pass, and in the column pass within the
        // second and the last strip.
        for (int32_t nCancelAfter : {1, kHeight + 20, kHeight + 59})
            CheckStripsAgainstPlain<Format>(c, nCancelAfter);
    }
}

// 8-bit without transparency (its own index arithmetic), 8-bit with it,
// 16-bit with and without it, one and three planes.
TEST(AbberationBlurStripsTest, StripsGiveTheBytesAndReportsOfThePlainOrder)
{
    CheckAllCases<pfPixelFormat12>();
    CheckAllCases<pfPixelFormat10>();
    CheckAllCases<pfPixelFormat9>();
    CheckAllCases<pfPixelFormat3>();
    CheckAllCases<pfPixelFormat4>();
}

}  // namespace
