#include "OrbelleTestSupport.h"

#include "MapOutsideCoordinate.h"
#include "pfFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace orbelletest;

namespace {

typedef pfPixelFormat10::Image Grey8;
typedef pfPixelFormat9::Image Rgba8;
typedef pfPixelFormat4::Image Grey16;

// A plain host that records progress and can cancel at a chosen row.
class RecordingHost : public VelmoraHost {
public:
    RecordingHost() : VelmoraHost("Test", 1, 1, 0, "") {}
    int32_t Progress(int32_t done, int32_t total) override
    {
        calls.push_back({done, total});
        return static_cast<int32_t>(calls.size()) == cancelAtCall ? -128 : NoError();
    }
    struct Call {
        int32_t done;
        int32_t total;
    };
    std::vector<Call> calls;
    int32_t cancelAtCall = -1;
};

// The plug-in driver as a host: real worker threads, one per processor.
class ThreadedHost : public pfFilter {
public:
    ThreadedHost() : pfFilter("Test", 1, 1, 0, "") {}
    int16_t Process(FilterRecord*) override { return 0; }
    void SetDefaults(bool) override {}
    const char* GetTitle() const override { return "Test"; }
    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = 8;
        return NoError();
    }
};

}  // namespace

// The grey row of the worked example: every parameter at its default on a
// 640 x 480 image of 100.
TEST(OrbelleWorkedValues, GreyRowMatchesExactly)
{
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Grey8> source(640, 480), destination(640, 480);
    source.FillColour(100);
    OrbelleFilter<Grey8> filter = DefaultSphere(&host, source.View(), destination.View());
    ASSERT_EQ(0, filter.Run(0, 1));

    const struct {
        int32_t x;
        int nValue;
    } kRow240[] = {{236, 90}, {237, 41}, {240, 56}, {260, 94}, {280, 112}, {300, 121}, {320, 123},
                   {340, 119}, {360, 108}, {380, 88}, {400, 51}, {403, 39}, {404, 90}};
    for (const auto& c : kRow240)
        EXPECT_EQ(c.nValue, destination.Colour(c.x, 240, 0)) << "pixel " << c.x;
    for (int32_t x = 0; x <= 235; ++x)
        ASSERT_EQ(100, destination.Colour(x, 240, 0)) << "pixel " << x;
    for (int32_t x = 405; x < 640; ++x)
        ASSERT_EQ(100, destination.Colour(x, 240, 0)) << "pixel " << x;
}

// The same row through a tinted material, with transparency.
TEST(OrbelleWorkedValues, TintedRgbaRowMatchesExactly)
{
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Rgba8> source(640, 480), destination(640, 480);
    source.FillColour(100);
    source.FillAlpha(255);
    OrbelleFilter<Rgba8> filter = DefaultSphere(&host, source.View(), destination.View());
    filter.m_fMaterialGreen = 0.5;
    filter.m_fMaterialBlue = 0.25;
    ASSERT_EQ(0, filter.Run(0, 1));

    const struct {
        int32_t x;
        int r, g, b;
    } kRow240[] = {{235, 100, 100, 100}, {236, 90, 89, 88},  {237, 41, 22, 12},  {240, 56, 31, 18},
                   {280, 112, 66, 44},   {320, 123, 73, 48}, {360, 108, 62, 39}, {400, 51, 26, 13},
                   {403, 39, 19, 9},     {404, 90, 89, 88},  {405, 100, 100, 100}};
    for (const auto& c : kRow240) {
        EXPECT_EQ(c.r, destination.Colour(c.x, 240, 0)) << "pixel " << c.x;
        EXPECT_EQ(c.g, destination.Colour(c.x, 240, 1)) << "pixel " << c.x;
        EXPECT_EQ(c.b, destination.Colour(c.x, 240, 2)) << "pixel " << c.x;
        EXPECT_EQ(255, destination.Alpha(c.x, 240)) << "pixel " << c.x;
    }
}

