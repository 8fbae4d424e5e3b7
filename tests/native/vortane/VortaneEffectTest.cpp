// The Vortane render: the run function's reading of the parameters, the
// pipeline's stages, memory, progress and status, the display modes, and the
// compose band on working images made by hand.
#include "RunVortaneEffect.h"
#include "VortaneEffect.h"
#include "VortaneTestSupport.h"
#include "pfFilterVortane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

std::unique_ptr<pfFilterVortane> MakePlugin()
{
    return std::make_unique<pfFilterVortane>("Auravel \xBBVortane\xAB", 1, 1, 0, "Rays.\nNotice.\n");
}

template <class Format>
using Effect = VortaneEffect<typename Format::Image, typename Format::Mask>;

// Fails the allocation with this 0-based number, and every one after it.
class FailingHost : public ThreadedHost {
public:
    explicit FailingHost(int32_t nFailFrom) : ThreadedHost(2), m_nFailFrom(nFailFrom) {}
    void* Allocate(uint64_t size) override
    {
        if (m_nCalls++ >= m_nFailFrom)
            return nullptr;
        return ThreadedHost::Allocate(size);
    }
    int32_t m_nFailFrom;
    int32_t m_nCalls = 0;
};

// An effect at the panel's defaults, as the run function fills it.
template <class Format>
Effect<Format> DefaultEffect(VelmoraHost& host, pfFilterVortane& plugin, HostPixels<Format>& source,
                             HostPixels<Format>& destination, typename Format::Mask mask = typename Format::Mask())
{
    Effect<Format> effect(&host);
    FillVortaneEffect(effect, &plugin, source.View(), destination.View(), mask);
    return effect;
}

TEST(RunVortaneEffectTest, ReadsEachParameterInThePipelinesUnits)
{
    auto plugin = MakePlugin();
    HostPixels<pfPixelFormat12> rgb(640, 480), out(640, 480);
    HostMask<pfPixelFormat12> mask(640, 480, 255);
    ThreadedHost host;
    struct GammaCase {
        double fCorrective, fExponent;
    };
    for (const GammaCase& c : {GammaCase{0.0, 1000.0}, GammaCase{0.0005, 1000.0}, GammaCase{0.002, 500.0},
                               GammaCase{0.5, 2.0}, GammaCase{3.0, 1.0 / 3.0}}) {
        plugin->m_paramGammaCorrectionCorrective.SetValue(c.fCorrective);
        EXPECT_DOUBLE_EQ(DefaultEffect(host, *plugin, rgb, out).m_fGammaExponent, c.fExponent) << c.fCorrective;
    }
    Effect<pfPixelFormat12> effect = DefaultEffect(host, *plugin, rgb, out);
    EXPECT_EQ(effect.m_fOriginX, 320.0);
    EXPECT_EQ(effect.m_fOriginY, 240.0);
    EXPECT_FALSE(effect.m_bAlterColor);
    EXPECT_EQ(effect.m_RangeSelection.fLightnessLow, 0.0);
    EXPECT_EQ(effect.m_RangeSelection.fLightnessHigh, 1.0);
    EXPECT_TRUE(effect.m_RangeSelection.bUseSelection);
    EXPECT_FALSE(effect.m_imgSelection.m_bPresent);
    EXPECT_FALSE(effect.m_imgSizeSelection.m_bPresent);

    // Only RGB alters colour; the origin keeps its fraction; the selection
    // masks or scales, never both.
    plugin->m_paramLightness.SetValue(-0.2);
    plugin->m_paramOrigin.SetValue(0.25, 0.5);
    plugin->m_paramSelectionLow.SetValue(64);
    plugin->m_paramSelectionHigh.SetValue(192);
    plugin->m_paramSelectionShow.SetValue(VortaneShowSelectionOnly);
    effect = DefaultEffect(host, *plugin, rgb, out, mask.View());
    EXPECT_TRUE(effect.m_bAlterColor);
    EXPECT_EQ(effect.m_fOriginX, 160.0);
    EXPECT_EQ(effect.m_RangeSelection.fLightnessLow, 64 / 255.0);
    EXPECT_EQ(effect.m_RangeSelection.fLightnessHigh, 192 / 255.0);
    EXPECT_TRUE(effect.m_RangeSelection.bShowSelection);
    EXPECT_TRUE(effect.m_imgSelection.m_bPresent);
    EXPECT_FALSE(effect.m_imgSizeSelection.m_bPresent);
    plugin->m_paramUseSizeSelection.SetValue(true);
    effect = DefaultEffect(host, *plugin, rgb, out, mask.View());
    EXPECT_FALSE(effect.m_imgSelection.m_bPresent);
    EXPECT_TRUE(effect.m_imgSizeSelection.m_bPresent);

    plugin->m_paramHue.SetValue(0.5);
    HostPixels<pfPixelFormat5> two(101, 3), twoOut(101, 3);
    Effect<pfPixelFormat5> twoEffect(&host);
    FillVortaneEffect(twoEffect, plugin.get(), two.View(), twoOut.View(), pfPixelFormat5::Mask());
    EXPECT_FALSE(twoEffect.m_bAlterColor);
    EXPECT_EQ(twoEffect.m_fOriginX, 25.25);
    for (int32_t nShow : {1, 2, 4}) {
        plugin->m_paramSelectionShow.SetValue(nShow);
        FillVortaneEffect(twoEffect, plugin.get(), two.View(), twoOut.View(), pfPixelFormat5::Mask());
        EXPECT_FALSE(twoEffect.m_RangeSelection.bShowSelection) << nShow;
    }
}

