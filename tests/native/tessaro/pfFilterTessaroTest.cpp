// Tessaro's own behaviour of the plug-in object: refreshing the selection
// controls only on a change, the angles' fold, and the run function. What
// every plug-in shares is tested over all five in tests/native/plugins.
#include "RunTessaroEffect.h"
#include "TessaroTestSupport.h"
#include "pfFilterTessaro.h"
#include "pfParameterUI.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

typedef pfPixelFormat9 Rgba8;

// Each call builds a new plug-in, so parameter values set in one test never reach another.
std::unique_ptr<pfFilterTessaro> MakePlugin()
{
    return std::make_unique<pfFilterTessaro>("Auravel \xBBTessaro\xAB", 1, 1, 0, "A mosaic.\nNotice.\n");
}

// A binding that counts how often its controls would be refreshed.
class CountingBinding : public pfParameterUI {
public:
    // The test reads this count to tell whether InitInterface refreshed the control's binding or
    // left it alone.
    void Update() override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

TEST(pfFilterTessaroTest, SelectionControlsAreEnabledOnlyWithAMask)
{
    auto plugin = MakePlugin();
    CountingBinding scale;
    CountingBinding alter;
    CountingBinding resolution;
    scale.SetParameter(&plugin->m_paramSelectionScale);
    alter.SetParameter(&plugin->m_paramSelectionAlter);
    resolution.SetParameter(&plugin->m_paramResolution);

    // Value-initialised, so maskData starts null: the host gives no selection, and only the
    // resolution control stays enabled.
    FilterRecord record{};
    plugin->InitInterface(&record);
    EXPECT_FALSE(scale.IsEnabled());
    EXPECT_FALSE(alter.IsEnabled());
    EXPECT_TRUE(resolution.IsEnabled());
    EXPECT_EQ(scale.m_nUpdates, 1);

    plugin->InitInterface(&record);
    EXPECT_EQ(scale.m_nUpdates, 1);  // no change, no refresh

    // A non-null maskData is what makes the record carry a selection; one byte is enough for
    // InitInterface to see it.
    uint8_t mask = 255;
    record.maskData = &mask;
    plugin->InitInterface(&record);
    EXPECT_TRUE(scale.IsEnabled());
    EXPECT_TRUE(alter.IsEnabled());
}

TEST(pfFilterTessaroTest, AnglesFoldIntoOneTurnKeepingTheirSign)
{
    struct Case {
        double fAngle, fFolded;
    };
    // Each angle folds by whole turns and keeps its sign: 370 gives 10, -370.5 gives -10.5, 720
    // and ±360 give 0, and 359.75 is already inside one turn.
    const Case cases[] = {
        {370.0, 10.0},     {-30.0, -30.0},  {720.0, 0.0},    {360.0, 0.0},
        {-360.0, 0.0},     {-370.5, -10.5}, {359.75, 359.75},
        // Past 2^31 turns, where a 32-bit turn count would wrap.
        {360.0 * 4294967296.0 + 10.0, 10.0}, {-(360.0 * 8589934592.0 + 20.0), -20.0},
    };
    auto plugin = MakePlugin();
    for (const Case& c : cases) {
        plugin->m_paramOrientation.SetValue(c.fAngle);
        // The fold returns radians that equal the folded degrees times this constant exactly. It
        // also writes the folded degrees back into the parameter, as the next check shows.
        EXPECT_EQ(pfFoldAngleToRadians(plugin->m_paramOrientation), c.fFolded * 0.017453292519943295) << c.fAngle;
        EXPECT_EQ(plugin->m_paramOrientation.GetValue(), c.fFolded) << c.fAngle;
    }
    // At 1e300 the whole-turn remainder is not exactly representable, so only the range is
    // checked, not a value.
    plugin->m_paramOrientation.SetValue(1.0e300);
    pfFoldAngleToRadians(plugin->m_paramOrientation);
    const double fFolded = plugin->m_paramOrientation.GetValue();
    EXPECT_TRUE(fFolded > -360.0 && fFolded < 360.0);
}

// Renders through the run function, with the plug-in itself as host: its
// parallel loop runs on every processor of the machine.
class RunTessaroEffectTest : public ::testing::Test {
protected:
    // The source is an 80 by 60 image with seed 12. SetScale(1) sends the continue selector once,
    // so the plug-in has the record's sizes before the first Run.
    RunTessaroEffectTest() : m_pPlugin(MakePlugin()), m_source(80, 60), m_destination(80, 60)
    {
        m_source.Randomize(12);
        SetScale(1);
    }

    // The host delivers the image reduced by nScale (a preview).
    void SetScale(int16_t nScale)
    {
        // The full image is nScale times the 60 by 80 output rectangle. At scale 2 the full image
        // is 120 by 160, so the plug-in sees a half-size preview.
        m_record.imageSize = Point{int16_t(60 * nScale), int16_t(80 * nScale)};
        m_record.outRect = Rect{0, 0, 60, 80};
        intptr_t data = 0;
        int16_t result = 0;
        m_pPlugin->HandleSelector(filterSelectorContinue, &m_record, &data, &result);
    }

