// The tiled plane: the values its geometry works out, a table of settings
// checked against the plane in closed form, the outside colour where nothing
// is covered, and the band frame (rows, progress, cancel, threads).
#include "MapOutsideCoordinate.h"
#include "TilmeraTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 30;

typedef pfPixelFormat9 Rgba8;
typedef pfPixelFormat12 Rgb8;
typedef pfPixelFormat4 Grey16;

template <class Format>
void FillFlat(PixelBuffer<Format>& image, int nValue)
{
    for (int32_t y = 0; y < image.m_nHeight; ++y)
        for (int32_t x = 0; x < image.m_nWidth; ++x)
            for (int k = 0; k < Format::kAlpha + Format::kColours; ++k)
                image.At(x, y, k) = static_cast<typename Format::Component>(nValue);
}

// Renders with one thread; the destination starts as a marker value.
template <class Format>
PixelBuffer<Format> Render(PixelBuffer<Format>& source, const PlaneSettings& settings,
                           const std::function<void(PlaneFilter<Format>&)>& adjust = nullptr)
{
    PixelBuffer<Format> destination(source.m_nWidth, source.m_nHeight);
    destination.Fill(7);
    ThreadedHost host(1);
    EXPECT_EQ(RenderPlane<Format>(host, source, destination, settings, adjust), 0);
    return destination;
}

// How many samples differ from the closed form by more than one unit.
template <class Format>
int32_t CountOffClosedForm(PixelBuffer<Format>& source, PixelBuffer<Format>& result, const PlaneSettings& settings,
                           std::string* pFirst = nullptr)
{
    int32_t nOff = 0;
    for (int32_t y = 0; y < source.m_nHeight; ++y)
        for (int32_t x = 0; x < source.m_nWidth; ++x) {
            const std::vector<double> expected = ClosedFormPixel<Format>(settings, source.View(), x, y);
            for (int k = 0; k < Format::kAlpha + Format::kColours; ++k) {
                const double fGot = result.At(x, y, k);
                if (std::fabs(fGot - std::trunc(expected[k])) > 1.0) {
                    if (nOff++ == 0 && pFirst != nullptr)
                        *pFirst = "(" + std::to_string(x) + ", " + std::to_string(y) + ") value " + std::to_string(k) +
                                  ": " + std::to_string(fGot) + " instead of " + std::to_string(expected[k]);
                }
            }
        }
    return nOff;
}

template <class Format>
class TilmeraFormatsTest : public ::testing::Test {};

typedef ::testing::Types<TESSARO_ALL_FORMATS> AllFormats;
TYPED_TEST_SUITE(TilmeraFormatsTest, AllFormats);

TYPED_TEST(TilmeraFormatsTest, SizeOneFacingThePictureCopiesTheSource)
{
    PixelBuffer<TypeParam> source(kWidth, kHeight);
    source.Randomize(3);
    PlaneSettings settings;
    settings.fSize = 1.0;
    PixelBuffer<TypeParam> result = Render<TypeParam>(source, settings);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            for (int k = 0; k < TypeParam::kAlpha + TypeParam::kColours; ++k)
                ASSERT_LE(std::abs(int(result.At(x, y, k)) - int(source.At(x, y, k))), 1)
                    << "(" << x << ", " << y << ") value " << k;
            // The plane the host keeps beyond the format's own is left alone.
            ASSERT_EQ(result.Extra(x, y), 7);
        }
}