namespace {

// A clear glass ball of radius 60 pixels centred near the middle of a
// 48 x 36 image: every pixel lies well inside it, none at its rim. The
// centre sits off the pixel grid so that no pixel looks straight through.
template <class Image>
OrbelleFilter<Image> CoveringClearGlass(VelmoraHost* pHost, const Image& source, const Image& destination)
{
    OrbelleFilter<Image> filter = DefaultSphere(pHost, source, destination);
    MakeClearGlass(filter);
    filter.m_fPositionX = 0.51;
    filter.m_fPositionY = 0.51;
    filter.m_fRadiusX = filter.m_fRadiusY = 400;  // x 0.15 for a 48 x 36 canvas
    return filter;
}

const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kLargest = std::numeric_limits<double>::max();

struct OutsideCase {
    const char* szName;
    int32_t nOutsideMode;
    double fRefraction;
    bool bOutsideColourOnly;  // else the image's 100 only
};

// Refraction far beyond any useful value sends every ray off the image; the
// outside colour (grey 51 after the glass) or the mapped image (100) shows,
// never what lies around the image in memory (250).
const OutsideCase kOutsideCases[] = {
    {"outside colour, huge refraction", 1, 1e300, true},
    {"outside colour, largest refraction", 1, kLargest, true},
    {"outside colour, infinite refraction", 1, kInfinity, true},
    {"outside colour, undefined refraction", 1, kNaN, true},
    {"unknown mode below the list acts as outside colour", 0, 1e300, true},
    {"unknown mode beyond the list acts as outside colour", 7, 1e300, true},
    {"border colour, huge refraction", 2, 1e300, false},
    {"border colour, infinite refraction", 2, kInfinity, false},
    {"border colour, undefined refraction", 2, kNaN, false},
    {"border colour, reads beyond the edges", 2, -40, false},
    {"mirror, largest refraction", 3, -kLargest, false},
    {"mirror, infinite refraction", 3, kInfinity, false},
    {"mirror, undefined refraction", 3, kNaN, false},
    {"mirror, reads beyond the edges", 3, -40, false},
    {"repeat, huge refraction", 4, 1e300, false},
    {"repeat, infinite refraction", 4, -kInfinity, false},
    {"repeat, undefined refraction", 4, kNaN, false},
    {"repeat, reads beyond the edges", 4, -40, false},
};

}  // namespace

TEST(OrbelleOutside, RaysOffTheImageShowTheOutsideColourOrTheMappedImage)
{
    for (const OutsideCase& c : kOutsideCases) {
        SCOPED_TRACE(c.szName);
        VelmoraHost host("Test", 1, 1, 0, "");
        TestImage<Grey8> source(48, 36, 0, 4, 250), destination(48, 36);
        source.FillColour(100);
        OrbelleFilter<Grey8> filter = CoveringClearGlass(&host, source.View(), destination.View());
        filter.m_nOutsideMode = c.nOutsideMode;
        filter.m_fOutsideRed = 0.2;
        filter.m_fRefraction = c.fRefraction;
        ASSERT_EQ(0, filter.Run(0, 1));
        const int nExpected = c.bOutsideColourOnly ? 51 : 100;
        int nWrong = 0;
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 48; ++x)
                nWrong += destination.Colour(x, y, 0) != nExpected;
        EXPECT_EQ(0, nWrong) << "pixels other than " << nExpected;
    }
}

TEST(OrbelleOutside, OutsideColourShowsWhereRaysLeaveTheImage)
{
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Grey8> source(48, 36), destination(48, 36);
    source.FillColour(100);
    OrbelleFilter<Grey8> filter = CoveringClearGlass(&host, source.View(), destination.View());
    filter.m_fOutsideRed = 0.2;
    filter.m_fRefraction = -40;  // rays bend outward
    ASSERT_EQ(0, filter.Run(0, 1));
    int nOutside = 0, nImage = 0;
    for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            const int v = destination.Colour(x, y, 0);
            ASSERT_TRUE(v == 51 || v == 100) << v << " at " << x << ", " << y;
            (v == 51 ? nOutside : nImage)++;
        }
    EXPECT_GT(nOutside, 0);
    EXPECT_GT(nImage, 0);
    EXPECT_EQ(100, destination.Colour(24, 18, 0)) << "the centre looks at the image";
    EXPECT_EQ(51, destination.Colour(0, 0, 0)) << "the corner looks past the edge";
}

