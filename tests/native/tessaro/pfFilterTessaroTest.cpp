#include "BindingIds.h"
#include "RunTessaroEffect.h"
#include "TessaroPanel.h"
#include "TessaroTestSupport.h"
#include "pfFilterTessaro.h"
#include "pfParameterUI.h"
#include "pfParameterUIWin32.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

typedef pfPixelFormat9 Rgba8;

std::unique_ptr<pfFilterTessaro> MakePlugin()
{
    return std::make_unique<pfFilterTessaro>("Auravel \xBBTessaro\xAB", 1, 1, 0, "A mosaic.\nNotice.\n");
}

// A binding that counts how often its controls would be refreshed.
class CountingBinding : public pfParameterUI {
public:
    void Update() override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

// The nine effect values, for comparing whole states.
struct EffectValues {
    double fOriginX, fOriginY, fResolution, fAspect, fOrientation, fPlaneOrientation, fPlaneAxis;
    int32_t nAntialias, nSelectionAlter;
    double fSelectionScale;

    static EffectValues Of(const pfFilterTessaro& plugin)
    {
        return EffectValues{plugin.m_paramOrigin.GetX(),        plugin.m_paramOrigin.GetY(),
                            plugin.m_paramResolution.GetValue(), plugin.m_paramAspect.GetValue(),
                            plugin.m_paramOrientation.GetValue(), plugin.m_paramPlaneOrientation.GetValue(),
                            plugin.m_paramPlaneAxis.GetValue(),  plugin.m_paramAntialias.GetValue(),
                            plugin.m_paramSelectionAlter.GetValue(), plugin.m_paramSelectionScale.GetValue()};
    }
    bool operator==(const EffectValues& o) const
    {
        return fOriginX == o.fOriginX && fOriginY == o.fOriginY && fResolution == o.fResolution &&
               fAspect == o.fAspect && fOrientation == o.fOrientation && fPlaneOrientation == o.fPlaneOrientation &&
               fPlaneAxis == o.fPlaneAxis && nAntialias == o.nAntialias && nSelectionAlter == o.nSelectionAlter &&
               fSelectionScale == o.fSelectionScale;
    }
};

const EffectValues kDefaults{0.5, 0.5, 10.0, 0.0, 0.0, 0.0, 0.0, 0, 1, 1.0};

void ChangeEveryEffectValue(pfFilterTessaro& plugin)
{
    plugin.m_paramOrigin.SetValue(0.1, 0.9);
    plugin.m_paramResolution.SetValue(33.0);
    plugin.m_paramAspect.SetValue(0.4);
    plugin.m_paramOrientation.SetValue(12.0);
    plugin.m_paramPlaneOrientation.SetValue(45.0);
    plugin.m_paramPlaneAxis.SetValue(100.0);
    plugin.m_paramAntialias.SetValue(2);
    plugin.m_paramSelectionAlter.SetValue(3);
    plugin.m_paramSelectionScale.SetValue(-1.5);
}

TEST(pfFilterTessaroTest, ConstructionGivesTheTablesValuesKeysAndFlags)
{
    auto plugin = MakePlugin();
    EXPECT_STREQ(plugin->GetTitle(), "Tessaro");
    EXPECT_TRUE(EffectValues::Of(*plugin) == kDefaults);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.05);
    EXPECT_FALSE(plugin->m_paramRandomizeButton.GetValue());
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());

    ASSERT_EQ(plugin->m_paramSelectionAlter.GetEntryCount(), 4);
    const char* entries[] = {"size", "rotation", "plane", "axis"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(plugin->m_paramSelectionAlter.GetEntry(k), entries[k]);

    struct Keys {
        pfParameter* p;
        const char* strName;
        std::vector<DescriptorKeyID> lstKeys;
        bool bPersistentAndAffectsImage;
    };
    const std::vector<Keys> keys = {
        {&plugin->m_paramOrigin, "Origin", {pfFourCC("ORIX"), pfFourCC("ORIY")}, true},
        {&plugin->m_paramResolution, "Resolution", {pfFourCC("RESO")}, true},
        {&plugin->m_paramAspect, "Aspect", {pfFourCC("ASPE")}, true},
        {&plugin->m_paramOrientation, "Orientation", {pfFourCC("ORIN")}, true},
        {&plugin->m_paramPlaneOrientation, "PlaneOrientation", {pfFourCC("PLOR")}, true},
        {&plugin->m_paramPlaneAxis, "PlaneAxis", {pfFourCC("PLAX")}, true},
        {&plugin->m_paramAntialias, "Antialias", {pfFourCC("ANTI")}, true},
        {&plugin->m_paramSelectionAlter, "SelectionAlter", {pfFourCC("SEAL")}, true},
        {&plugin->m_paramSelectionScale, "SelectionScale", {pfFourCC("SESC")}, true},
        {&plugin->m_paramRandomize, "Randomize", {}, false},
        {&plugin->m_paramRandomizeButton, "Randomize Button", {}, false},
    };
    for (const Keys& k : keys) {
        EXPECT_EQ(k.p->GetName(), k.strName);
        std::vector<DescriptorKeyID> lstKeys(k.p->GetKeyCount());
        k.p->GetKeys(lstKeys.data());
        EXPECT_EQ(lstKeys, k.lstKeys) << k.strName;
        EXPECT_EQ(k.p->IsPersistent(), k.bPersistentAndAffectsImage) << k.strName;
        EXPECT_EQ(k.p->AffectsImage(), k.bPersistentAndAffectsImage) << k.strName;
        EXPECT_TRUE(k.p->IsRandomizable()) << k.strName;
    }
}