TEST(VortaneEffectTest, SubPixelOffsetsAndTheBlursOrigin)
{
    struct Case {
        double fOrigin, fOffset;
        int32_t nOrigin;
    };
    for (const Case& c : {Case{10.25, -0.25, 10}, Case{-3.75, -0.25, -3}, Case{4.0, -0.5, 4}, Case{7.5, 0.0, 7}}) {
        EXPECT_DOUBLE_EQ(VortaneSubPixelOffset(c.fOrigin), c.fOffset) << c.fOrigin;
        EXPECT_EQ(VortaneIntegerOrigin(c.fOrigin), c.nOrigin) << c.fOrigin;
    }
    // An origin far outside, or not a number, stays a valid int.
    EXPECT_EQ(VortaneIntegerOrigin(1e12), 1073741824);
    EXPECT_EQ(VortaneIntegerOrigin(-1e300), -1073741824);
    EXPECT_EQ(VortaneIntegerOrigin(std::nan("")), 0);
    EXPECT_EQ(VortaneSubPixelOffset(INFINITY), 0.0);
}

TEST(VortaneEffectTest, TheTablesAndTheirIndex)
{
    EXPECT_EQ(static_cast<float>(VortaneLinearEntry(0)), 0.0f);
    EXPECT_NEAR(VortaneLinearEntry(16384), 0.2595894, 1e-7);
    EXPECT_NEAR(VortaneLinearEntry(32767), 0.9999383, 1e-7);
    EXPECT_EQ(VortaneTableIndex(1.0), 32767);
    EXPECT_EQ(VortaneTableIndex(0.5), 16383);
    EXPECT_EQ(VortaneTableIndex(0.0), 0);
    // Outside the table's range: its ends.
    EXPECT_EQ(VortaneTableIndex(7.0), 32767);
    EXPECT_EQ(VortaneTableIndex(-1.0), 0);
    EXPECT_EQ(VortaneTableIndex(std::nan("")), 0);
    EXPECT_EQ(VortaneOutputEntry(3276, 1.0, false), 3276 / 32767.0);
    EXPECT_DOUBLE_EQ(VortaneOutputEntry(32, 1.0, true), 4.5 * 32 / 32767.0);
    EXPECT_DOUBLE_EQ(VortaneOutputEntry(16383, 1.0, true), 1.099 * std::pow(16383 / 32767.0, 0.45) - 0.099);
    for (double fExponent : {1000.0, 2.0, 1.0 / 3.0}) {
        EXPECT_EQ(VortaneOutputEntry(0, fExponent, true), 0.0);
        EXPECT_DOUBLE_EQ(VortaneOutputEntry(32767, fExponent, false), 1.0);
    }
    // Either side of where each transfer changes branch: decoding at x =
    // 0.081 (entry 2654 is 0.0809937, 2655 is 0.0810242), encoding at v =
    // 0.018 (entry 589 is 0.0179754, 590 is 0.0180059).
    EXPECT_DOUBLE_EQ(VortaneLinearEntry(2654), 2654 / 32768.0 / 4.5);
    EXPECT_DOUBLE_EQ(VortaneLinearEntry(2655), std::pow((2655 / 32768.0 + 0.099) / 1.099, 1 / 0.45));
    EXPECT_DOUBLE_EQ(VortaneOutputEntry(589, 1.0, true), 4.5 * 589 / 32767.0);
    EXPECT_DOUBLE_EQ(VortaneOutputEntry(590, 1.0, true), 1.099 * std::pow(590 / 32767.0, 0.45) - 0.099);
    // The corrective gamma raises the entry to its power before the encoding.
    EXPECT_DOUBLE_EQ(VortaneOutputEntry(16383, 2.0, false), (16383 / 32767.0) * (16383 / 32767.0));
    EXPECT_DOUBLE_EQ(VortaneOutputEntry(8192, 1.0 / 3.0, true),
                     1.099 * std::pow(std::cbrt(8192 / 32767.0), 0.45) - 0.099);
}