// In the formats with transparency the outside colour counts as opaque.
TEST(OrbelleOutside, OutsideColourIsOpaqueOverTransparentImages)
{
    VelmoraHost host("Test", 1, 1, 0, "");
    typedef pfPixelFormat3::Image Rgba16;
    TestImage<Rgba16> source(48, 36), destination(48, 36);
    source.FillColour(0);
    source.FillAlpha(0);
    OrbelleFilter<Rgba16> filter = CoveringClearGlass(&host, source.View(), destination.View());
    filter.m_fOutsideRed = 0.5;
    filter.m_fOutsideGreen = 0.25;
    filter.m_fOutsideBlue = 1;
    filter.m_fRefraction = 1e300;
    ASSERT_EQ(0, filter.Run(0, 1));
    EXPECT_EQ(32768, destination.Alpha(10, 10));
    EXPECT_NEAR(16384, destination.Colour(10, 10, 0), 1);
    EXPECT_NEAR(8192, destination.Colour(10, 10, 1), 1);
    EXPECT_NEAR(32768, destination.Colour(10, 10, 2), 1);
}

// An offset that cannot be represented reads the edge it points to, along
// each axis: every ray lands on a corner, the one opposite its quadrant for
// a magnifying ball (and the first corner for an undefined one).
TEST(OrbelleOutside, UnrepresentableOffsetsReadTheCornersTheyPointTo)
{
    const struct {
        int32_t nOutsideMode;
        double fRefraction;
        int nUpperLeft;  // what the ball's upper left quadrant shows
        int nLowerRight;
    } kCases[] = {{2, kInfinity, 37, 7}, {2, 1e300, 37, 7}, {2, kNaN, 7, 7},  {3, kInfinity, 37, 7},
                  {3, kNaN, 7, 7},       {4, -kInfinity, 7, 37}, {4, kNaN, 7, 7}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.nOutsideMode << ", refraction " << c.fRefraction);
        VelmoraHost host("Test", 1, 1, 0, "");
        TestImage<Grey8> source(48, 36), destination(48, 36);
        source.FillColour(200);
        source.Colour(0, 0, 0) = 7;
        source.Colour(47, 0, 0) = 17;
        source.Colour(0, 35, 0) = 27;
        source.Colour(47, 35, 0) = 37;
        OrbelleFilter<Grey8> filter = CoveringClearGlass(&host, source.View(), destination.View());
        filter.m_nOutsideMode = c.nOutsideMode;
        filter.m_fRefraction = c.fRefraction;
        ASSERT_EQ(0, filter.Run(0, 1));
        int nWrong = 0;
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                const int v = destination.Colour(x, y, 0);
                nWrong += v != 7 && v != 17 && v != 27 && v != 37;
            }
        EXPECT_EQ(0, nWrong) << "pixels showing no corner";
        EXPECT_EQ(c.nUpperLeft, destination.Colour(5, 5, 0));
        EXPECT_EQ(c.nLowerRight, destination.Colour(40, 30, 0));
    }
}

// Sub-samples sit on a grid centred in the pixel, so over a linear ramp
// their bilinear reads average back to the pixel's own value at every
// antialias level; an off-centre grid or a wrong average shifts the ramp.
TEST(OrbelleAntialias, SubSampleGridIsCentredInThePixel)
{
    for (int32_t n : {1, 2, 3, 4, 5, 8, 64}) {
        SCOPED_TRACE(::testing::Message() << n << " sub-samples per axis");
        VelmoraHost host("Test", 1, 1, 0, "");
        TestImage<Grey8> source(24, 18), destination(24, 18);
        for (int32_t y = 0; y < 18; ++y)
            for (int32_t x = 0; x < 24; ++x)
                source.Colour(x, y, 0) = static_cast<unsigned char>(8 * x + 4 * y);
        OrbelleFilter<Grey8> filter = CoveringClearGlass(&host, source.View(), destination.View());
        filter.m_fRadiusX = filter.m_fRadiusY = 800;  // x 0.075 for a 24 x 18 canvas
        filter.m_fRefraction = 0;
        filter.m_nSubSamples = n;
        ASSERT_EQ(0, filter.Run(0, 1));
        // The edge pixels' outer sub-samples are clamped onto the edge.
        for (int32_t y = 1; y < 17; ++y)
            for (int32_t x = 1; x < 23; ++x)
                ASSERT_EQ(source.Colour(x, y, 0), destination.Colour(x, y, 0)) << "at " << x << ", " << y;
    }
}