TYPED_TEST(TilmeraFormatsTest, NothingCoveredIsTheOpaqueOutsideColour)
{
    PixelBuffer<TypeParam> source(kWidth, kHeight);
    source.Randomize(5);
    const double fMax = TypeParam::kMax;
    // Size 0, aspect at either end, and the depth limit before the plane.
    const std::function<void(PlaneFilter<TypeParam>&)> adjustments[] = {
        [](PlaneFilter<TypeParam>& f) { f.m_fInvSize = std::numeric_limits<double>::infinity(); },
        [](PlaneFilter<TypeParam>& f) { f.m_fAspect = 1.0; },
        [](PlaneFilter<TypeParam>& f) { f.m_fAspect = -1.0; },
        [](PlaneFilter<TypeParam>& f) { f.m_fDepthLimit = 0.0; },
    };
    PlaneSettings settings;
    settings.fRed = 0.25;
    settings.fGreen = 0.5;
    settings.fBlue = 0.75;
    const double aOutside[3] = {std::trunc(0.25 * fMax), std::trunc(0.5 * fMax), std::trunc(0.75 * fMax)};
    int nCase = 0;
    for (const auto& adjust : adjustments) {
        PixelBuffer<TypeParam> result = Render<TypeParam>(source, settings, adjust);
        for (int32_t y = 0; y < kHeight; y += 7)
            for (int32_t x = 0; x < kWidth; x += 3) {
                if (TypeParam::kAlpha) {
                    ASSERT_EQ(result.At(x, y, 0), fMax) << "case " << nCase;
                }
                for (int c = 0; c < TypeParam::kColours; ++c)
                    ASSERT_EQ(result.At(x, y, TypeParam::kAlpha + c), aOutside[c]) << "case " << nCase;
            }
        ++nCase;
    }
}

TEST(TilmeraFilterTest, DefaultsShowTheTileAtHalfSizeCentredOnTheOriginWithMirroredCopies)
{
    PixelBuffer<Rgba8> source(kWidth, kHeight);
    source.Randomize(11);
    const PlaneSettings defaults;
    PixelBuffer<Rgba8> result = Render<Rgba8>(source, defaults);
    std::string strFirst;
    EXPECT_EQ(CountOffClosedForm<Rgba8>(source, result, defaults, &strFirst), 0) << strFirst;
    // The origin pixel shows the tile's centre; two pixels on, the next
    // pixel of the tile; past the tile's edge its mirror image.
    EXPECT_NEAR(result.At(20, 15, 1), source.At(20, 15, 1), 1);
    EXPECT_NEAR(result.At(21, 16, 2), source.At(22, 17, 2), 1);
    EXPECT_NEAR(result.At(31, 15, 3), source.At(38, 15, 3), 1);  // u = 42 mirrors to 38
}

// Each case changes a few values of the defaults; the renderer must agree
// with the closed form on every sample, up to one unit of truncation.
struct ClosedFormCase {
    const char* strName;
    std::function<void(PlaneSettings&)> change;
};