// Stages seen in the reports of a render: the report's position over the
// sixth of the whole it falls in.
std::set<int32_t> StagesReported(const ThreadedHost& host)
{
    std::set<int32_t> stages;
    for (const auto& report : host.m_lstProgress)
        if (report.second > 0 && report.first < report.second)
            stages.insert(static_cast<int32_t>(6LL * report.first / report.second));
    return stages;
}

TEST(VortaneEffectTest, WithoutStrengthNoMoveNoBlurAndTheStagesReportInTurn)
{
    auto plugin = MakePlugin();
    plugin->m_paramStrength.SetValue(0.0);
    plugin->m_paramGammaCorrection.SetValue(false);
    HostPixels<pfPixelFormat12> source(6, 4), destination(6, 4, 1);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            for (int k = 0; k < 3; ++k)
                source.At(x, y, k) = static_cast<unsigned char>(40 * x + 10 * y + 3 * k);
    ThreadedHost host(1);
    Effect<pfPixelFormat12> effect = DefaultEffect(host, *plugin, source, destination);
    ASSERT_EQ(effect.Run(0, 1), 0);
    EXPECT_EQ(effect.m_fShiftX, 0.0);
    EXPECT_EQ(effect.m_fShiftY, 0.0);
    // Each value through the output table: i / 32767 at i = trunc(32767 v),
    // so a level comes back as itself or one below.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            for (int k = 0; k < 3; ++k) {
                const int nLevel = source.At(x, y, k);
                EXPECT_LE(destination.At(x, y, k), nLevel);
                EXPECT_GE(destination.At(x, y, k) + 1, nLevel);
            }
    // No selection: the multiply has nothing to do and says nothing.
    EXPECT_EQ(StagesReported(host), (std::set<int32_t>{0, 5}));
    EXPECT_EQ(host.OutstandingBlocks(), 0u);

    plugin->m_paramGammaCorrection.SetValue(true);
    ThreadedHost linear(1);
    Effect<pfPixelFormat12> second = DefaultEffect(linear, *plugin, source, destination);
    ASSERT_EQ(second.Run(0, 1), 0);
    EXPECT_EQ(StagesReported(linear), (std::set<int32_t>{0, 2, 5}));
    HostMask<pfPixelFormat12> mask(6, 4, 255);
    ThreadedHost masked(1);
    Effect<pfPixelFormat12> third = DefaultEffect(masked, *plugin, source, destination, mask.View());
    ASSERT_EQ(third.Run(0, 1), 0);
    EXPECT_EQ(StagesReported(masked), (std::set<int32_t>{0, 1, 2, 5}));
}

TEST(VortaneEffectTest, HalfTransparentBlackAndWhiteKeepTheirAlphaThroughTheRender)
{
    // Flat regions of 50 % alpha: the working image's alpha is the alpha
    // fraction, so black and white come out alike at half transparency.
    auto plugin = MakePlugin();
    plugin->m_paramStrength.SetValue(0.0);
    plugin->m_paramBlendMode.SetValue(BlendReplace);
    for (uint32_t nColour : {0u, 255u}) {
        HostPixels<pfPixelFormat9> source(4, 4), destination(4, 4);
        source.Set({128, nColour, nColour, nColour});
        ThreadedHost host(2);
        Effect<pfPixelFormat9> effect = DefaultEffect(host, *plugin, source, destination);
        ASSERT_EQ(effect.Run(0, 1), 0);
        EXPECT_EQ(destination.At(2, 2, 0), 128) << nColour;
        EXPECT_GE(destination.At(2, 2, 1) + 1u, nColour) << nColour;
        EXPECT_LE(destination.At(2, 2, 1), nColour) << nColour;
    }
}