// However large the antialias level, the render stays bounded: the count
// per axis stops at 64, and levels below the first act as the first.
TEST(OrbelleAntialias, SubSampleCountIsBounded)
{
    const struct {
        int32_t nAsked;
        int32_t nUsed;
    } kCases[] = {{65, 64}, {1000000, 64}, {std::numeric_limits<int32_t>::max(), 64}, {0, 1}, {-3, 1},
                  {std::numeric_limits<int32_t>::min(), 1}};
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Grey8> source(24, 18);
    for (int32_t y = 0; y < 18; ++y)
        for (int32_t x = 0; x < 24; ++x)
            source.Colour(x, y, 0) = static_cast<unsigned char>(x * 37 + y * 11);
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.nAsked << " sub-samples asked");
        TestImage<Grey8> asked(24, 18), used(24, 18);
        OrbelleFilter<Grey8> filter = DefaultSphere(&host, source.View(), asked.View());
        filter.m_nSubSamples = c.nAsked;
        ASSERT_EQ(0, filter.Run(0, 1));
        filter.m_Destination = used.View();
        filter.m_nSubSamples = c.nUsed;
        ASSERT_EQ(0, filter.Run(0, 1));
        EXPECT_EQ(used.Data(), asked.Data());
    }
}

// The rim is blended by the share of each pixel that the ball covers, so a
// white ball over black (or black over white) adds up to the ellipse's
// area, and the rim holds partly covered pixels at every antialias level.
TEST(OrbelleAntialias, RimCoverageAddsUpToTheEllipse)
{
    for (bool bWhiteBall : {true, false}) {
        for (int32_t n : {1, 2, 4, 9}) {
            SCOPED_TRACE(::testing::Message() << (bWhiteBall ? "white ball, " : "black ball, ") << n
                                              << " sub-samples per axis");
            VelmoraHost host("Test", 1, 1, 0, "");
            TestImage<Grey16> white(160, 120), black(160, 120), destination(160, 120);
            white.FillColour(32768);
            OrbelleFilter<Grey16> filter = DefaultSphere(&host, (bWhiteBall ? black : white).View(), destination.View());
            filter.m_Backdrop = (bWhiteBall ? white : black).View();
            MakeClearGlass(filter);
            filter.m_fRefraction = 0;
            filter.m_nSubSamples = n;
            filter.m_fDirection = 0.3;  // a turned ellipse
            ASSERT_EQ(0, filter.Run(0, 1));

            double fCovered = 0;
            int nPartial = 0;
            for (int32_t y = 0; y < 120; ++y)
                for (int32_t x = 0; x < 160; ++x) {
                    const int v = destination.Colour(x, y, 0);
                    const double fBall = bWhiteBall ? v : 32768 - v;
                    fCovered += fBall / 32768;
                    nPartial += fBall > 0 && fBall < 32767;
                }
            const double g = 120 / 480.0 + 160 / 640.0;
            const double fArea = 3.141592653589793 * (35 * g) * (50 * g);
            EXPECT_NEAR(fArea, fCovered, fArea * 0.004);
            EXPECT_GT(nPartial, 40);
        }
    }
}

