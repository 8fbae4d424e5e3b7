// Tilmera's own behaviour of the plug-in object: its sliders' scales, the
// spread of its randomizing, the outside lists' replay, and the run
// function's conversions, angle folding and merge with the selection. What
// every plug-in shares is tested over all five in tests/native/plugins.
#include "RunTilmeraEffect.h"
#include "TilmeraTestSupport.h"
#include "pfFilterTilmera.h"
#include "pfTrackbarScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

typedef pfPixelFormat9 Rgba8;

std::unique_ptr<pfFilterTilmera> MakePlugin()
{
    return std::make_unique<pfFilterTilmera>("Auravel \xBBTilmera\xAB", 1, 1, 0, "A tiled plane.\nNotice.\n");
}

// Every slider's default, bounds and whether validation clamps to them, as
// the plug-in's parameter table lists them, and the trackbar positions
// they give (hundredths of the value; a page of a tenth of the range).
TEST(pfFilterTilmeraTest, SlidersHaveTheTablesDefaultsRangesAndScale)
{
    auto plugin = MakePlugin();
    struct Case {
        pfParameterFloat* p;
        double fDefault;
        double fMin;
        bool bEnforceMin;
        double fMax;
        bool bEnforceMax;
        pfTrackbarRange track;
    };
    const Case cases[] = {
        {&plugin->m_paramSize, 0.5, 0.0, true, 3.0, false, {0, 300, 30}},
        {&plugin->m_paramRepeatX, 2.0, 0.0, true, 5.0, false, {0, 500, 50}},
        {&plugin->m_paramRepeatY, 2.0, 0.0, true, 5.0, false, {0, 500, 50}},
        {&plugin->m_paramAspect, 0.0, -1.0, true, 1.0, true, {-100, 100, 20}},
        {&plugin->m_paramOrientation, 0.0, 0.0, false, 360.0, false, {0, 36000, 3600}},
        {&plugin->m_paramPlaneOrientation, 0.0, 0.0, false, 360.0, false, {0, 36000, 3600}},
        {&plugin->m_paramPlaneAxis, 0.0, 0.0, false, 360.0, false, {0, 36000, 3600}},
        {&plugin->m_paramShearOrientation, 0.0, 0.0, false, 360.0, false, {0, 36000, 3600}},
        {&plugin->m_paramShear, 0.0, -2.0, false, 2.0, false, {-200, 200, 40}},
        {&plugin->m_paramFalloff, 0.2, 0.0, true, 1.0, false, {0, 100, 10}},
        {&plugin->m_paramFalloffCurve, 1.5, 0.0, true, 3.0, false, {0, 300, 30}},
        {&plugin->m_paramRandomize, 0.05, 0.0, true, 1.0, false, {0, 100, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p->GetValue(), c.fDefault) << c.p->GetName();
        EXPECT_EQ(c.p->GetMin(), c.fMin) << c.p->GetName();
        EXPECT_EQ(c.p->ClampsToMin(), c.bEnforceMin) << c.p->GetName();
        EXPECT_EQ(c.p->GetMax(), c.fMax) << c.p->GetName();
        EXPECT_EQ(c.p->ClampsToMax(), c.bEnforceMax) << c.p->GetName();
        const pfTrackbarRange track = pfFloatTrackbarRange(c.p->GetMin(), c.p->GetMax());
        EXPECT_EQ(track.nMin, c.track.nMin) << c.p->GetName();
        EXPECT_EQ(track.nMax, c.track.nMax) << c.p->GetName();
        EXPECT_EQ(track.nPage, c.track.nPage) << c.p->GetName();
    }
    const pfParameterInt& antialias = plugin->m_paramAntialias;
    EXPECT_EQ(antialias.GetValue(), 0);
    EXPECT_EQ(antialias.GetMin(), 0);
    EXPECT_TRUE(antialias.ClampsToMin());
    EXPECT_EQ(antialias.GetMax(), 3);
    EXPECT_FALSE(antialias.ClampsToMax());
    const pfTrackbarRange track = pfIntTrackbarRange(antialias.GetMin(), antialias.GetMax());
    EXPECT_EQ(track.nMin, 0);
    EXPECT_EQ(track.nMax, 3);
    EXPECT_EQ(track.nPage, 1);
}

// Randomizing at full amount, again and again from where the last one left
// the values: every randomized value stays within its range and, over a few
// hundred presses, reaches near both of its ends. The antialias level and
// the amount itself never move.
TEST(pfFilterTilmeraTest, RandomizingStaysWithinAndSpansEachRange)
{
    auto plugin = MakePlugin();
    plugin->m_paramAntialias.SetValue(2);
    plugin->m_paramRandomize.SetValue(0.0);
    plugin->m_paramRandomizeButton.SetValue(true);  // takes the three out of randomizing
    struct Range {
        const char* strName;
        std::function<double(const pfFilterTilmera&)> value;
        double fMin, fMax;
        double fLow = std::numeric_limits<double>::infinity();
        double fHigh = -std::numeric_limits<double>::infinity();
    };
    const auto red = [](const pfFilterTilmera& p) {
        double r = 0, g = 0, b = 0;
        p.m_paramOutsideColor.GetValue(&r, &g, &b);
        return r;
    };
    const auto blue = [](const pfFilterTilmera& p) {
        double r = 0, g = 0, b = 0;
        p.m_paramOutsideColor.GetValue(&r, &g, &b);
        return b;
    };
    std::vector<Range> ranges = {
        {"Origin x", [](const pfFilterTilmera& p) { return p.m_paramOrigin.GetX(); }, 0.0, 1.0},
        {"Origin y", [](const pfFilterTilmera& p) { return p.m_paramOrigin.GetY(); }, 0.0, 1.0},
        {"Size", [](const pfFilterTilmera& p) { return p.m_paramSize.GetValue(); }, 0.0, 3.0},
        {"RepeatX", [](const pfFilterTilmera& p) { return p.m_paramRepeatX.GetValue(); }, 0.0, 5.0},
        {"RepeatY", [](const pfFilterTilmera& p) { return p.m_paramRepeatY.GetValue(); }, 0.0, 5.0},
        {"Aspect", [](const pfFilterTilmera& p) { return p.m_paramAspect.GetValue(); }, -1.0, 1.0},
        {"Orientation", [](const pfFilterTilmera& p) { return p.m_paramOrientation.GetValue(); }, 0.0, 360.0},
        {"PlaneOrientation", [](const pfFilterTilmera& p) { return p.m_paramPlaneOrientation.GetValue(); }, 0.0,
         360.0},
        {"PlaneAxis", [](const pfFilterTilmera& p) { return p.m_paramPlaneAxis.GetValue(); }, 0.0, 360.0},
        {"ShearOrientation", [](const pfFilterTilmera& p) { return p.m_paramShearOrientation.GetValue(); }, 0.0,
         360.0},
        {"Shear", [](const pfFilterTilmera& p) { return p.m_paramShear.GetValue(); }, -2.0, 2.0},
        {"Falloff", [](const pfFilterTilmera& p) { return p.m_paramFalloff.GetValue(); }, 0.0, 1.0},
        {"FalloffCurve", [](const pfFilterTilmera& p) { return p.m_paramFalloffCurve.GetValue(); }, 0.0, 3.0},
        {"OutsideX", [](const pfFilterTilmera& p) { return double(p.m_paramOutsideX.GetValue()); }, 1.0, 3.0},
        {"OutsideY", [](const pfFilterTilmera& p) { return double(p.m_paramOutsideY.GetValue()); }, 1.0, 3.0},
        {"OutsideColor red", red, 0.0, 1.0},
        {"OutsideColor blue", blue, 0.0, 1.0},
    };
    std::mt19937 seeds(5);
    for (int nPress = 0; nPress < 400; ++nPress) {
        plugin->GetParameters().RandomizeAll(1.0, nullptr, static_cast<uint32_t>(seeds()));
        for (Range& r : ranges) {
            const double v = r.value(*plugin);
            ASSERT_GE(v, r.fMin) << r.strName << " after press " << nPress;
            ASSERT_LE(v, r.fMax) << r.strName << " after press " << nPress;
            r.fLow = std::min(r.fLow, v);
            r.fHigh = std::max(r.fHigh, v);
        }
        ASSERT_EQ(plugin->m_paramAntialias.GetValue(), 2);
        ASSERT_EQ(plugin->m_paramRandomize.GetValue(), 0.0);
    }
    for (const Range& r : ranges) {
        const double fTenth = (r.fMax - r.fMin) * 0.1;
        EXPECT_LE(r.fLow, r.fMin + fTenth) << r.strName;
        EXPECT_GE(r.fHigh, r.fMax - fTenth) << r.strName;
    }
}

// A host whose descriptor holds one item: the integer read is refused for
// a double item and the double read for an integer one, as hosts do.
struct OneItemDescriptor {
    static DescType s_nType;
    static double s_fValue;
    static OSErr HOSTAPI GetInteger(PIReadDescriptor, int32_t* pValue)
    {
        if (s_nType != typeInteger)
            return errWrongType;
        *pValue = static_cast<int32_t>(s_fValue);
        return noErr;
    }
    static OSErr HOSTAPI GetFloat(PIReadDescriptor, double* pValue)
    {
        if (s_nType != typeFloat)
            return errWrongType;
        *pValue = s_fValue;
        return noErr;
    }
    static constexpr OSErr errWrongType = -1703;
};
DescType OneItemDescriptor::s_nType = typeInteger;
double OneItemDescriptor::s_fValue = 0.0;

TEST(pfFilterTilmeraTest, OutsideListsReadTheirEntryAsAnIntegerOrAsTheDoubleTheDictionaryDeclares)
{
    auto plugin = MakePlugin();
    ReadDescriptorProcs procs{};
    procs.getIntegerProc = &OneItemDescriptor::GetInteger;
    procs.getFloatProc = &OneItemDescriptor::GetFloat;
    PIDescriptorParameters descriptor{};
    descriptor.readDescriptorProcs = &procs;
    FilterRecord record{};
    record.descriptorParameters = &descriptor;
    PIReadDescriptor token = reinterpret_cast<PIReadDescriptor>(&procs);

    struct Case {
        DescType nType;
        double fValue;
        int32_t nExpected;
    };
    // The list starts at 2 for every case.
    const Case cases[] = {
        {typeInteger, 3, 3}, {typeFloat, 3.0, 3}, {typeFloat, 1.0, 1}, {typeFloat, 2.5, 2},
        {typeFloat, 4.0, 2}, {typeFloat, 0.0, 2}, {typeFloat, -1.0, 2}, {typeInteger, 9, 2},
        {typeFloat, std::numeric_limits<double>::quiet_NaN(), 2}, {typeFloat, 1e300, 2},
    };
    for (const Case& c : cases) {
        for (pfParameterList* pList : {&plugin->m_paramOutsideX, &plugin->m_paramOutsideY}) {
            pList->SetValue(2);
            OneItemDescriptor::s_nType = c.nType;
            OneItemDescriptor::s_fValue = c.fValue;
            DescriptorKeyID nKey = 0;
            pList->GetKeys(&nKey);
            pList->ReadScript(&record, nKey, token);
            EXPECT_EQ(pList->GetValue(), c.nExpected) << pList->GetName() << " read " << c.fValue;
            // Another parameter's key is not read at all.
            pList->ReadScript(&record, pfFourCC("SIZE"), token);
            EXPECT_EQ(pList->GetValue(), c.nExpected);
        }
    }
}

// Renders through the run function, with the plug-in itself as host: its
// parallel loop runs on every processor of the machine.
class RunTilmeraEffectTest : public ::testing::Test {
protected:
    RunTilmeraEffectTest() : m_pPlugin(MakePlugin()), m_source(80, 60), m_destination(80, 60)
    {
        m_source.Randomize(12);
        SetScale(1);
    }

    // The host delivers the 80 by 60 image to the plug-in reduced by nScale
    // across and nScaleY down (a preview).
    static void Deliver(pfFilterTilmera& plugin, FilterRecord& record, int16_t nScale, int16_t nScaleY = 0)
    {
        record.imageSize = Point{int16_t(60 * (nScaleY > 0 ? nScaleY : nScale)), int16_t(80 * nScale)};
        record.outRect = Rect{0, 0, 60, 80};
        intptr_t data = 0;
        int16_t result = 0;
        plugin.HandleSelector(filterSelectorContinue, &record, &data, &result);
    }
    void SetScale(int16_t nScale) { Deliver(*m_pPlugin, m_record, nScale); }

    int16_t Run(Rgba8::Mask mask = Rgba8::Mask())
    {
        return RunTilmeraEffect(m_pPlugin.get(), m_source.View(), m_destination.View(), mask, &m_record);
    }

    PixelBuffer<Rgba8> Expected(const PlaneSettings& settings,
                                const std::function<void(PlaneFilter<Rgba8>&)>& adjust = nullptr)
    {
        PixelBuffer<Rgba8> expected(80, 60);
        ThreadedHost host(1);
        EXPECT_EQ(RenderPlane<Rgba8>(host, m_source, expected, settings, adjust), 0);
        return expected;
    }

    FilterRecord m_record{};
    std::unique_ptr<pfFilterTilmera> m_pPlugin;
    PixelBuffer<Rgba8> m_source;
    PixelBuffer<Rgba8> m_destination;
};

TEST_F(RunTilmeraEffectTest, FoldsTheAnglesAndRendersWithTheConvertedValues)
{
    m_pPlugin->m_paramOrientation.SetValue(400.0);
    m_pPlugin->m_paramPlaneOrientation.SetValue(-30.0);
    m_pPlugin->m_paramPlaneAxis.SetValue(-400.0);
    m_pPlugin->m_paramShearOrientation.SetValue(720.0);
    m_pPlugin->m_paramOrigin.SetValue(0.3, 0.6);
    m_pPlugin->m_paramSize.SetValue(0.8);
    m_pPlugin->m_paramRepeatX.SetValue(0.0);
    m_pPlugin->m_paramRepeatY.SetValue(1.0);
    m_pPlugin->m_paramAspect.SetValue(0.25);
    m_pPlugin->m_paramShear.SetValue(0.5);
    m_pPlugin->m_paramFalloff.SetValue(0.7);
    m_pPlugin->m_paramFalloffCurve.SetValue(2.0);
    m_pPlugin->m_paramOutsideX.SetValue(3);
    m_pPlugin->m_paramOutsideY.SetValue(1);
    m_pPlugin->m_paramOutsideColor.SetValue(0.25, 0.5, 1.0);
    m_pPlugin->m_paramAntialias.SetValue(1);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_pPlugin->m_paramOrientation.GetValue(), 40.0);
    EXPECT_EQ(m_pPlugin->m_paramPlaneOrientation.GetValue(), -30.0);
    EXPECT_EQ(m_pPlugin->m_paramPlaneAxis.GetValue(), -40.0);
    EXPECT_EQ(m_pPlugin->m_paramShearOrientation.GetValue(), 0.0);

    PlaneSettings settings;
    settings.fOrientation = 40.0;
    settings.fPlaneOrientation = -30.0;
    settings.fPlaneAxis = -40.0;
    settings.fShearOrientation = 0.0;
    settings.fOriginX = 0.3;
    settings.fOriginY = 0.6;
    settings.fSize = 0.8;
    settings.fRepeatX = 0.0;
    settings.fRepeatY = 1.0;
    settings.fAspect = 0.25;
    settings.fShear = 0.5;
    settings.fFalloff = 0.7;
    settings.fFalloffCurve = 2.0;
    settings.nOutsideX = 3;
    settings.nOutsideY = 1;
    settings.fRed = 0.25;
    settings.fGreen = 0.5;
    settings.fBlue = 1.0;
    settings.nAntialias = 1;
    EXPECT_TRUE(m_destination == Expected(settings));
}