    // A default mask is no selection.
    int16_t Run(Rgba8::Mask mask = Rgba8::Mask())
    {
        return RunTessaroEffect(m_pPlugin.get(), m_source.View(), m_destination.View(), mask, &m_record);
    }

    // The reference render uses the same source and settings on one thread. Its bytes must equal
    // the plug-in's run on all processors. adjust lets a test set filter fields that the settings
    // alone don't reach.
    PixelBuffer<Rgba8> Expected(const MosaicSettings& settings, MaskBuffer<Rgba8>* pMask = nullptr,
                                const std::function<void(MosaicFilter<Rgba8>&)>& adjust = nullptr)
    {
        PixelBuffer<Rgba8> expected(80, 60);
        ThreadedHost host(1);
        EXPECT_EQ(RenderMosaic<Rgba8>(host, m_source, expected, settings, pMask, adjust), 0);
        return expected;
    }

    FilterRecord m_record{};
    std::unique_ptr<pfFilterTessaro> m_pPlugin;
    PixelBuffer<Rgba8> m_source;
    PixelBuffer<Rgba8> m_destination;
};

TEST_F(RunTessaroEffectTest, FoldsTheAnglesAndRendersWithTheFoldedValues)
{
    m_pPlugin->m_paramOrientation.SetValue(370.0);
    m_pPlugin->m_paramPlaneOrientation.SetValue(-30.0);
    m_pPlugin->m_paramPlaneAxis.SetValue(720.0);
    m_pPlugin->m_paramOrigin.SetValue(0.3, 0.6);
    m_pPlugin->m_paramResolution.SetValue(4.0);
    m_pPlugin->m_paramAspect.SetValue(0.25);
    m_pPlugin->m_paramAntialias.SetValue(1);
    ASSERT_EQ(Run(), 0);
    // Run writes the folded angles back: 370 becomes 10, -30 stays, and 720 becomes 0.
    EXPECT_EQ(m_pPlugin->m_paramOrientation.GetValue(), 10.0);
    EXPECT_EQ(m_pPlugin->m_paramPlaneOrientation.GetValue(), -30.0);
    EXPECT_EQ(m_pPlugin->m_paramPlaneAxis.GetValue(), 0.0);

    MosaicSettings settings;
    settings.fOrientation = 10.0;
    settings.fPlaneOrientation = -30.0;
    settings.fPlaneAxis = 0.0;
    settings.fOriginX = 0.3;
    settings.fOriginY = 0.6;
    settings.fResolution = 4.0;
    settings.fAspect = 0.25;
    settings.nAntialias = 1;
    EXPECT_TRUE(m_destination == Expected(settings));
}

TEST_F(RunTessaroEffectTest, PreviewKeepsTheCellSizeOfTheWholeImage)
{
    // A preview at half size: the scales are 2 and the cells stay as large
    // in full-resolution pixels as in the final render.
    SetScale(2);
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(m_destination == Expected(MosaicSettings(), nullptr, [](MosaicFilter<Rgba8>& filter) {
        filter.m_fScaleX = 2.0;
        filter.m_fScaleY = 2.0;
        // The cell size comes from the whole 160 by 120 image: 10 × (0.25 + 0.25) = 5, the same in
        // full-resolution pixels as at scale 1.
        filter.m_fInvCellSize = 10.0 * (160.0 * 0.0015625 + 120.0 * 0.0020833333333333333);
    }));
}

TEST_F(RunTessaroEffectTest, AntialiasBeyondItsRangeIsCappedWithoutWrapping)
{
    m_pPlugin->m_paramAntialias.SetValue(INT32_MAX);
    ASSERT_EQ(Run(), 0);
    MosaicSettings settings;
    // The largest value must render exactly as 63 does, so it is capped there rather than wrapping
    // to a small or negative count.
    settings.nAntialias = 63;
    EXPECT_TRUE(m_destination == Expected(settings));
}

TEST_F(RunTessaroEffectTest, SelectionPassesRunOnlyWithAMaskThatHasSamples)
{
    m_pPlugin->m_paramSelectionAlter.SetValue(2);
    m_pPlugin->m_paramSelectionScale.SetValue(2.0);
    // Only the right half, columns 40 to 79, is selected.
    MaskBuffer<Rgba8> mask(80, 60);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 40; x < 80; ++x)
            mask.At(x, y) = 255;
    MosaicSettings settings;
    settings.nSelectionAlter = 2;
    settings.fSelectionScale = 2.0;

    ASSERT_EQ(Run(mask.View()), 0);
    const PixelBuffer<Rgba8> selected = Expected(settings, &mask);
    EXPECT_TRUE(m_destination == selected);

    const PixelBuffer<Rgba8> plain = Expected(settings);
    // The two references must differ, or a run that ignored the mask would pass too.
    EXPECT_FALSE(plain == selected);
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(m_destination == plain);
    MaskBuffer<Rgba8> empty(0, 0);
    uint8_t nothing = 0;
    // A zero-sized view over one byte is a mask that exists but has no samples. The selection
    // passes must still be skipped, giving the plain render.
    Rgba8::Mask emptyView = Rgba8::Mask::FromData(&nothing, 0, 0, 0, 1, 0);
    ASSERT_EQ(Run(emptyView), 0);
    EXPECT_TRUE(m_destination == plain);
}

}  // namespace