TEST(pfFilterTessaroTest, ValidationAppliesOnlyTheEnforcedBounds)
{
    auto plugin = MakePlugin();
    struct Case {
        pfParameterFloat* p;
        double fSet, fValidated;
    };
    const Case cases[] = {
        {&plugin->m_paramResolution, -5.0, 0.0},    {&plugin->m_paramResolution, 250.0, 250.0},
        {&plugin->m_paramAspect, -3.0, -1.0},       {&plugin->m_paramAspect, 3.0, 3.0},
        {&plugin->m_paramRandomize, -1.0, 0.0},     {&plugin->m_paramRandomize, 2.0, 2.0},
        {&plugin->m_paramOrientation, -720.0, -720.0}, {&plugin->m_paramPlaneAxis, 1000.0, 1000.0},
        {&plugin->m_paramSelectionScale, 5.0, 5.0},
    };
    for (const Case& c : cases) {
        c.p->SetValue(c.fSet);
        plugin->GetParameters().ValidateAll();
        EXPECT_EQ(c.p->GetValue(), c.fValidated) << c.p->GetName() << " set to " << c.fSet;
    }
    plugin->m_paramAntialias.SetValue(-1);
    plugin->GetParameters().ValidateAll();
    EXPECT_EQ(plugin->m_paramAntialias.GetValue(), 0);
    plugin->m_paramAntialias.SetValue(9);
    plugin->GetParameters().ValidateAll();
    EXPECT_EQ(plugin->m_paramAntialias.GetValue(), 9);
    plugin->m_paramOrigin.SetValue(-0.5, 1.5);
    plugin->GetParameters().ValidateAll();
    EXPECT_EQ(plugin->m_paramOrigin.GetX(), -0.5);
    EXPECT_EQ(plugin->m_paramOrigin.GetY(), 1.5);

    plugin->m_paramSelectionAlter.SetValue(2);
    EXPECT_FALSE(plugin->m_paramSelectionAlter.SetValue(5));
    EXPECT_FALSE(plugin->m_paramSelectionAlter.SetValue(0));
    EXPECT_EQ(plugin->m_paramSelectionAlter.GetValue(), 2);
}

TEST(pfFilterTessaroTest, ResetIsOneUndoStepAndKeepsTheRandomizingAmount)
{
    auto plugin = MakePlugin();
    plugin->GetUndoBuffer().SetEnabled(true);
    ChangeEveryEffectValue(*plugin);
    plugin->m_paramRandomize.SetValue(0.3);
    const EffectValues changed = EffectValues::Of(*plugin);

    plugin->SetDefaults(true);
    EXPECT_TRUE(EffectValues::Of(*plugin) == kDefaults);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.3);

    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_TRUE(EffectValues::Of(*plugin) == changed);
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());
}