TEST(TilmeraFilterTest, RendersAsThePlaneInClosedFormAcrossTheSettings)
{
    const ClosedFormCase cases[] = {
        {"tilted about the x axis", [](PlaneSettings& s) { s.fPlaneOrientation = 30.0; }},
        {"tilted about a turned axis",
         [](PlaneSettings& s) {
             s.fPlaneOrientation = 50.0;
             s.fPlaneAxis = 70.0;
         }},
        {"tilted beyond a quarter turn",
         [](PlaneSettings& s) {
             s.fPlaneOrientation = 160.0;
             s.fPlaneAxis = 200.0;
         }},
        {"turned tiles", [](PlaneSettings& s) { s.fOrientation = 25.0; }},
        {"turned backwards", [](PlaneSettings& s) { s.fOrientation = -135.0; }},
        {"sheared",
         [](PlaneSettings& s) {
             s.fShear = 0.6;
             s.fShearOrientation = 40.0;
         }},
        {"sheared the other way",
         [](PlaneSettings& s) {
             s.fShear = -1.5;
             s.fShearOrientation = 300.0;
             s.fOrientation = 10.0;
         }},
        {"wide tiles", [](PlaneSettings& s) { s.fAspect = 0.4; }},
        {"tall tiles", [](PlaneSettings& s) { s.fAspect = -0.5; }},
        {"one tile, off centre",
         [](PlaneSettings& s) {
             s.fRepeatX = 0.0;
             s.fRepeatY = 0.0;
             s.fOriginX = 0.3;
             s.fOriginY = 0.7;
             s.fRed = 0.5;
         }},
        {"border across, repeat down",
         [](PlaneSettings& s) {
             s.nOutsideX = 1;
             s.nOutsideY = 3;
             s.fSize = 0.35;
         }},
        {"repeat across, border down",
         [](PlaneSettings& s) {
             s.nOutsideX = 3;
             s.nOutsideY = 1;
             s.fSize = 0.3;
             s.fOrientation = 15.0;
         }},
        {"falloff behind the picture",
         [](PlaneSettings& s) {
             s.fPlaneOrientation = 60.0;
             s.fFalloff = 1.0;
             s.fFalloffCurve = 1.5;
             s.fGreen = 1.0;
         }},
        {"strong falloff, flat curve",
         [](PlaneSettings& s) {
             s.fPlaneOrientation = -40.0;
             s.fPlaneAxis = 30.0;
             s.fFalloff = 3.0;
             s.fFalloffCurve = 0.5;
             s.fBlue = 0.6;
         }},
        {"two by two sub-samples at the tiled area's edge",
         [](PlaneSettings& s) {
             s.nAntialias = 1;
             s.fRepeatX = 0.0;
             s.fRepeatY = 0.0;
             s.fSize = 0.8;
             s.fPlaneOrientation = 20.0;
         }},
        {"four by four sub-samples, everything turned",
         [](PlaneSettings& s) {
             s.nAntialias = 3;
             s.fPlaneOrientation = 35.0;
             s.fPlaneAxis = 120.0;
             s.fOrientation = 75.0;
             s.fShear = 0.3;
             s.fShearOrientation = 10.0;
             s.fAspect = 0.2;
             s.fFalloff = 0.8;
         }},
        {"a preview at a third of the size",
         [](PlaneSettings& s) {
             s.fScale = 3.0;
             s.fPlaneOrientation = 45.0;
             s.fFalloff = 1.0;
         }},
    };
    PixelBuffer<Rgba8> source(kWidth, kHeight);
    source.Randomize(17);
    PixelBuffer<Grey16> greySource(kWidth, kHeight);
    greySource.Randomize(19);
    for (const ClosedFormCase& c : cases) {
        PlaneSettings settings;
        c.change(settings);
        std::string strFirst;
        PixelBuffer<Rgba8> result = Render<Rgba8>(source, settings);
        EXPECT_LE(CountOffClosedForm<Rgba8>(source, result, settings, &strFirst), 0)
            << c.strName << ", 8-bit RGBA, first at " << strFirst;
        PixelBuffer<Grey16> greyResult = Render<Grey16>(greySource, settings);
        EXPECT_LE(CountOffClosedForm<Grey16>(greySource, greyResult, settings, &strFirst), 0)
            << c.strName << ", 16-bit grey, first at " << strFirst;
    }
}

// A flat source on a plane tilted about the x axis: every pixel of a row
// meets the plane at the same depth, so only the falloff changes the colour.
class TilmeraFalloffTest : public ::testing::Test {
protected:
    TilmeraFalloffTest() : m_source(kWidth, kHeight)
    {
        FillFlat(m_source, 200);
        m_settings.fPlaneOrientation = 40.0;
        m_settings.fSize = 1.0;
        m_settings.nOutsideX = 3;
        m_settings.nOutsideY = 3;
        m_settings.fRepeatX = 5.0;
        m_settings.fRepeatY = 5.0;
    }

    // The ray parameter of pixel row y: the plane's normal is
    // (0, sin tilt, cos tilt), the ray (., (y - H/2) / F, 1), its start
    // (., Oy - y, 0).
    double DepthOfRow(int32_t y) const
    {
        const double phi = m_settings.fPlaneOrientation * kRadiansPerDegree;
        const double F = (kWidth + kHeight) * 0.5;
        return -std::sin(phi) * (kHeight * 0.5 - y) / ((y - kHeight * 0.5) / F * std::sin(phi) + std::cos(phi));
    }

    PixelBuffer<Rgb8> m_source;
    PlaneSettings m_settings;
};

