#include "PublishedResources.h"
#include "QuadrillPanel.h"
#include "ResourceBytes.h"
#include "ResourceReader.h"
#include "pfFilterQuadrill.h"
#include "pfPlatformStd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<pfFilterQuadrill> MakePlugin()
{
    return std::make_unique<pfFilterQuadrill>("Auravel \xBBQuadrill\xAB", 1, 1, 0, "A blur.\nNotice.\n");
}

// The nine effect values, for comparing whole states.
struct EffectValues {
    double fRadius, fAspect;
    int32_t nOutsideX, nOutsideY, nMode;
    bool bGamma, bInvertX, bInvertY;
    double fFocus;

    static EffectValues Of(const pfFilterQuadrill& p)
    {
        return EffectValues{p.m_paramRadius.GetValue(),    p.m_paramAspect.GetValue(),
                            p.m_paramOutsideX.GetValue(),  p.m_paramOutsideY.GetValue(),
                            p.m_paramMode.GetValue(),      p.m_paramGammaCorrection.GetValue(),
                            p.m_paramInvertX.GetValue(),   p.m_paramInvertY.GetValue(),
                            p.m_paramFocus.GetValue()};
    }
    bool operator==(const EffectValues& o) const
    {
        return fRadius == o.fRadius && fAspect == o.fAspect && nOutsideX == o.nOutsideX && nOutsideY == o.nOutsideY &&
               nMode == o.nMode && bGamma == o.bGamma && bInvertX == o.bInvertX && bInvertY == o.bInvertY &&
               fFocus == o.fFocus;
    }
};

const EffectValues kDefaults{5.0, 0.0, 2, 2, 1, true, false, false, 0.0};

TEST(pfFilterQuadrillTest, ConstructionGivesTheTablesValuesKeysAndBindings)
{
    auto plugin = MakePlugin();
    EXPECT_STREQ(plugin->GetTitle(), "Quadrill");
    EXPECT_TRUE(EffectValues::Of(*plugin) == kDefaults);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.05);
    EXPECT_FALSE(plugin->m_paramRandomizeButton.GetValue());
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());
    ASSERT_EQ(plugin->m_paramOutsideY.GetEntryCount(), 3);
    EXPECT_EQ(plugin->m_paramOutsideY.GetEntry(0), "border color");
    EXPECT_EQ(plugin->m_paramOutsideY.GetEntry(2), "repeat image");
    ASSERT_EQ(plugin->m_paramMode.GetEntryCount(), 2);
    EXPECT_EQ(plugin->m_paramMode.GetEntry(1), "abberative");

    struct Row {
        pfParameter* p;
        pfParameterUI* pBinding;
        const char* strName;
        const char* strKey;
        bool bEnabled;
    };
    pfFilterQuadrill& q = *plugin;
    const Row rows[] = {
        {&q.m_paramRadius, &q.m_uiRadius, "Radius", "RADI", true},
        {&q.m_paramAspect, &q.m_uiAspect, "Aspect", "ASPE", true},
        {&q.m_paramOutsideX, &q.m_uiOutsideX, "OutsideX", "OUTX", true},
        {&q.m_paramOutsideY, &q.m_uiOutsideY, "OutsideY", "OUTY", true},
        {&q.m_paramMode, &q.m_uiMode, "mode", "MODE", true},
        {&q.m_paramGammaCorrection, &q.m_uiGammaCorrection, "GammaCorrection", "GAMA", true},
        {&q.m_paramInvertX, &q.m_uiInvertX, "InvertX", "INVX", false},
        {&q.m_paramInvertY, &q.m_uiInvertY, "InvertY", "INVY", false},
        {&q.m_paramFocus, &q.m_uiFocus, "Focus", "FOCU", true},
        {&q.m_paramRandomize, &q.m_uiRandomize, "Randomize", nullptr, true},
        {&q.m_paramRandomizeButton, &q.m_uiRandomizeButton, "Randomize Button", nullptr, true},
    };
    // Registration order: the collection and the bindings alike.
    auto itBinding = plugin->GetUI().begin();
    for (const Row& r : rows) {
        EXPECT_EQ(r.p->GetName(), r.strName);
        std::vector<DescriptorKeyID> lstKeys(r.p->GetKeyCount());
        r.p->GetKeys(lstKeys.data());
        const std::vector<DescriptorKeyID> lstExpected =
            r.strKey != nullptr ? std::vector<DescriptorKeyID>{FourCC(r.strKey[0], r.strKey[1], r.strKey[2], r.strKey[3])}
                                : std::vector<DescriptorKeyID>{};
        EXPECT_EQ(lstKeys, lstExpected) << r.strName;
        EXPECT_EQ(r.p->IsPersistent(), r.strKey != nullptr) << r.strName;
        EXPECT_EQ(r.p->AffectsImage(), r.strKey != nullptr) << r.strName;
        EXPECT_TRUE(r.p->IsRandomizable()) << r.strName;
        EXPECT_EQ(r.p->GetBinding(), r.pBinding) << r.strName;
        EXPECT_EQ(r.pBinding->IsEnabled(), r.bEnabled) << r.strName;
        ASSERT_NE(itBinding, plugin->GetUI().end());
        EXPECT_EQ(*itBinding++, r.pBinding) << r.strName;
    }
    EXPECT_EQ(plugin->GetInterfaceIds().nFixedPreview, IDC_QUADRILL_FIXED_PREVIEW);
    EXPECT_EQ(plugin->GetInterfaceIds().nReset, IDC_QUADRILL_RESET);
}

