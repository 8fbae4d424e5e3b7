// The selection-driven passes: each pixel's selection sample alters one
// value of its geometry in both passes alike.
#include "TessaroTestSupport.h"

#include <gtest/gtest.h>

namespace {

typedef pfPixelFormat3 Rgba16;
typedef pfPixelFormat11 GreyAlpha8;  // two colour planes, as the host may deliver
typedef pfPixelFormat10 Grey8;

// A fully selected image alters every pixel by the same s: the same render
// as the plain passes with the altered field moved by s. Where the field
// starts at 0 (1 for the cell size) both sums are exact, so the bytes agree.
template <class Format>
void ExpectFullSelectionEqualsMovedField(double fScale)
{
    struct Case {
        int32_t nAlter;
        const char* strName;
    };
    const Case cases[] = {{1, "size"}, {2, "rotation"}, {3, "plane"}, {4, "axis"}, {0, "0 as axis"},
                          {5, "5 as axis"}};
    const double fUnit = Format::kMax == 32768 ? 3.0517578125e-05 : 0.00392156862745098;
    const double s = (Format::kMax * fScale) * fUnit;
    for (const Case& c : cases) {
        MosaicSettings settings;
        settings.fOriginX = 0.45;
        settings.fOrientation = c.nAlter == 2 ? 0.0 : 30.0;
        settings.fPlaneOrientation = c.nAlter == 3 ? 0.0 : 40.0;
        settings.fPlaneAxis = c.nAlter == 4 || c.nAlter == 0 || c.nAlter == 5 ? 0.0 : 15.0;
        settings.nAntialias = 1;
        settings.nSelectionAlter = c.nAlter;
        settings.fSelectionScale = fScale;
        auto base = [&](MosaicFilter<Format>& filter) {
            if (c.nAlter == 1)
                filter.m_fInvCellSize = 3.0;
        };
        auto moved = [&](MosaicFilter<Format>& filter) {
            switch (c.nAlter) {
            case 1: filter.m_fInvCellSize = 3.0 * (s + 1.0); break;
            case 2: filter.m_fOrientation = s; break;
            case 3: filter.m_fPlaneOrientation = s; break;
            default: filter.m_fPlaneAxis = s; break;
            }
        };

        PixelBuffer<Format> source(90, 70);
        source.Randomize(77);
        MaskBuffer<Format> full(90, 70, static_cast<typename Format::Component>(Format::kMax));
        ThreadedHost host(4);
        PixelBuffer<Format> selected(90, 70);
        ASSERT_EQ(RenderMosaic<Format>(host, source, selected, settings, &full, base), 0);
        PixelBuffer<Format> plainMoved(90, 70);
        ASSERT_EQ(RenderMosaic<Format>(host, source, plainMoved, settings, nullptr, moved), 0);
        PixelBuffer<Format> plainUnmoved(90, 70);
        ASSERT_EQ(RenderMosaic<Format>(host, source, plainUnmoved, settings, nullptr, base), 0);
        EXPECT_TRUE(selected == plainMoved) << c.strName;
        EXPECT_FALSE(selected == plainUnmoved) << c.strName;
    }
}

TEST(FakeResolutionSelectionTest, FullSelectionMovesTheChosenValueBySelectionScale)
{
    ExpectFullSelectionEqualsMovedField<Rgba16>(0.75);
    ExpectFullSelectionEqualsMovedField<Rgba16>(-0.5);
    ExpectFullSelectionEqualsMovedField<GreyAlpha8>(1.0);
    ExpectFullSelectionEqualsMovedField<GreyAlpha8>(-0.6);
}

TEST(FakeResolutionSelectionTest, SizeAtMinusOneLeavesSelectedPixelsUntouched)
{
    // The cell factor 1 + s is 0: no sub-sample of the pixel finds a cell,
    // in either pass.
    PixelBuffer<Rgba16> source(40, 30);
    source.Randomize(8);
    PixelBuffer<Rgba16> destination(40, 30);
    MaskBuffer<Rgba16> full(40, 30, 32768);
    ThreadedHost host(8);
    MosaicSettings settings;
    settings.nSelectionAlter = 1;
    settings.fSelectionScale = -1.0;
    ASSERT_EQ(RenderMosaic<Rgba16>(host, source, destination, settings, &full), 0);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(destination.At(x, y, k), source.At(x, y, k));
}

TEST(FakeResolutionSelectionTest, MaskIsCentredAndHeldAtItsEdges)
{
    // One cell for the whole image and "size" at -1: selected pixels keep
    // their values, the others all show the mean of the unselected ones. So
    // the output tells which mask sample each pixel read.
    struct Case {
        const char* strName;
        int32_t nImageWidth, nImageHeight;
        int32_t nMaskWidth, nMaskHeight;
        std::vector<int32_t> lstSelectedSamples;  // indices into the mask
        std::vector<int32_t> lstSelectedPixels;   // indices into the image
    };
    const std::vector<Case> cases = {
        {"narrower mask: offset -2, right pixels take its last sample", 9, 1, 4, 1, {3}, {5, 6, 7, 8}},
        {"wider mask: offset 1, its outer samples unread", 9, 1, 12, 1, {1, 9, 11}, {0, 8}},
        {"shorter mask: odd difference -3 gives offset -1", 1, 9, 1, 6, {0}, {0, 1}},
        {"taller mask: odd difference 3 gives offset 1", 1, 9, 1, 12, {0, 9, 11}, {8}},
    };
    for (const Case& c : cases) {
        const int32_t nPixels = c.nImageWidth * c.nImageHeight;
        PixelBuffer<Grey8> source(c.nImageWidth, c.nImageHeight);
        for (int32_t p = 0; p < nPixels; ++p)
            source.At(p % c.nImageWidth, p / c.nImageWidth, 0) = static_cast<uint8_t>(10 + 17 * p);
        MaskBuffer<Grey8> mask(c.nMaskWidth, c.nMaskHeight);
        for (int32_t nSample : c.lstSelectedSamples)
            mask.m_lstSamples[nSample] = 255;
        PixelBuffer<Grey8> destination(c.nImageWidth, c.nImageHeight);
        ThreadedHost host(1);
        MosaicSettings settings;
        settings.nSelectionAlter = 1;
        settings.fSelectionScale = -1.0;
        ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, settings, &mask,
                                      [](MosaicFilter<Grey8>& filter) { filter.m_fInvCellSize = 1.0e6; }),
                  0);

        std::vector<bool> lstSelected(nPixels, false);
        for (int32_t p : c.lstSelectedPixels)
            lstSelected[p] = true;
        uint64_t nSum = 0;
        int32_t nCount = 0;
        for (int32_t p = 0; p < nPixels; ++p)
            if (!lstSelected[p]) {
                nSum += source.At(p % c.nImageWidth, p / c.nImageWidth, 0);
                ++nCount;
            }
        const uint8_t nMean = static_cast<uint8_t>(nSum / static_cast<uint64_t>(nCount));
        for (int32_t p = 0; p < nPixels; ++p) {
            const int32_t x = p % c.nImageWidth, y = p / c.nImageWidth;
            EXPECT_EQ(destination.At(x, y, 0), lstSelected[p] ? source.At(x, y, 0) : nMean)
                << c.strName << ", pixel " << p;
        }
    }
}

}  // namespace