TEST_F(TilmeraFalloffTest, HalfWayToTheLimitKeepsHalfToThePowerOfTheCurve)
{
    const int32_t y = 4;  // above the origin: behind the picture
    const double t = DepthOfRow(y);
    ASSERT_LT(t, -1.0);
    // k = 0.005 x Falloff x -t = 0.5: the sampled colour times 0.5^1.5.
    m_settings.fFalloff = 100.0 / -t;
    m_settings.fFalloffCurve = 1.5;
    PixelBuffer<Rgb8> result = Render<Rgb8>(m_source, m_settings);
    EXPECT_EQ(result.At(20, y, 0), 70);  // 200 x 0.3536
    EXPECT_EQ(result.At(3, y, 2), 70);
    // Below the origin the plane comes toward the eye: nothing fades.
    EXPECT_GT(DepthOfRow(25), 0.0);
    EXPECT_NEAR(result.At(20, 25, 1), 200, 1);
}

TEST_F(TilmeraFalloffTest, FadesTowardTheOutsideColourNotTowardBlack)
{
    const int32_t y = 4;
    m_settings.fFalloff = 100.0 / -DepthOfRow(y);
    m_settings.fFalloffCurve = 1.0;
    m_settings.fRed = 0.5;
    PixelBuffer<Rgb8> result = Render<Rgb8>(m_source, m_settings);
    EXPECT_EQ(result.At(10, y, 0), 163);  // half of 200 and half of 127.5
    EXPECT_NEAR(result.At(10, y, 1), 100, 1);  // half of 200 and half of 0
}

TEST_F(TilmeraFalloffTest, NoFadeWithoutFalloffOrWithAFlatCurve)
{
    for (int nCase = 0; nCase < 2; ++nCase) {
        m_settings.fFalloff = nCase == 0 ? 0.0 : 1.0;
        m_settings.fFalloffCurve = nCase == 0 ? 1.5 : 0.0;
        PixelBuffer<Rgb8> result = Render<Rgb8>(m_source, m_settings);
        for (int32_t y = 0; y < kHeight; ++y)
            ASSERT_NEAR(result.At(17, y, 0), 200, 1) << "row " << y << ", case " << nCase;
    }
}

TEST(TilmeraFilterTest, OneTileMissesOnItsLeftAndTopEdge)
{
    PixelBuffer<Rgb8> source(kWidth, kHeight);
    FillFlat(source, 200);
    PlaneSettings settings;
    settings.fSize = 1.0;
    settings.fRepeatX = 0.0;
    settings.fRepeatY = 0.0;
    settings.fRed = 0.25;  // 63.75
    PixelBuffer<Rgb8> result = Render<Rgb8>(source, settings);
    EXPECT_EQ(result.At(0, 10, 0), 63);  // u = 0: outside
    EXPECT_EQ(result.At(1, 10, 0), 200);
    EXPECT_EQ(result.At(kWidth - 1, 10, 0), 200);
    EXPECT_EQ(result.At(10, 0, 0), 63);
    EXPECT_EQ(result.At(10, kHeight - 1, 0), 200);

    // With 2 x 2 sub-samples the edge pixels are covered by halves and the
    // corner by a quarter: the rest is the outside colour.
    settings.nAntialias = 1;
    result = Render<Rgb8>(source, settings);
    EXPECT_EQ(result.At(0, 10, 0), 131);  // 63.75 / 2 + 200 / 2
    EXPECT_EQ(result.At(10, 0, 0), 131);
    EXPECT_EQ(result.At(0, 0, 0), 97);  // 63.75 x 3/4 + 200 / 4
    EXPECT_EQ(result.At(5, 5, 0), 200);
}

TEST(TilmeraFilterTest, OutsideModesFoldTheTiledAreaIntoTheTile)
{
    // Half size, centred: u = 2x - 20, so column 35 lands on u = 50, ten
    // columns past the tile's right edge.
    PixelBuffer<Rgb8> source(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int k = 0; k < 3; ++k)
                source.At(x, y, k) = static_cast<unsigned char>(5 * x + k);
    struct Case {
        int32_t nMode;
        int nColumn;
    };
    const Case cases[] = {{1, 39}, {2, 30}, {3, 10}};
    for (const Case& c : cases) {
        PlaneSettings settings;
        settings.nOutsideX = c.nMode;
        PixelBuffer<Rgb8> result = Render<Rgb8>(source, settings);
        EXPECT_NEAR(result.At(35, 15, 1), 5 * c.nColumn + 1, 1) << "mode " << c.nMode;
    }
}