TEST(pfFilterQuadrillTest, ValidationAppliesOnlyTheEnforcedBounds)
{
    auto plugin = MakePlugin();
    struct Case {
        pfParameterFloat* p;
        double fSet, fValidated;
    };
    const Case cases[] = {
        {&plugin->m_paramRadius, 80.0, 80.0},  {&plugin->m_paramRadius, -3.0, 0.0},
        {&plugin->m_paramAspect, -2.0, -1.0},  {&plugin->m_paramAspect, 1.5, 1.0},
        {&plugin->m_paramFocus, 300.0, 300.0}, {&plugin->m_paramFocus, -9.0, -9.0},
        {&plugin->m_paramRandomize, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        c.p->SetValue(c.fSet);
        plugin->GetParameters().ValidateAll();
        EXPECT_EQ(c.p->GetValue(), c.fValidated) << c.p->GetName() << " set to " << c.fSet;
    }
    EXPECT_FALSE(plugin->m_paramOutsideX.SetValue(4));
    EXPECT_FALSE(plugin->m_paramMode.SetValue(0));
    EXPECT_EQ(plugin->m_paramOutsideX.GetValue(), 2);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), 1);
}

TEST(pfFilterQuadrillTest, ResetIsOneUndoStepAndKeepsTheRandomizingAmount)
{
    auto plugin = MakePlugin();
    plugin->GetUndoBuffer().SetEnabled(true);
    plugin->SetDefaults(false);
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());
    plugin->m_paramRadius.SetValue(12);
    plugin->m_paramAspect.SetValue(0.5);
    plugin->m_paramOutsideX.SetValue(3);
    plugin->m_paramOutsideY.SetValue(1);
    plugin->m_paramMode.SetValue(2);
    plugin->m_paramGammaCorrection.SetValue(false);
    plugin->m_paramInvertX.SetValue(true);
    plugin->m_paramInvertY.SetValue(true);
    plugin->m_paramFocus.SetValue(100);
    plugin->m_paramRandomize.SetValue(0.3);
    const EffectValues changed = EffectValues::Of(*plugin);

    plugin->SetDefaults(true);
    EXPECT_TRUE(EffectValues::Of(*plugin) == kDefaults);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.3);
    EXPECT_FALSE(plugin->m_uiInvertX.IsEnabled());

    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_TRUE(EffectValues::Of(*plugin) == changed);
    EXPECT_TRUE(plugin->m_uiInvertX.IsEnabled());
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());
}