TEST_F(RunTilmeraEffectTest, PreviewScalesTheOriginAndTheDepthsByTheReduction)
{
    // A preview at a quarter of the size: the origin is in preview pixels,
    // the eye and the depths stay those of the whole image.
    SetScale(4);
    m_pPlugin->m_paramPlaneOrientation.SetValue(50.0);
    ASSERT_EQ(Run(), 0);
    PlaneSettings settings;
    settings.fPlaneOrientation = 50.0;
    settings.fScale = 4.0;
    EXPECT_TRUE(m_destination == Expected(settings));
    settings.fScale = 1.0;
    EXPECT_FALSE(m_destination == Expected(settings));
}

TEST_F(RunTilmeraEffectTest, AntialiasBeyondItsRangeIsCappedWithoutWrapping)
{
    PixelBuffer<Rgba8> small(5, 4);
    small.Randomize(3);
    PixelBuffer<Rgba8> result(5, 4);
    m_pPlugin->m_paramAntialias.SetValue(INT32_MAX);
    m_pPlugin->m_paramPlaneOrientation.SetValue(30.0);
    ASSERT_EQ(RunTilmeraEffect(m_pPlugin.get(), small.View(), result.View(), Rgba8::Mask(), &m_record), 0);
    PlaneSettings settings;
    settings.nAntialias = 63;
    settings.fPlaneOrientation = 30.0;
    PixelBuffer<Rgba8> expected(5, 4);
    ThreadedHost host(1);
    ASSERT_EQ(RenderPlane<Rgba8>(host, small, expected, settings), 0);
    EXPECT_TRUE(result == expected);
}