TEST(VortaneEffectTest, TheDisplayModesShowTheSelectionOpaque)
{
    auto plugin = MakePlugin();
    // Selected: lightness from 0.4, of the colours times their alpha; pixel
    // 0 is dark, pixel 1 half-transparent white.
    plugin->m_paramSelectionLow.SetValue(102);
    HostPixels<pfPixelFormat3> source(2, 1);
    source.At(0, 0, 0) = 16384;
    source.At(1, 0, 0) = 16384;
    for (int k = 1; k <= 3; ++k) {
        source.At(0, 0, k) = 3000;
        source.At(1, 0, k) = 32768;
    }
    HostMask<pfPixelFormat3> mask(2, 1, 32768);
    mask.At(1, 0) = 50000;  // past full scale
    struct Case {
        int32_t nShow;
        bool bUseSize;
        bool bMask;
        uint32_t expected[2][4];
    };
    const Case cases[] = {
        // The light pixel's colours premultiplied by its half alpha.
        {VortaneShowSelectedImage, false, false, {{32768, 0, 0, 0}, {32768, 16384, 16384, 16384}}},
        {VortaneShowSelectionOnly, false, false, {{32768, 0, 0, 0}, {32768, 32768, 32768, 32768}}},
        {VortaneShowSizeSelection, true, true, {{32768, 32768, 32768, 32768}, {32768, 32768, 32768, 32768}}},
        {VortaneShowSizeSelection, false, true, {{32768, 32768, 32768, 32768}, {32768, 32768, 32768, 32768}}},
        {VortaneShowSizeSelection, true, false, {{32768, 32768, 32768, 32768}, {32768, 32768, 32768, 32768}}},
    };
    for (const Case& c : cases) {
        plugin->m_paramSelectionShow.SetValue(c.nShow);
        plugin->m_paramUseSizeSelection.SetValue(c.bUseSize);
        HostPixels<pfPixelFormat3> destination(2, 1, 5);
        // One thread: only the calling thread reports progress, and with two
        // the workers may take every band of a stage before it gets one.
        ThreadedHost host(1);
        Effect<pfPixelFormat3> effect =
            DefaultEffect(host, *plugin, source, destination, c.bMask ? mask.View() : pfPixelFormat3::Mask());
        ASSERT_EQ(effect.Run(0, 1), 0) << c.nShow;
        for (int32_t x = 0; x < 2; ++x)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(destination.At(x, 0, k), c.expected[x][k]) << "show " << c.nShow << ", pixel " << x << " " << k;
        // The multiply runs only for a selection that masks the effect.
        const std::set<int32_t> stages = c.bMask && !c.bUseSize ? std::set<int32_t>{0, 1, 5} : std::set<int32_t>{0, 5};
        EXPECT_EQ(StagesReported(host), stages) << c.nShow;
        EXPECT_EQ(host.m_lstProgress.back(), std::make_pair(100, 100));
    }
    // The size selection itself, with a sample of it below full scale.
    mask.At(0, 0) = 1000;
    plugin->m_paramUseSizeSelection.SetValue(true);
    HostPixels<pfPixelFormat3> destination(2, 1, 5);
    ThreadedHost host;
    Effect<pfPixelFormat3> effect = DefaultEffect(host, *plugin, source, destination, mask.View());
    ASSERT_EQ(effect.Run(0, 1), 0);
    EXPECT_EQ(destination.At(0, 0, 1), 1000);
    EXPECT_EQ(destination.At(0, 0, 0), 32768);
}

TEST(VortaneEffectTest, EveryWayOutReturnsTheMemoryAndTheStatus)
{
    auto plugin = MakePlugin();
    plugin->m_paramStrength.SetValue(0.0);
    HostPixels<pfPixelFormat9> source(5, 7, 200), destination(5, 7, 9);
    // The working image, the linearisation table, then a compose band's table.
    for (int32_t nFail : {0, 1, 2}) {
        FailingHost host(nFail);
        host.m_nThreads = 1;
        Effect<pfPixelFormat9> effect = DefaultEffect(host, *plugin, source, destination);
        EXPECT_EQ(effect.Run(0, 1), -108) << nFail;
        EXPECT_EQ(host.OutstandingBlocks(), 0u) << nFail;
        EXPECT_EQ(destination.At(0, 0, 0), 9) << nFail;
    }
    // A cancel in each stage that reports: 7 rows a stage, the range
    // selection, the linearisation and the compose.
    for (int32_t nCancelAt : {0, 8, 15}) {
        ThreadedHost host(1);
        host.m_nCancelAtCall = nCancelAt;
        Effect<pfPixelFormat9> effect = DefaultEffect(host, *plugin, source, destination);
        EXPECT_EQ(effect.Run(0, 1), ThreadedHost::kCancelled) << nCancelAt;
        EXPECT_EQ(host.OutstandingBlocks(), 0u) << nCancelAt;
        EXPECT_EQ(host.m_lstProgress.size(), static_cast<size_t>(nCancelAt + 1)) << nCancelAt;
    }
}