TEST(pfFilterQuadrillTest, TheModeEnablesTheInvertBoxesAndLeavesTheirValues)
{
    auto plugin = MakePlugin();
    plugin->m_paramInvertY.SetValue(true);
    for (int32_t nMode : {2, 1, 2}) {
        plugin->m_paramMode.SetValue(nMode);
        EXPECT_EQ(plugin->m_uiInvertX.IsEnabled(), nMode == 2);
        EXPECT_EQ(plugin->m_uiInvertY.IsEnabled(), nMode == 2);
        EXPECT_FALSE(plugin->m_paramInvertX.GetValue());
        EXPECT_TRUE(plugin->m_paramInvertY.GetValue());
    }
}

TEST(pfFilterQuadrillTest, TheDialogOffersFocusWithASelectionAndTheModeForColourImages)
{
    struct Case {
        const char* szWhat;
        int16_t nImageMode;
        int16_t nLayerPlanes;
        int16_t nNonLayerPlanes;
        bool bMask;
        bool bColour;
    };
    const Case cases[] = {
        {"grey", plugInModeGrayScale, 1, 0, false, false},
        {"RGB layer with a selection", plugInModeRGBColor, 3, 0, true, true},
        {"16-bit grey with a selection", plugInModeGray16, 0, 1, true, false},
        {"48-bit RGB background", plugInModeRGB48, 0, 3, false, true},
        {"RGB of two planes", plugInModeRGBColor, 2, 2, false, false},
        {"multichannel of four", plugInModeMultichannel, 0, 4, false, true},
        // A colour image after a grey one offers the mode again.
        {"RGB after grey", plugInModeRGBColor, 3, 0, false, true},
    };
    auto plugin = MakePlugin();
    unsigned char mask = 0;
    for (const Case& c : cases) {
        plugin->m_paramMode.SetValue(2);
        FilterRecord record{};
        record.imageMode = c.nImageMode;
        record.inLayerPlanes = c.nLayerPlanes;
        record.inNonLayerPlanes = c.nNonLayerPlanes;
        record.maskData = c.bMask ? &mask : nullptr;
        plugin->InitInterface(&record);
        EXPECT_EQ(plugin->m_uiFocus.IsEnabled(), c.bMask) << c.szWhat;
        EXPECT_EQ(plugin->m_uiMode.IsEnabled(), c.bColour) << c.szWhat;
        EXPECT_EQ(plugin->m_paramMode.GetValue(), c.bColour ? 2 : 1) << c.szWhat;
        EXPECT_EQ(plugin->m_uiInvertX.IsEnabled(), c.bColour) << c.szWhat;
    }
}

TEST(pfFilterQuadrillTest, RandomizeChangesTheNineEffectValuesAsOneStep)
{
    auto plugin = MakePlugin();
    plugin->GetUndoBuffer().SetEnabled(true);
    plugin->m_paramRandomize.SetValue(1.0);
    const EffectValues before = EffectValues::Of(*plugin);

    plugin->m_paramRandomizeButton.SetValue(false);
    EXPECT_FALSE(EffectValues::Of(*plugin) == before);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 1.0);
    EXPECT_FALSE(plugin->m_paramRandomizeButton.GetValue());
    EXPECT_FALSE(plugin->m_paramRandomize.IsRandomizable());
    EXPECT_FALSE(plugin->m_paramRandomizeButton.IsRandomizable());
    EXPECT_TRUE(plugin->m_paramFocus.IsRandomizable());
    EXPECT_EQ(plugin->m_uiInvertX.IsEnabled(), plugin->m_paramMode.GetValue() == 2);

    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_TRUE(EffectValues::Of(*plugin) == before);
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());

    pfFilterQuadrill::OnRandomizeButton(&plugin->m_paramRandomizeButton, nullptr);
    EXPECT_TRUE(EffectValues::Of(*plugin) == before);
}