namespace {

// A deterministic fill with values across the whole scale.
template <class Image>
void FillNoise(TestImage<Image>& image, uint32_t nSeed, bool bOpaque)
{
    uint32_t state = nSeed;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            for (int32_t p = 0; p < image.Planes(); ++p) {
                state = state * 1664525u + 1013904223u;
                image.Plane(x, y, p) = static_cast<typename Image::Component>((state >> 8) % (Image::kMax + 1));
            }
    if (Image::kAlpha && bOpaque)
        image.FillAlpha(Image::kMax);
}

template <class Format>
class OrbelleEveryFormat : public ::testing::Test {};
TYPED_TEST_SUITE(OrbelleEveryFormat, AllPixelFormats);

template <class Format>
class OrbelleTransparentFormat : public ::testing::Test {};
typedef ::testing::Types<pfPixelFormat1, pfPixelFormat2, pfPixelFormat3, pfPixelFormat7, pfPixelFormat8,
                         pfPixelFormat9>
    TransparentFormats;
TYPED_TEST_SUITE(OrbelleTransparentFormat, TransparentFormats);

}  // namespace

// Sphere only draws the ball exactly as it would appear over transparent
// black, and leaves black everywhere else.
TYPED_TEST(OrbelleEveryFormat, SphereOnlyIsTheBallOverBlack)
{
    typedef typename TypeParam::Image Image;
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Image> picture(90, 70), black(90, 70), alone(90, 70), overBlack(90, 70);
    FillNoise(picture, 7, false);
    black.FillColour(0);

    OrbelleFilter<Image> filter = DefaultSphere(&host, picture.View(), alone.View());
    filter.m_nSubSamples = 2;
    filter.m_fColorFresnel = 0.5;
    filter.m_fTransparencyFresnel = -0.4;
    filter.m_fMaterialRed = 0.8;
    filter.m_fMaterialGreen = 0.4;
    filter.m_bSphereOnly = true;
    ASSERT_EQ(0, filter.Run(0, 1));

    filter.m_bSphereOnly = false;
    filter.m_Source = black.View();
    filter.m_Destination = overBlack.View();
    ASSERT_EQ(0, filter.Run(0, 1));

    EXPECT_EQ(overBlack.Data(), alone.Data());
    EXPECT_EQ(0, alone.Colour(0, 0, 0));
    EXPECT_NE(0, alone.Colour(45, 35, 0));
}

// Only the format's own planes are written: extra host planes keep what was
// there, outside the ball the source is copied, and the twelve formats agree
// on what the ball shows.
TYPED_TEST(OrbelleEveryFormat, WritesOnlyTheFormatsPlanes)
{
    typedef typename TypeParam::Image Image;
    typedef typename Image::Component T;
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Image> source(64, 48, 2), destination(64, 48, 2);
    FillNoise(source, 3, true);
    destination.FillColour(77);
    OrbelleFilter<Image> filter = DefaultSphere(&host, source.View(), destination.View());
    ASSERT_EQ(0, filter.Run(0, 1));

    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            for (int32_t p = Image::kColours; p < Image::kColours + 2; ++p)
                ASSERT_EQ(77, destination.Plane(x, y, p)) << "extra plane " << p << " at " << x << ", " << y;
    for (int32_t k = 0; k < Image::kColours; ++k)
        EXPECT_EQ(source.Colour(0, 0, k), destination.Colour(0, 0, k));
    if (Image::kAlpha) {
        EXPECT_EQ(T(Image::kMax), destination.Alpha(0, 0));
    }
}

// The ball's colours do not depend on the transparency plane: with an
// opaque image the formats with transparency render what the formats
// without it render, and stay opaque, each within the one unit that the
// rim blend and un-premultiplying may lose to truncation.
TYPED_TEST(OrbelleTransparentFormat, OpaqueImagesRenderAsWithoutTransparency)
{
    typedef typename TypeParam::Image Image;
    typedef typename pfPixelFormat<typename Image::Component, 0, Image::kColours>::Image Opaque;
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Image> source(80, 60), destination(80, 60);
    TestImage<Opaque> opaqueSource(80, 60), opaqueDestination(80, 60);
    FillNoise(opaqueSource, 11, true);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            for (int32_t k = 0; k < Image::kColours; ++k)
                source.Colour(x, y, k) = opaqueSource.Colour(x, y, k);
            source.Alpha(x, y) = Image::kMax;
        }
    OrbelleFilter<Image> filter = DefaultSphere(&host, source.View(), destination.View());
    filter.m_nSubSamples = 3;
    filter.m_fMaterialBlue = 0.3;
    ASSERT_EQ(0, filter.Run(0, 1));
    OrbelleFilter<Opaque> reference = DefaultSphere(&host, opaqueSource.View(), opaqueDestination.View());
    reference.m_nSubSamples = 3;
    reference.m_fMaterialBlue = 0.3;
    ASSERT_EQ(0, reference.Run(0, 1));

    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            ASSERT_NEAR(Image::kMax, destination.Alpha(x, y), 1) << "at " << x << ", " << y;
            for (int32_t k = 0; k < Image::kColours; ++k)
                ASSERT_NEAR(opaqueDestination.Colour(x, y, k), destination.Colour(x, y, k), 1)
                    << "colour " << k << " at " << x << ", " << y;
        }
}

