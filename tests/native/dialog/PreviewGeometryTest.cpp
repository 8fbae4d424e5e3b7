// The preview's zoom, fitting, bitmap size, view, pointer mapping, painted
// layout and handles, without a window.
#include "pfPreviewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PreviewZoom, TextScaleAndHostFactorPerZoomFactor)
{
    struct Case {
        int32_t nFactor;
        int32_t nLevel;
        const char* strText;
        double fScale;
        int32_t nHostFactor;
        int32_t nTotal;
    };
    const Case kCases[] = {
        {1, 0, "100%", 1.0, 1, 1},       {2, 0, "50%", 1.0, 2, 2},        {3, 0, "33.33%", 1.0, 3, 3},
        {8, 0, "12.5%", 1.0, 8, 8},      {0, 0, "133.3%", 0.75, 1, 1},    {-1, 0, "200%", 0.5, 1, 1},
        {-2, 0, "266.7%", 0.375, 1, 1},  {2, 1, "50%", 2.0 / 3.0, 2, 3},  {1, 2, "100%", 1.0 / 3.0, 1, 3},
        {0, 1, "133.3%", 0.375, 1, 2},   {-1, 3, "200%", 0.125, 1, 4},    {300, 0, "0.3333%", 1.0, 300, 300},
    };
    for (const Case& c : kCases) {
        pfZoom zoom = pfComputeZoom(c.nFactor, c.nLevel);
        EXPECT_EQ(pfFormatZoomText(zoom.fPercent), c.strText) << c.nFactor << "/" << c.nLevel;
        EXPECT_DOUBLE_EQ(zoom.fScale, c.fScale) << c.nFactor << "/" << c.nLevel;
        EXPECT_EQ(zoom.nHostFactor, c.nHostFactor) << c.nFactor;
        EXPECT_EQ(zoom.nTotalFactor, c.nTotal) << c.nFactor << "/" << c.nLevel;
    }
    EXPECT_EQ(pfFormatZoomText(10000.0), "1e+04%");
}