TEST(pfFilterTessaroTest, RandomizeButtonLeavesItsAmountAndTheAntialiasAlone)
{
    auto plugin = MakePlugin();
    plugin->GetUndoBuffer().SetEnabled(true);
    plugin->m_paramRandomize.SetValue(0.5);
    plugin->m_paramAntialias.SetValue(2);
    const EffectValues before = EffectValues::Of(*plugin);

    plugin->m_paramRandomizeButton.SetValue(true);
    EXPECT_FALSE(EffectValues::Of(*plugin) == before);
    EXPECT_EQ(plugin->m_paramAntialias.GetValue(), 2);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.5);
    EXPECT_FALSE(plugin->m_paramAntialias.IsRandomizable());
    EXPECT_FALSE(plugin->m_paramRandomize.IsRandomizable());
    EXPECT_FALSE(plugin->m_paramRandomizeButton.IsRandomizable());

    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_TRUE(EffectValues::Of(*plugin) == before);
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());

    // Without the plug-in as context the callback does nothing.
    pfFilterTessaro::OnRandomizeButton(&plugin->m_paramRandomizeButton, nullptr);
    EXPECT_TRUE(EffectValues::Of(*plugin) == before);
}

TEST(pfFilterTessaroTest, SelectionControlsAreEnabledOnlyWithAMask)
{
    auto plugin = MakePlugin();
    CountingBinding scale;
    CountingBinding alter;
    CountingBinding resolution;
    scale.SetParameter(&plugin->m_paramSelectionScale);
    alter.SetParameter(&plugin->m_paramSelectionAlter);
    resolution.SetParameter(&plugin->m_paramResolution);

    FilterRecord record{};
    plugin->InitInterface(&record);
    EXPECT_FALSE(scale.IsEnabled());
    EXPECT_FALSE(alter.IsEnabled());
    EXPECT_TRUE(resolution.IsEnabled());
    EXPECT_EQ(scale.m_nUpdates, 1);

    plugin->InitInterface(&record);
    EXPECT_EQ(scale.m_nUpdates, 1);  // no change, no refresh

    uint8_t mask = 255;
    record.maskData = &mask;
    plugin->InitInterface(&record);
    EXPECT_TRUE(scale.IsEnabled());
    EXPECT_TRUE(alter.IsEnabled());
}

TEST(pfFilterTessaroTest, PanelBindingsFollowTheTableWithTheirControls)
{
    auto plugin = MakePlugin();
    const ExpectedBinding bindings[] = {
        {&plugin->m_paramOrigin, {"position", 1014, 1016, -1, -1}},
        {&plugin->m_paramResolution, {"float", 1013, 1011, -1, -1}},
        {&plugin->m_paramAspect, {"float", 1030, 1027, -1, -1}},
        {&plugin->m_paramOrientation, {"angle", 1077, -1, 1017, -1}},
        {&plugin->m_paramPlaneOrientation, {"angle", 1078, -1, 1018, -1}},
        {&plugin->m_paramPlaneAxis, {"angle", 1079, -1, 1019, -1}},
        {&plugin->m_paramAntialias, {"int", 1036, 1035, -1, -1}},
        {&plugin->m_paramSelectionAlter, {"list", 1029, -1, -1, 1084}},
        {&plugin->m_paramSelectionScale, {"float", 1038, 1037, -1, 1083}},
        {&plugin->m_paramRandomize, {"float", 1069, 1068, -1, -1}},
        {&plugin->m_paramRandomizeButton, {"bool", 1040, -1, -1, -1}},
    };
    ExpectBindings(plugin->GetUI(), bindings);
    const pfInterfaceIds& framework = plugin->GetInterfaceIds();
    EXPECT_EQ(framework.nFixedPreview, IDC_TESSARO_FIXED_PREVIEW);
    EXPECT_EQ(framework.nHideHandle, IDC_TESSARO_HIDE_HANDLE);
    EXPECT_EQ(framework.nReset, IDC_TESSARO_RESET);
}