// Coordinates at and beyond both edges of the tile, a few periods out and
// very far out, in every mode: the renderer's fold against the rule written
// out in FoldTileCoordinate.
TEST(TilmeraFilterTest, TileCoordinatesFoldByTheOutsideRule)
{
    for (int32_t n : {1, 7, 10, 40}) {
        std::vector<double> lstCoordinates;
        for (int32_t k = -5; k <= 5; ++k)
            for (double f : {0.0, 0.0001, 0.25, 0.5, n - 0.5, n - 0.0001})
                lstCoordinates.push_back(k * n + f);
        for (double fFar : {123456789.25, 4503599627370495.5, 1e17})
            for (double fSign : {-1.0, 1.0})
                lstCoordinates.push_back(fSign * fFar);
        for (double v : lstCoordinates)
            for (int32_t nMode = 0; nMode <= 4; ++nMode) {
                double fMapped = v;
                const bool bInside = MapOutsideCoordinate(fMapped, n, nMode);
                EXPECT_EQ(bInside, v >= 0.0 && v < n) << v << " of " << n << ", mode " << nMode;
                EXPECT_EQ(fMapped, FoldTileCoordinate(v, n, nMode)) << v << " of " << n << ", mode " << nMode;
            }
    }
    // The worked values of a tile ten wide.
    struct Case {
        double v;
        double aFolded[3];  // border, mirror, repeat
    };
    const Case cases[] = {
        {-20.0, {0, 0, 9.9999}},   {-10.5, {0, 9.5, 9.5}}, {-10.0, {0, 9.9999, 9.9999}}, {-9.5, {0, 9.5, 0.5}},
        {-0.5, {0, 0.5, 9.5}},     {10.0, {9, 9.9999, 0}}, {10.5, {9, 9.5, 0.5}},        {12.5, {9, 7.5, 2.5}},
        {19.5, {9, 0.5, 9.5}},     {20.0, {9, 0, 0}},      {20.5, {9, 0.5, 0.5}},
    };
    for (const Case& c : cases)
        for (int32_t nMode = 1; nMode <= 3; ++nMode)
            EXPECT_NEAR(FoldTileCoordinate(c.v, 10, nMode), c.aFolded[nMode - 1], 1e-12) << c.v << ", mode " << nMode;
}

// A tenth of the size with a centre a quarter pixel off the grid: column x
// lands on u = 10x - 182.5 and row y on v = 10y - 137.5, up to five tiles
// out on either side. The source ramps across in red and down in green, so
// each sample shows where its coordinate was folded to.
TEST(TilmeraFilterTest, OutsideModesFoldEveryTileOfTheTiledArea)
{
    PixelBuffer<Rgb8> source(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            source.At(x, y, 0) = static_cast<unsigned char>(5 * x);
            source.At(x, y, 1) = static_cast<unsigned char>(5 * y);
            source.At(x, y, 2) = 100;
        }
    // Bilinear on the ramp: five per column, the last column beyond it.
    const auto ramp = [](double fFolded, int32_t n) { return 5.0 * std::min(fFolded, n - 1.0); };
    for (int32_t nModeX = 1; nModeX <= 3; ++nModeX)
        for (int32_t nModeY = 1; nModeY <= 3; ++nModeY) {
            PlaneSettings settings;
            settings.fSize = 0.1;
            settings.fRepeatX = 5.0;
            settings.fRepeatY = 5.0;
            settings.fOriginX = 20.25 / kWidth;
            settings.fOriginY = 15.25 / kHeight;
            settings.nOutsideX = nModeX;
            settings.nOutsideY = nModeY;
            PixelBuffer<Rgb8> result = Render<Rgb8>(source, settings);
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x) {
                    const double u = 10.0 * x - 182.5, v = 10.0 * y - 137.5;
                    const double fRed = std::trunc(ramp(FoldTileCoordinate(u, kWidth, nModeX), kWidth));
                    const double fGreen = std::trunc(ramp(FoldTileCoordinate(v, kHeight, nModeY), kHeight));
                    ASSERT_NEAR(result.At(x, y, 0), fRed, 1)
                        << "(" << x << ", " << y << "), modes " << nModeX << ", " << nModeY;
                    ASSERT_NEAR(result.At(x, y, 1), fGreen, 1)
                        << "(" << x << ", " << y << "), modes " << nModeX << ", " << nModeY;
                    ASSERT_NEAR(result.At(x, y, 2), 100, 1);
                }
            // Worked by hand: u = -182.5 at the left edge and 207.5 at the right.
            const double aLeft[3] = {0, 112.5, 87.5};     // 0; -22.5 mirrored; 17.5
            const double aRight[3] = {195, 162.5, 37.5};  // column 39; 40 - 7.5; 7.5
            EXPECT_NEAR(result.At(0, 15, 0), aLeft[nModeX - 1], 1) << "mode " << nModeX;
            EXPECT_NEAR(result.At(kWidth - 1, 15, 0), aRight[nModeX - 1], 1) << "mode " << nModeX;
        }
}