// A compose band run by hand over a working image of one row.
template <int A, int C>
struct ComposeBench {
    typedef pfPixelFormat<unsigned short, A, C> Format;
    FloatPixels<A, C> work;
    HostPixels<Format> source, destination;
    ThreadedHost host;
    Effect<Format> effect;

    explicit ComposeBench(int32_t nWidth, int32_t nHeight = 1)
        : work(nWidth, nHeight), source(nWidth, nHeight, 32768), destination(nWidth, nHeight), host(1),
          effect(&host)
    {
        effect.m_imgSource = source.View();
        effect.m_imgDestination = destination.View();
        effect.m_imgWork = work.View();
        effect.m_nBlendMode = BlendReplace;  // the composed pixel itself
    }
    int32_t Compose(int32_t nJob = 0, int32_t nJobs = 1) { return effect.RenderBand(nJob, nJobs, true); }
    double Stored(int32_t x, int k) { return destination.At(x, 0, k) / 32768.0; }
};

TEST(VortaneComposeTest, ReadsBackAtTheShiftWithTheEdgeAsItsOwnNeighbour)
{
    ComposeBench<0, 1> bench(3);
    const float values[3] = {0.2f, 0.6f, 1.0f};
    for (int32_t x = 0; x < 3; ++x)
        bench.work.At(x, 0, 0) = values[x];
    struct Case {
        double fShift;
        double expected[3];
    };
    for (const Case& c : {Case{0.25, {0.3, 0.7, 1.0}}, Case{-0.25, {0.2, 0.5, 0.9}}, Case{0.0, {0.2, 0.6, 1.0}}}) {
        bench.effect.m_fShiftX = c.fShift;
        ASSERT_EQ(bench.Compose(), 0);
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_NEAR(bench.Stored(x, 0), c.expected[x], 1e-4) << c.fShift << " at " << x;
    }
}

// A shift along both axes reads four pixels: the pixel, its x and y
// neighbours on the shift's sides and the diagonal one, with the edge its
// own neighbour. Each colour then passes the table i / 32767 and the store.
TEST(VortaneComposeTest, ReadsBackAlongBothAxesAtOnce)
{
    ComposeBench<0, 1> bench(3, 3);
    auto work = [](int32_t x, int32_t y) { return static_cast<float>(0.05 + 0.1 * (x + 3 * y)); };
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            bench.work.At(x, y, 0) = work(x, y);
    struct Shift {
        double x, y;
    };
    for (const Shift& shift : {Shift{0.25, 0.5}, Shift{-0.25, -0.5}, Shift{0.5, -0.25}}) {
        bench.effect.m_fShiftX = shift.x;
        bench.effect.m_fShiftY = shift.y;
        ASSERT_EQ(bench.Compose(), 0);
        const double ax = std::fabs(shift.x), ay = std::fabs(shift.y);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 3; ++x) {
                const int32_t nx = std::min(2, std::max(0, x + (shift.x > 0 ? 1 : -1)));
                const int32_t ny = std::min(2, std::max(0, y + (shift.y > 0 ? 1 : -1)));
                const double v = (1 - ax) * (1 - ay) * work(x, y) + ax * (1 - ay) * work(nx, y) +
                                 (1 - ax) * ay * work(x, ny) + ax * ay * work(nx, ny);
                EXPECT_NEAR(bench.destination.At(x, y, 0) / 32768.0, v, 1e-4)
                    << "shift " << shift.x << ", " << shift.y << " at " << x << ", " << y;
            }
    }
}