// The button moves every effect value by its own draw times its range times
// the amount (0.3 here: the amount must not be taken as 1), folded back into
// the range. The generator is seeded from the clock, which the test holds,
// so the draws are known: state x 214013 + 2531011, bits 16 to 30.
TEST(pfFilterQuadrillTest, RandomizeMovesEachValueByItsShareOfTheAmount)
{
    constexpr uint32_t kSeed = 20261214u;
    ResetHeadlessPlatform();
    HeadlessPlatform().tickCount = [] { return kSeed; };
    auto plugin = MakePlugin();
    plugin->m_paramRandomize.SetValue(0.3);
    plugin->m_paramRandomizeButton.SetValue(false);
    ResetHeadlessPlatform();

    uint32_t nState = kSeed;
    auto next = [&nState] {
        nState = nState * 214013u + 2531011u;
        return static_cast<int32_t>((nState >> 16) & 0x7FFF);
    };
    auto draw = [&next] { return next() * 3.051850947599719e-05; };
    // A triangle wave of period 2n folds v into [0, n).
    auto fold = [](double v, int32_t n) {
        if (v >= 0 && v < n)
            return v;
        const double k = std::trunc(v / n);
        const bool bOdd = static_cast<int64_t>(k) % 2 != 0;
        if (v >= n)
            v = bOdd ? n - (v - k * n) : v - k * n;
        else
            v = bOdd ? v - k * n + n : k * n - v;
        return v == n ? n - 0.0001 : v;
    };
    // From the defaults, in registration order; floats: value + (r - 0.5) x
    // range x amount - minimum, folded, plus the minimum; lists likewise over
    // their entries, rounded; bools: true for an even number.
    const double fRadius = fold(5.0 + (draw() - 0.5) * 50.0 * 0.3 - 0.0, 50) + 0.0;
    const double fAspect = fold(0.0 + (draw() - 0.5) * 2.0 * 0.3 + 1.0, 2) - 1.0;
    const int32_t nOutsideX = static_cast<int32_t>(fold(2 + (draw() - 0.5) * 3 * 0.3 - 1.0, 3) + 1.0 + 0.5);
    const int32_t nOutsideY = static_cast<int32_t>(fold(2 + (draw() - 0.5) * 3 * 0.3 - 1.0, 3) + 1.0 + 0.5);
    const int32_t nMode = static_cast<int32_t>(fold(1 + (draw() - 0.5) * 2 * 0.3 - 1.0, 2) + 1.0 + 0.5);
    const bool bGamma = next() % 2 == 0;
    const bool bInvertX = next() % 2 == 0;
    const bool bInvertY = next() % 2 == 0;
    const double fFocus = fold(0.0 + (draw() - 0.5) * 255.0 * 0.3 - 0.0, 255) + 0.0;

    EXPECT_DOUBLE_EQ(plugin->m_paramRadius.GetValue(), fRadius);
    EXPECT_DOUBLE_EQ(plugin->m_paramAspect.GetValue(), fAspect);
    EXPECT_EQ(plugin->m_paramOutsideX.GetValue(), nOutsideX);
    EXPECT_EQ(plugin->m_paramOutsideY.GetValue(), nOutsideY);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), nMode);
    EXPECT_EQ(plugin->m_paramGammaCorrection.GetValue(), bGamma);
    EXPECT_EQ(plugin->m_paramInvertX.GetValue(), bInvertX);
    EXPECT_EQ(plugin->m_paramInvertY.GetValue(), bInvertY);
    EXPECT_DOUBLE_EQ(plugin->m_paramFocus.GetValue(), fFocus);
}

TEST(pfFilterQuadrillTest, ResourcesNameTheFilterAndDeclareWhatTheKeysCarry)
{
    const std::vector<uint8_t> pipl = pfBuildPropertyList(kQuadrillResources);
    const std::string strPipl(pipl.begin(), pipl.end());
    EXPECT_NE(strPipl.find("\x0BQuadrill..."), std::string::npos);
    EXPECT_NE(strPipl.find("\x07Velmora"), std::string::npos);
    EXPECT_NE(strPipl.find(std::string("Velmora Quadrill\0", 17)), std::string::npos);
    EXPECT_TRUE(ContainsCode(pipl, pfFourCC("VC03")));

    // The lists are exchanged as integers; the outside lists are declared
    // as doubles, the mode list as an integer.
    ExpectDictionary(pfBuildScriptDictionary(kQuadrillResources), "Quadrill", "03", published::kQuadrillRows);
}

}  // namespace