TEST(pfFilterTessaroTest, PanelEnablesTheSelectionBindingsOnlyWithAMask)
{
    auto plugin = MakePlugin();
    FilterRecord record{};
    uint8_t mask = 255;
    for (bool bMask : {false, true, false}) {
        record.maskData = bMask ? &mask : nullptr;
        plugin->InitInterface(&record);
        for (pfParameterUI* pBinding : plugin->GetUI()) {
            const bool bSelection = pBinding == &plugin->m_uiSelectionAlter || pBinding == &plugin->m_uiSelectionScale;
            EXPECT_EQ(pBinding->IsEnabled(), bSelection ? bMask : true)
                << pBinding->GetParameter()->GetName() << (bMask ? " with" : " without") << " a mask";
        }
    }
}

TEST(pfFilterTessaroTest, AnglesFoldIntoOneTurnKeepingTheirSign)
{
    struct Case {
        double fAngle, fFolded;
    };
    const Case cases[] = {
        {370.0, 10.0},     {-30.0, -30.0},  {720.0, 0.0},    {360.0, 0.0},
        {-360.0, 0.0},     {-370.5, -10.5}, {359.75, 359.75},
        // Past 2^31 turns, where a 32-bit turn count would wrap.
        {360.0 * 4294967296.0 + 10.0, 10.0}, {-(360.0 * 8589934592.0 + 20.0), -20.0},
    };
    auto plugin = MakePlugin();
    for (const Case& c : cases) {
        plugin->m_paramOrientation.SetValue(c.fAngle);
        EXPECT_EQ(pfFoldAngleToRadians(plugin->m_paramOrientation), c.fFolded * 0.017453292519943295) << c.fAngle;
        EXPECT_EQ(plugin->m_paramOrientation.GetValue(), c.fFolded) << c.fAngle;
    }
    plugin->m_paramOrientation.SetValue(1.0e300);
    pfFoldAngleToRadians(plugin->m_paramOrientation);
    const double fFolded = plugin->m_paramOrientation.GetValue();
    EXPECT_TRUE(fFolded > -360.0 && fFolded < 360.0);
}

// Renders through the run function, with the plug-in itself as host: its
// parallel loop runs on every processor of the machine.
class RunTessaroEffectTest : public ::testing::Test {
protected:
    RunTessaroEffectTest() : m_pPlugin(MakePlugin()), m_source(80, 60), m_destination(80, 60)
    {
        m_source.Randomize(12);
        SetScale(1);
    }

    // The host delivers the image reduced by nScale (a preview).
    void SetScale(int16_t nScale)
    {
        m_record.imageSize = Point{int16_t(60 * nScale), int16_t(80 * nScale)};
        m_record.outRect = Rect{0, 0, 60, 80};
        intptr_t data = 0;
        int16_t result = 0;
        m_pPlugin->HandleSelector(filterSelectorContinue, &m_record, &data, &result);
    }

    int16_t Run(Rgba8::Mask mask = Rgba8::Mask())
    {
        return RunTessaroEffect(m_pPlugin.get(), m_source.View(), m_destination.View(), mask, &m_record);
    }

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
        filter.m_fInvCellSize = 10.0 * (160.0 * 0.0015625 + 120.0 * 0.0020833333333333333);
    }));
}

TEST_F(RunTessaroEffectTest, AntialiasBeyondItsRangeIsCappedWithoutWrapping)
{
    m_pPlugin->m_paramAntialias.SetValue(INT32_MAX);
    ASSERT_EQ(Run(), 0);
    MosaicSettings settings;
    settings.nAntialias = 63;
    EXPECT_TRUE(m_destination == Expected(settings));
}

TEST_F(RunTessaroEffectTest, SelectionPassesRunOnlyWithAMaskThatHasSamples)
{
    m_pPlugin->m_paramSelectionAlter.SetValue(2);
    m_pPlugin->m_paramSelectionScale.SetValue(2.0);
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
    EXPECT_FALSE(plain == selected);
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(m_destination == plain);
    MaskBuffer<Rgba8> empty(0, 0);
    uint8_t nothing = 0;
    Rgba8::Mask emptyView = Rgba8::Mask::FromData(&nothing, 0, 0, 0, 1, 0);
    ASSERT_EQ(Run(emptyView), 0);
    EXPECT_TRUE(m_destination == plain);
}

}  // namespace