TEST_F(RunTilmeraEffectTest, TheSelectionKeepsTheSourceWhereNothingIsSelected)
{
    MaskBuffer<Rgba8> mask(80, 60);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x)
            mask.At(x, y) = x < 30 ? 0 : x < 50 ? 128 : 255;
    m_pPlugin->m_paramPlaneOrientation.SetValue(25.0);
    ASSERT_EQ(Run(mask.View()), 0);
    PlaneSettings settings;
    settings.fPlaneOrientation = 25.0;
    PixelBuffer<Rgba8> effect = Expected(settings);
    for (int32_t y = 0; y < 60; y += 7)
        for (int32_t x = 0; x < 80; ++x)
            for (int k = 0; k < 4; ++k) {
                if (x < 30) {
                    ASSERT_EQ(m_destination.At(x, y, k), m_source.At(x, y, k));
                } else if (x >= 50) {
                    ASSERT_EQ(m_destination.At(x, y, k), effect.At(x, y, k));
                } else {
                    const double m = 128 * 0.00392156862745098;
                    ASSERT_EQ(m_destination.At(x, y, k),
                              int((1.0 - m) * m_source.At(x, y, k) + m * effect.At(x, y, k)));
                }
            }
    // Without a selection the effect stands everywhere.
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(m_destination == effect);
}