// Tilted so steeply that the plane runs almost through the eye: row y meets
// it at t = F a / (a + 1), a = 390 (y - 20) / 40. A hit must lie short of
// the eye by more than a hundredth of F: row 30 (t x 1.01 = 39.99) is
// covered, row 31 (40.03) is not, and rows above the origin meet the plane
// behind the eye.
TEST(TilmeraFilterTest, HitsWithinAHundredthOfTheEyeDistanceMiss)
{
    PixelBuffer<Rgb8> source(40, 40);
    FillFlat(source, 200);
    PlaneSettings settings;
    settings.fSize = 1.0;
    settings.fRepeatX = 5.0;
    settings.fRepeatY = 5.0;
    settings.fRed = 0.25;  // 63.75
    PixelBuffer<Rgb8> result =
        Render<Rgb8>(source, settings, [](PlaneFilter<Rgb8>& f) { f.m_fPlaneOrientation = std::atan(390.0); });
    const double F = 40.0;
    for (int32_t y = 0; y < 40; ++y) {
        const double a = 390.0 * (y - 20) / 40.0;
        const double t = F * a / (a + 1.0);
        const bool bCovered = t * 1.01 < F;
        EXPECT_EQ(bCovered, y >= 20 && y <= 30) << "row " << y;
        for (int32_t x = 0; x < 40; x += 3)
            ASSERT_NEAR(result.At(x, y, 0), bCovered ? 200 : 63, bCovered ? 1 : 0)
                << "(" << x << ", " << y << "), t " << t;
    }
}

TEST(TilmeraFilterTest, RaysAlongThePlaneOrPastTheEyeMiss)
{
    // Tilted a quarter turn, the plane contains the eye's height: the ray
    // of the middle row runs along it, and every other ray of a centred
    // origin meets it at the eye.
    PixelBuffer<Rgb8> source(kWidth, kHeight);
    FillFlat(source, 200);
    PlaneSettings settings;
    settings.fPlaneOrientation = 90.0;
    settings.fRed = 0.25;
    PixelBuffer<Rgb8> result = Render<Rgb8>(source, settings);
    for (int32_t y = 0; y < kHeight; y += 3)
        for (int32_t x = 0; x < kWidth; x += 5)
            ASSERT_EQ(result.At(x, y, 0), 63) << "(" << x << ", " << y << ")";
}

TEST(TilmeraFilterTest, NoEyeInFrontOfThePictureCoversNothing)
{
    PixelBuffer<Rgba8> source(kWidth, kHeight);
    source.Randomize(23);
    const std::function<void(PlaneFilter<Rgba8>&)> adjustments[] = {
        [](PlaneFilter<Rgba8>& f) { f.m_fScaleX = f.m_fScaleY = 0.0; },
        [](PlaneFilter<Rgba8>& f) { f.m_fFocalFactor = -0.5; },
        [](PlaneFilter<Rgba8>& f) { f.m_fScaleX = std::numeric_limits<double>::infinity(); },
        [](PlaneFilter<Rgba8>& f) { f.m_source.m_pBase = nullptr; },
    };
    int nCase = 0;
    for (const auto& adjust : adjustments) {
        PlaneSettings settings;
        settings.fPlaneOrientation = 30.0;
        PixelBuffer<Rgba8> result = Render<Rgba8>(source, settings, adjust);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_TRUE(result.At(x, y, 0) == 255 && result.At(x, y, 1) == 0 && result.At(x, y, 3) == 0)
                    << "case " << nCase << " at (" << x << ", " << y << ")";
        ++nCase;
    }
}