// Colours are accumulated premultiplied and written back un-premultiplied:
// clear glass over a half-transparent layer shows the layer's own colour
// and transparency, not a darkened colour.
TEST(OrbelleTransparency, ClearGlassKeepsColourAndTransparency)
{
    VelmoraHost host("Test", 1, 1, 0, "");
    TestImage<Rgba8> source(48, 36), destination(48, 36);
    for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            source.Colour(x, y, 0) = 200;
            source.Colour(x, y, 1) = 120;
            source.Colour(x, y, 2) = 40;
            source.Alpha(x, y) = 128;
        }
    OrbelleFilter<Rgba8> filter = CoveringClearGlass(&host, source.View(), destination.View());
    ASSERT_EQ(0, filter.Run(0, 1));
    for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            ASSERT_NEAR(200, destination.Colour(x, y, 0), 1) << "at " << x << ", " << y;
            ASSERT_NEAR(120, destination.Colour(x, y, 1), 1) << "at " << x << ", " << y;
            ASSERT_NEAR(40, destination.Colour(x, y, 2), 1) << "at " << x << ", " << y;
            ASSERT_NEAR(128, destination.Alpha(x, y), 1) << "at " << x << ", " << y;
        }
}

// Over a fully transparent layer only the body's own share is seen: none
// for fully transparent glass, 1 - Transparency of it otherwise; the
// Transparency Fresnel's sign decides whether the centre or the rim is the
// more opaque.
TEST(OrbelleTransparency, OpacityOverATransparentLayer)
{
    const struct {
        const char* szName;
        double fTransparency;
        double fTransparencyFresnel;
        int nCentreMin, nCentreMax;  // transparency at the centre
        int nRimMin, nRimMax;  // near the rim
    } kCases[] = {
        {"fully transparent glass is invisible", 1, 0, 0, 0, 0, 0},
        {"glass of transparency 0.3", 0.3, 0, 178, 179, 178, 179},
        {"centre more opaque", 1, 0.5, 120, 128, 40, 70},
        {"rim more opaque", 1, -0.5, 0, 8, 60, 90},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        VelmoraHost host("Test", 1, 1, 0, "");
        TestImage<Rgba8> source(64, 48), destination(64, 48);
        source.FillColour(90);
        source.FillAlpha(0);
        OrbelleFilter<Rgba8> filter = DefaultSphere(&host, source.View(), destination.View());
        MakeClearGlass(filter);
        filter.m_fRadiusX = filter.m_fRadiusY = 150;  // x 0.2: 30 pixels
        filter.m_fDirection = 0;
        filter.m_fTransparency = c.fTransparency;
        filter.m_fTransparencyFresnel = c.fTransparencyFresnel;
        ASSERT_EQ(0, filter.Run(0, 1));
        const int nCentre = destination.Alpha(32, 24);
        const int nRim = destination.Alpha(32 + 27, 24);
        EXPECT_GE(nCentre, c.nCentreMin);
        EXPECT_LE(nCentre, c.nCentreMax);
        EXPECT_GE(nRim, c.nRimMin);
        EXPECT_LE(nRim, c.nRimMax);
        if (nCentre > 0) {
            // The white body, un-premultiplied.
            EXPECT_NEAR(255, destination.Colour(32, 24, 0), 1);
        }
    }
}