// The plug-in as host, keeping a copy of the effect object that the run
// function filled instead of rendering with it; the merge then runs.
class CapturingTilmera : public pfFilterTilmera {
public:
    CapturingTilmera() : pfFilterTilmera("Auravel \xBBTilmera\xAB", 1, 1, 0, "A tiled plane.\n") {}
    int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
    {
        if (m_pCaptured != nullptr)
            return pfFilterTilmera::RunParallel(count, context, task);
        m_pCaptured = std::make_unique<PlaneFilter<Rgba8>>(*static_cast<PlaneFilter<Rgba8>*>(context));
        return NoError();
    }
    std::unique_ptr<PlaneFilter<Rgba8>> m_pCaptured;
};

// What the effect is handed, worked out by hand from the panel's values: a
// preview at a quarter of the width and half the height, so the image is 80
// by 60 preview pixels and the reductions are 4 across and 2 down.
TEST_F(RunTilmeraEffectTest, HandsTheEffectThePanelsValuesInItsUnits)
{
    CapturingTilmera plugin;
    FilterRecord record{};
    Deliver(plugin, record, 4, 2);
    plugin.m_paramOrigin.SetValue(0.3, 0.6);
    plugin.m_paramSize.SetValue(0.8);
    plugin.m_paramRepeatX.SetValue(0.0);
    plugin.m_paramRepeatY.SetValue(1.0);
    plugin.m_paramAspect.SetValue(0.25);
    plugin.m_paramOrientation.SetValue(400.0);
    plugin.m_paramPlaneOrientation.SetValue(-30.0);
    plugin.m_paramPlaneAxis.SetValue(-400.0);
    plugin.m_paramShearOrientation.SetValue(720.0);
    plugin.m_paramShear.SetValue(-1.5);
    plugin.m_paramFalloff.SetValue(0.7);
    plugin.m_paramFalloffCurve.SetValue(2.0);
    plugin.m_paramOutsideX.SetValue(3);
    plugin.m_paramOutsideY.SetValue(1);
    plugin.m_paramOutsideColor.SetValue(0.25, 0.5, 1.0);
    plugin.m_paramAntialias.SetValue(1);
    ASSERT_EQ(RunTilmeraEffect(&plugin, m_source.View(), m_destination.View(), Rgba8::Mask(), &record), 0);
    ASSERT_NE(plugin.m_pCaptured, nullptr);
    const PlaneFilter<Rgba8>& f = *plugin.m_pCaptured;

    EXPECT_EQ(f.m_source.m_pBase, m_source.View().m_pBase);
    EXPECT_EQ(f.m_destination.m_pBase, m_destination.View().m_pBase);
    EXPECT_DOUBLE_EQ(f.m_fOriginX, 24.0);  // 0.3 of 80
    EXPECT_DOUBLE_EQ(f.m_fOriginY, 36.0);  // 0.6 of 60
    EXPECT_EQ(f.m_fRepeatX, 0.5);
    EXPECT_EQ(f.m_fRepeatY, 1.5);
    // 400 folds to 40 degrees, and Run adds its quarter turn.
    EXPECT_DOUBLE_EQ(f.m_fOrientation, 0.6981317007977318 + 1.5707963267948966);
    EXPECT_DOUBLE_EQ(f.m_fPlaneOrientation, -0.5235987755982988);  // -30 degrees
    EXPECT_DOUBLE_EQ(f.m_fPlaneAxis, -0.6981317007977318);         // -400 folds to -40
    EXPECT_EQ(f.m_fShearOrientation, 0.0);                         // 720 folds to 0
    EXPECT_EQ(f.m_fInvSize, 1.25);
    EXPECT_EQ(f.m_fAspect, 0.25);
    EXPECT_EQ(f.m_fFocalFactor, 0.5);
    EXPECT_EQ(f.m_fPivotX, 0.0);
    EXPECT_EQ(f.m_fPivotY, 0.0);
    EXPECT_EQ(f.m_fCenterX, 0.0);
    EXPECT_EQ(f.m_fCenterY, 0.0);
    EXPECT_EQ(f.m_fDepthLimit, 700.0);
    EXPECT_DOUBLE_EQ(f.m_fFalloff, 0.0035);  // Run's 0.005 per unit
    EXPECT_EQ(f.m_fFalloffCurve, 2.0);
    EXPECT_EQ(f.m_fShear, -1.5);
    EXPECT_EQ(f.m_nOutsideX, 3);
    EXPECT_EQ(f.m_nOutsideY, 1);
    EXPECT_EQ(f.m_fScaleX, 4.0);
    EXPECT_EQ(f.m_fScaleY, 2.0);
    EXPECT_EQ(f.m_fOutsideColor[0], 1.0);
    EXPECT_EQ(f.m_fOutsideColor[1], 0.25);
    EXPECT_EQ(f.m_fOutsideColor[2], 0.5);
    EXPECT_EQ(f.m_fOutsideColor[3], 1.0);
    EXPECT_EQ(f.m_nSubSamples, 2);
    EXPECT_EQ(f.m_nProgressPart, 0);
    EXPECT_EQ(f.m_nProgressParts, 2);

    // Antialias 0 and 3 give one and four sub-samples a side; Size 0 an
    // infinite tile count; the folded angles were stored back.
    EXPECT_EQ(plugin.m_paramOrientation.GetValue(), 40.0);
    EXPECT_EQ(plugin.m_paramShearOrientation.GetValue(), 0.0);
    struct Case {
        int32_t nAntialias;
        double fSize;
        int32_t nSubSamples;
        double fInvSize;
    };
    const Case cases[] = {{0, 2.0, 1, 0.5}, {3, 0.0, 4, std::numeric_limits<double>::infinity()}};
    for (const Case& c : cases) {
        plugin.m_pCaptured.reset();
        plugin.m_paramAntialias.SetValue(c.nAntialias);
        plugin.m_paramSize.SetValue(c.fSize);
        ASSERT_EQ(RunTilmeraEffect(&plugin, m_source.View(), m_destination.View(), Rgba8::Mask(), &record), 0);
        ASSERT_NE(plugin.m_pCaptured, nullptr);
        EXPECT_EQ(plugin.m_pCaptured->m_nSubSamples, c.nSubSamples);
        EXPECT_EQ(plugin.m_pCaptured->m_fInvSize, c.fInvSize);
    }
}