// In the three-colour formats the composed colour is altered after the
// table: a hue amount of 1 turns red half round, to cyan; a lightness
// amount of -0.5 halves every channel.
TEST(VortaneComposeTest, AltersTheColourOfThreeColourFormats)
{
    ComposeBench<0, 3> bench(1);
    bench.work.At(0, 0, 0) = 1.0f;
    bench.effect.m_bAlterColor = true;
    struct Case {
        double fHue, fSaturation, fLightness;
        double expected[3];
    };
    for (const Case& c : {Case{1.0, 0.0, 0.0, {0.0, 1.0, 1.0}}, Case{0.0, 0.0, -0.5, {0.5, 0.0, 0.0}},
                          Case{-1.0, 0.0, 0.5, {0.5, 1.0, 1.0}}}) {
        bench.effect.m_fHue = c.fHue;
        bench.effect.m_fSaturation = c.fSaturation;
        bench.effect.m_fLightness = c.fLightness;
        ASSERT_EQ(bench.Compose(), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(bench.Stored(0, k), c.expected[k], 1e-4) << c.fHue << " " << c.fLightness << ", " << k;
    }
}

// "Intensity" scales the alpha like the colours: alpha 0.25 and grey 0.2
// at intensity 2 are 0.5 and 0.4, and the grey comes out as 0.4 / 0.500001.
// Had the alpha stayed 0.25, the grey above it would raise it to 0.4.
TEST(VortaneComposeTest, ScalesTheAlphaByTheIntensityToo)
{
    ComposeBench<1, 1> bench(1);
    bench.work.At(0, 0, 0) = 0.25f;
    bench.work.At(0, 0, 1) = 0.2f;
    bench.effect.m_fIntensity = 2.0;
    ASSERT_EQ(bench.Compose(), 0);
    EXPECT_NEAR(bench.Stored(0, 0), 0.5, 1e-4);
    EXPECT_NEAR(bench.Stored(0, 1), 0.4 / 0.500001, 1e-4);
}

TEST(VortaneComposeTest, IntensityContrastClampAndTheAlphaNormalisation)
{
    ComposeBench<1, 3> bench(3);
    const float pixels[3][4] = {{1.0f, 0.3f, 0.6f, 0.9f}, {0.5f, 0.2f, 0.3f, 0.4f}, {0.2f, 0.5f, 0.1f, 0.1f}};
    for (int32_t x = 0; x < 3; ++x)
        for (int k = 0; k < 4; ++k)
            bench.work.At(x, 0, k) = pixels[x][k];
    bench.effect.m_fIntensity = 2.0;
    ASSERT_EQ(bench.Compose(), 0);
    const double expected2[4] = {1.0, 0.6, 1.0, 1.0};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(bench.Stored(0, k), expected2[k], 1e-4) << k;

    bench.effect.m_fIntensity = 1.0;
    ASSERT_EQ(bench.Compose(), 0);
    // Colours divided by the alpha, or the alpha raised to the largest colour.
    const double expected1[2][4] = {{0.5, 0.4, 0.6, 0.8}, {0.5, 1.0, 0.2, 0.2}};
    for (int32_t x = 1; x < 3; ++x)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(bench.Stored(x, k), expected1[x - 1][k], 1e-4) << x << " " << k;

    bench.effect.m_fContrast = 1.0;
    bench.work.At(0, 0, 1) = 0.25f;
    bench.work.At(0, 0, 2) = 0.75f;
    ASSERT_EQ(bench.Compose(), 0);
    EXPECT_EQ(bench.Stored(0, 1), 0.0);
    EXPECT_NEAR(bench.Stored(0, 2), 1.0, 1e-4);
}

TEST(VortaneComposeTest, BandsReportTheirRowsAndFailWithoutTheirTable)
{
    ComposeBench<0, 3> bench(2, 100);
    ASSERT_EQ(bench.Compose(), 0);
    ASSERT_EQ(bench.host.m_lstProgress.size(), 100u);
    EXPECT_EQ(bench.host.m_lstProgress.front(), std::make_pair(500, 600));
    EXPECT_EQ(bench.host.m_lstProgress.back(), std::make_pair(599, 600));
    EXPECT_EQ(bench.host.OutstandingBlocks(), 0u);
    // More jobs than rows: the empty bands still succeed.
    ComposeBench<0, 3> small(2, 2);
    for (int32_t nJob = 0; nJob < 4; ++nJob)
        EXPECT_EQ(small.Compose(nJob, 4), 0);
    small.host.m_bFailAllocation = true;
    small.destination.At(0, 0, 0) = 3;
    EXPECT_EQ(small.Compose(), -108);
    EXPECT_EQ(small.destination.At(0, 0, 0), 3);
}

}  // namespace