// Values that give no ball copy the image (or leave black with sphere
// only); they never fail.
TEST(OrbelleNoBall, DegenerateBallsLeaveTheImage)
{
    const struct {
        const char* szName;
        double fRadiusX, fRadiusY, fPositionX, fPositionY;
    } kCases[] = {
        {"no width", 0, 50, 0.5, 0.5},
        {"no height", 35, 0, 0.5, 0.5},
        {"no size", 0, 0, 0.5, 0.5},
        {"undefined radius", kNaN, 50, 0.5, 0.5},
        {"off the canvas", 35, 50, 5, -3},
        {"undefined position", 35, 50, kNaN, 0.5},
    };
    for (const auto& c : kCases) {
        for (bool bSphereOnly : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.szName << (bSphereOnly ? ", sphere only" : ""));
            VelmoraHost host("Test", 1, 1, 0, "");
            TestImage<Rgba8> source(40, 30), destination(40, 30), black(40, 30);
            FillNoise(source, 5, false);
            OrbelleFilter<Rgba8> filter = DefaultSphere(&host, source.View(), destination.View());
            filter.m_fRadiusX = c.fRadiusX;
            filter.m_fRadiusY = c.fRadiusY;
            filter.m_fPositionX = c.fPositionX;
            filter.m_fPositionY = c.fPositionY;
            filter.m_bSphereOnly = bSphereOnly;
            ASSERT_EQ(0, filter.Run(0, 1));
            EXPECT_EQ((bSphereOnly ? black : source).Data(), destination.Data());
        }
    }
}

// One job per row; progress after each row on the calling thread, within
// the render's share of the bar; a cancel stops the render after its row.
TEST(OrbelleJobs, OneJobPerRowWithProgressAndCancel)
{
    class CountingHost : public RecordingHost {
    public:
        int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
        {
            jobCounts.push_back(count);
            return RecordingHost::RunParallel(count, context, task);
        }
        std::vector<int32_t> jobCounts;
    };

    CountingHost host;
    TestImage<Grey8> source(50, 20), destination(50, 20);
    source.FillColour(100);
    OrbelleFilter<Grey8> filter = DefaultSphere(&host, source.View(), destination.View());
    ASSERT_EQ(0, filter.Run(1, 3));
    EXPECT_EQ(std::vector<int32_t>{20}, host.jobCounts);
    ASSERT_EQ(20u, host.calls.size());
    for (int32_t y = 0; y < 20; ++y) {
        EXPECT_EQ(20 + y, host.calls[y].done);
        EXPECT_EQ(60, host.calls[y].total);
    }

    host.calls.clear();
    host.cancelAtCall = 8;
    TestImage<Grey8> cancelled(50, 20);
    cancelled.FillColour(1);
    filter.m_Destination = cancelled.View();
    EXPECT_EQ(-128, filter.Run(0, 2));
    EXPECT_EQ(8u, host.calls.size());
    EXPECT_EQ(100, cancelled.Colour(0, 7, 0)) << "the row that reported the cancel is written";
    EXPECT_EQ(1, cancelled.Colour(0, 8, 0)) << "no row after it is";
}

// Jobs on worker threads share nothing but the images: a threaded render is
// byte for byte the sequential one.
TEST(OrbelleJobs, ThreadedRenderEqualsSequentialRender)
{
    typedef pfPixelFormat3::Image Rgba16;
    VelmoraHost sequential("Test", 1, 1, 0, "");
    ThreadedHost threaded;
    TestImage<Rgba16> source(200, 150), one(200, 150), many(200, 150);
    FillNoise(source, 9, false);
    OrbelleFilter<Rgba16> filter = DefaultSphere(&sequential, source.View(), one.View());
    filter.m_nSubSamples = 3;
    ASSERT_EQ(0, filter.Run(0, 1));
    filter.host = &threaded;
    filter.m_Destination = many.View();
    ASSERT_EQ(0, filter.Run(0, 1));
    EXPECT_EQ(one.Data(), many.Data());
}