// The plug-in as host with its progress cancelled at the first report: the
// effect stops and the merge never runs.
class CancellingTilmera : public pfFilterTilmera {
public:
    CancellingTilmera() : pfFilterTilmera("Auravel \xBBTilmera\xAB", 1, 1, 0, "A tiled plane.\n") {}
    int32_t Progress(int32_t, int32_t) override
    {
        ++m_nReports;
        return -128;
    }
    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = 1;
        return NoError();
    }
    int m_nReports = 0;
};

TEST_F(RunTilmeraEffectTest, ACancelledEffectSkipsTheMerge)
{
    CancellingTilmera plugin;
    FilterRecord record{};
    Deliver(plugin, record, 1);
    MaskBuffer<Rgba8> mask(80, 60, 0);  // nothing selected: a merge would restore the source
    m_destination.Fill(9);
    EXPECT_EQ(RunTilmeraEffect(&plugin, m_source.View(), m_destination.View(), mask.View(), &record), -128);
    EXPECT_EQ(plugin.m_nReports, 1);
    int nUnwritten[2] = {0, 0};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 80; ++x)
            nUnwritten[y] += m_destination.At(x, y, 1) == 9 ? 1 : 0;
    EXPECT_LT(nUnwritten[0], 5);  // row 0 holds the effect
    EXPECT_EQ(nUnwritten[1], 80);  // row 1 was never written
}

}  // namespace