TEST(TilmeraFilterTest, ValuesBeyondTheComponentRangeSaturate)
{
    PixelBuffer<Rgb8> source(kWidth, kHeight);
    FillFlat(source, 200);
    PlaneSettings settings;
    settings.fSize = 0.0;  // nothing covered: the outside colour
    settings.fRed = 2.0;
    settings.fGreen = -1.0;
    PixelBuffer<Rgb8> result = Render<Rgb8>(source, settings);
    EXPECT_EQ(result.At(3, 3, 0), 255);
    EXPECT_EQ(result.At(3, 3, 1), 0);

    // A curve that is not a number makes the faded colour undefined; it
    // lands on 0 rather than on whatever the conversion makes of it.
    settings = PlaneSettings();
    settings.fPlaneOrientation = 40.0;
    settings.fFalloff = 1.0;
    settings.fFalloffCurve = std::numeric_limits<double>::quiet_NaN();
    result = Render<Rgb8>(source, settings);
    EXPECT_EQ(result.At(20, 2, 0), 0);
    EXPECT_EQ(result.At(20, 28, 0), 200);  // in front: pow(1, NaN) is 1
}

TEST(TilmeraFilterTest, SubSamplesPerAxisAreCappedAt64)
{
    PixelBuffer<Rgb8> source(6, 5);
    source.Randomize(29);
    PlaneSettings settings;
    settings.fPlaneOrientation = 20.0;
    PixelBuffer<Rgb8> capped = Render<Rgb8>(source, settings, [](PlaneFilter<Rgb8>& f) { f.m_nSubSamples = INT_MAX; });
    PixelBuffer<Rgb8> at64 = Render<Rgb8>(source, settings, [](PlaneFilter<Rgb8>& f) { f.m_nSubSamples = 64; });
    EXPECT_TRUE(capped == at64);
    PixelBuffer<Rgb8> none = Render<Rgb8>(source, settings, [](PlaneFilter<Rgb8>& f) { f.m_nSubSamples = -3; });
    PixelBuffer<Rgb8> one = Render<Rgb8>(source, settings, [](PlaneFilter<Rgb8>& f) { f.m_nSubSamples = 1; });
    EXPECT_TRUE(none == one);
}

TEST(TilmeraFilterTest, RunScalesTheFalloffAndAddsAQuarterTurn)
{
    PixelBuffer<Rgb8> source(4, 3);
    PixelBuffer<Rgb8> destination(4, 3);
    ThreadedHost host(1);
    PlaneFilter<Rgb8> filter(&host);
    PlaneSettings settings;
    settings.fFalloff = 1.0;
    Configure<Rgb8>(filter, settings, source.View(), destination.View());
    ASSERT_EQ(filter.Run(1, 3), 0);
    EXPECT_EQ(filter.m_fFalloff, 0.005);
    EXPECT_EQ(filter.m_fOrientation, 1.5707963267948966);
    EXPECT_EQ(filter.m_nProgressPart, 1);
    EXPECT_EQ(filter.m_nProgressParts, 3);
}