TEST(PreviewZoom, FittingChoosesTheFactorAtWhichTheWholeImageFits)
{
    struct Case {
        int32_t w, h, fw, fh, nFactor;
    };
    const Case kCases[] = {
        {800, 600, 400, 400, 3},  // 800 / 400 + 1 = 3 beats 600 / 400 + 1 = 2
        {400, 100, 400, 400, 2},  // exactly as wide as the frame
        {399, 399, 400, 400, 1},  {100, 2000, 400, 300, 7},
        {2000, 1, 400, 400, 1},   // never below one pixel on a side
        {2000, 3, 400, 400, 3},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(pfFitToFrameFactor(c.w, c.h, c.fw, c.fh), c.nFactor) << c.w << "x" << c.h;
}

TEST(PreviewZoom, ZoomingOutStopsBeforeASideDropsBelowOnePixel)
{
    struct Case {
        int32_t nFactor, w, h;
        bool bCan;
    };
    for (const Case& c : {Case{1, 40, 30, true}, Case{29, 40, 30, true}, Case{30, 40, 30, false},
                          Case{31, 40, 30, false}, Case{-3, 1, 1, true}, Case{0, 1, 1, true}, Case{1, 1, 1, false},
                          Case{2, 3, 1000, true}, Case{3, 3, 1000, false}})
        EXPECT_EQ(pfCanZoomOut(c.nFactor, c.w, c.h), c.bCan) << c.nFactor << " on " << c.w << "x" << c.h;
}

TEST(PreviewBuffer, WidthIsTheNextMultipleOf32AboveTheImageAndBytesAre64Bit)
{
    struct Case {
        int32_t w, h, nWidth, nHeight;
        uint64_t nBytes;
    };
    const Case kCases[] = {
        {100, 10, 128, 10, 3840},
        {96, 1, 128, 1, 384},
        {0, 5, 32, 5, 480},
        {31, 0, 32, 0, 0},
        {-4, -4, 32, 0, 0},
        {32767, 32767, 32768, 32767, 3221127168ull},  // beyond 32-bit arithmetic
    };
    for (const Case& c : kCases) {
        pfPreviewBuffer buffer = pfComputePreviewBuffer(c.w, c.h);
        EXPECT_EQ(buffer.nWidth, c.nWidth) << c.w;
        EXPECT_EQ(buffer.nHeight, c.nHeight) << c.h;
        EXPECT_EQ(buffer.nBytes, c.nBytes) << c.w << "x" << c.h;
    }
}

TEST(PreviewView, AZoomKeepsTheImagePointAtTheFrameCentre)
{
    // An image that fits: its middle.
    EXPECT_EQ(pfViewCentre(200, 1.0, 400, 0), 100);
    // A larger one: the view offset plus half the frame in bitmap pixels.
    EXPECT_EQ(pfViewCentre(800, 1.0, 400, 100), 300);
    EXPECT_EQ(pfViewCentre(800, 0.5, 400, 100), 200);
    // Same bitmap, new display scale: the centre stays put.
    EXPECT_EQ(pfViewOffsetSameImage(300, 400, 0.75), 150);
    // New host image twice as large: the point moves with it.
    EXPECT_EQ(pfViewOffsetNewImage(400, 800, 300, 400, 1.0), 400);
    // No earlier image: offset 0.
    EXPECT_EQ(pfViewOffsetNewImage(0, 800, 300, 400, 1.0), 0);
}

TEST(PreviewView, PointsMapToImageFractions)
{
    const pfFrameRect frame{0, 0, 400, 400};
    struct Case {
        int32_t w, h;
        double s;
        int32_t vx, vy, x, y;
        double fx, fy;
    };
    const Case kCases[] = {
        // 200 x 100 centred in the frame: left edge at 100, top at 150.
        {200, 100, 1.0, 0, 0, 100, 150, 0.0, 0.0},
        {200, 100, 1.0, 0, 0, 300, 250, 1.0, 1.0},
        {200, 100, 1.0, 0, 0, 50, 150, -0.25, 0.0},
        // Halved on screen: 100 x 50, left at 150, top at 175.
        {200, 100, 2.0, 0, 0, 200, 200, 0.5, 0.5},
        // Larger than the frame, panned: x counts from the view, y from the
        // bitmap's bottom.
        {800, 800, 1.0, 100, 0, 0, 0, 0.125, 0.5},
        {800, 800, 1.0, 0, 400, 0, 0, 0.0, 0.0},
    };
    for (const Case& c : kCases) {
        double fx = 0.0, fy = 0.0;
        pfMapPreviewPoint(frame, c.s, c.w, c.h, c.vx, c.vy, c.x, c.y, &fx, &fy);
        EXPECT_DOUBLE_EQ(fx, c.fx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(fy, c.fy) << c.x << "," << c.y;
    }
    // An image shown smaller than a pixel still gives finite fractions.
    double fx = 0.0, fy = 0.0;
    pfMapPreviewPoint(frame, 100.0, 10, 10, 0, 0, 200, 200, &fx, &fy);
    EXPECT_TRUE(std::isfinite(fx));
    EXPECT_TRUE(std::isfinite(fy));
}

TEST(PreviewLayout, SmallImagesAreCentredAndTheViewStaysInsideLargeOnes)
{
    const pfFrameRect frame{0, 0, 400, 300};
    // Smaller than the frame: centred, panning has no effect.
    pfPreviewLayout l = pfLayoutPreview(frame, 200, 100, 1.0, 50, -20);
    EXPECT_EQ(l.nViewX, 0);
    EXPECT_EQ(l.nViewY, 0);
    EXPECT_EQ(l.nDestLeft, 100);
    EXPECT_EQ(l.nDestTop, 100);
    EXPECT_EQ(l.nDestWidth, 200);
    EXPECT_EQ(l.nDestHeight, 100);
    EXPECT_EQ(l.nSourceWidth, 200);
    EXPECT_EQ(l.nSourceHeight, 100);

    // Larger: the destination is the frame, the view is clamped to the image.
    l = pfLayoutPreview(frame, 1000, 600, 1.0, 900, -5);
    EXPECT_EQ(l.nViewX, 600);
    EXPECT_EQ(l.nViewY, 0);
    EXPECT_EQ(l.nDestLeft, 0);
    EXPECT_EQ(l.nDestWidth, 400);
    EXPECT_EQ(l.nDestHeight, 300);
    EXPECT_EQ(l.nSourceWidth, 400);

    // Enlarged 200 %: half as many bitmap pixels fill the frame.
    l = pfLayoutPreview(frame, 1000, 600, 0.5, 0, 0);
    EXPECT_EQ(l.nDisplayWidth, 2000);
    EXPECT_EQ(l.nSourceWidth, 200);
    EXPECT_EQ(l.nSourceHeight, 150);
}

TEST(PreviewHandles, CentresFollowTheLayoutAndTheNearestWins)
{
    const pfFrameRect frame{0, 0, 400, 400};
    pfPreviewLayout l = pfLayoutPreview(frame, 200, 100, 1.0, 0, 0);
    int32_t x = 0, y = 0;
    pfHandleCentre(l, 1.0, 0.5, 0.5, &x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 200);
    pfHandleCentre(l, 1.0, 0.0, 1.0, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 250);

    EXPECT_EQ(pfNearestPoint({}, 0.5, 0.5), -1);
    EXPECT_EQ(pfNearestPoint({{0.0, 0.0}, {0.6, 0.6}, {0.4, 0.4}}, 0.5, 0.5), 1);  // first among equals
    EXPECT_EQ(pfNearestPoint({{0.9, 0.9}, {0.2, 0.1}}, 0.0, 0.0), 1);
}

TEST(PreviewTitle, ShowsFullResolutionPixelsCutToOneDecimal)
{
    EXPECT_EQ(pfPointerTitle(0.5, 0.25, 200, 100, 2), "Preview:  x: 200 y: 50");
    EXPECT_EQ(pfPointerTitle(0.61725, 0.567, 100, 100, 2), "Preview:  x: 123.4 y: 113.4");
    EXPECT_EQ(pfPointerTitle(-0.1, 1.5, 100, 10, 1), "Preview:  x: -10 y: 15");
}

}  // namespace