TEST(TilmeraFilterTest, BandsReportEveryRowOnceOnTheCallingThread)
{
    struct Case {
        int32_t nHeight, nJobs, nPart, nParts;
    };
    const Case cases[] = {{10, 4, 0, 1}, {300, 1, 0, 2}, {3, 8, 1, 2}, {0, 4, 0, 1}};
    for (const Case& c : cases) {
        PixelBuffer<Rgb8> source(5, c.nHeight);
        PixelBuffer<Rgb8> destination(5, c.nHeight);
        // One thread running every job: all of them report.
        struct JobsHost : ThreadedHost {
            int32_t nJobs = 1;
            int32_t GetProcessorCount(int32_t* count) override
            {
                *count = nJobs;
                return NoError();
            }
        } jobsHost;
        jobsHost.nJobs = c.nJobs;
        PlaneFilter<Rgb8> filter(&jobsHost);
        Configure<Rgb8>(filter, PlaneSettings(), source.View(), destination.View());
        ASSERT_EQ(filter.Run(c.nPart, c.nParts), 0);
        ASSERT_EQ(jobsHost.m_lstProgress.size(), size_t(c.nHeight)) << c.nHeight << " rows";
        for (int32_t y = 0; y < c.nHeight; ++y) {
            EXPECT_EQ(jobsHost.m_lstProgress[y].first, c.nPart * c.nHeight + y);
            EXPECT_EQ(jobsHost.m_lstProgress[y].second, c.nParts * c.nHeight);
        }
    }
}

TEST(TilmeraFilterTest, CancelStopsTheBandAfterTheReportingRow)
{
    PixelBuffer<Rgb8> source(kWidth, kHeight);
    FillFlat(source, 200);
    PixelBuffer<Rgb8> destination(kWidth, kHeight);
    destination.Fill(7);
    ThreadedHost host(1);
    host.m_nCancelAtCall = 3;  // the fourth report, after row 3
    EXPECT_EQ(RenderPlane<Rgb8>(host, source, destination, PlaneSettings()), ThreadedHost::kCancelled);
    EXPECT_EQ(host.m_lstProgress.size(), 4u);
    for (int32_t y = 0; y < kHeight; ++y)
        EXPECT_EQ(destination.At(10, y, 0) == 7, y > 3) << "row " << y;
}

TEST(TilmeraFilterTest, SameBytesWhateverTheNumberOfThreads)
{
    PixelBuffer<Rgba8> source(61, 47);
    source.Randomize(31);
    PlaneSettings settings;
    settings.fPlaneOrientation = 35.0;
    settings.fPlaneAxis = 110.0;
    settings.fOrientation = 20.0;
    settings.fShear = 0.4;
    settings.fShearOrientation = 60.0;
    settings.fFalloff = 1.0;
    settings.nAntialias = 2;
    PixelBuffer<Rgba8> reference(61, 47);
    ThreadedHost one(1);
    ASSERT_EQ(RenderPlane<Rgba8>(one, source, reference, settings), 0);
    for (int32_t nThreads : {2, 3, 8}) {
        PixelBuffer<Rgba8> result(61, 47);
        ThreadedHost host(nThreads);
        ASSERT_EQ(RenderPlane<Rgba8>(host, source, result, settings), 0);
        EXPECT_TRUE(result == reference) << nThreads << " threads";
    }
}

TEST(TilmeraFilterTest, SameBytesWithoutTheMemoryForTheColumnTerms)
{
    PixelBuffer<Rgba8> source(53, 41);
    source.Randomize(37);
    PlaneSettings settings;
    settings.fPlaneOrientation = 45.0;
    settings.fPlaneAxis = 30.0;
    settings.fShear = 0.7;
    settings.nAntialias = 2;
    PixelBuffer<Rgba8> withTable(53, 41);
    ThreadedHost host(3);
    ASSERT_EQ(RenderPlane<Rgba8>(host, source, withTable, settings), 0);
    EXPECT_EQ(host.m_nAllocations, 1);
    EXPECT_EQ(host.OutstandingBlocks(), 0u);

    PixelBuffer<Rgba8> withoutTable(53, 41);
    ThreadedHost refusing(3);
    refusing.m_bFailAllocation = true;
    ASSERT_EQ(RenderPlane<Rgba8>(refusing, source, withoutTable, settings), 0);
    EXPECT_TRUE(withoutTable == withTable);

    // A cancelled render gives its memory back too.
    PixelBuffer<Rgba8> cancelled(53, 41);
    ThreadedHost cancelling(1);
    cancelling.m_nCancelAtCall = 2;
    EXPECT_EQ(RenderPlane<Rgba8>(cancelling, source, cancelled, settings), ThreadedHost::kCancelled);
    EXPECT_EQ(cancelling.OutstandingBlocks(), 0u);
}

}  // namespace
