// Vortane's plug-in object: its parameters as the table gives them, the
// panel's bindings, reset, randomize, the mode switch and the controls that
// the image and the host's selection enable.
#include "VortanePanel.h"
#include "pfFilterVortane.h"
#include "pfParameterUI.h"
#include "pfParameterUIWin32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<pfFilterVortane> MakePlugin()
{
    return std::make_unique<pfFilterVortane>("Auravel \xBBVortane\xAB", 1, 1, 0, "Rays.\nNotice.\n");
}

// The twenty effect values as text, for comparing whole states.
std::string EffectValues(pfFilterVortane& plugin)
{
    std::string str;
    pfParameters& parameters = plugin.GetParameters();
    for (int32_t i = 0; i < parameters.GetCount(); ++i) {
        pfParameter* p = parameters.GetAt(i);
        if (!p->IsPersistent())
            continue;
        char achLine[160];
        if (auto* f = dynamic_cast<pfParameterFloat*>(p))
            std::snprintf(achLine, sizeof achLine, "%s=%.17g;", p->GetName().c_str(), f->GetValue());
        else if (auto* b = dynamic_cast<pfParameterBool*>(p))
            std::snprintf(achLine, sizeof achLine, "%s=%d;", p->GetName().c_str(), b->GetValue() ? 1 : 0);
        else if (auto* l = dynamic_cast<pfParameterList*>(p))
            std::snprintf(achLine, sizeof achLine, "%s=%d;", p->GetName().c_str(), l->GetValue());
        else if (auto* o = dynamic_cast<pfParameterPosition*>(p))
            std::snprintf(achLine, sizeof achLine, "%s=%.17g,%.17g;", p->GetName().c_str(), o->GetX(), o->GetY());
        str += achLine;
    }
    return str;
}

const char* const kRegistrationOrder[] = {
    "Origin",    "Intensity",      "Strength",        "ZoomStart",     "HoldoutRadius",   "Mode",
    "InvertGradient", "GammaCorrection", "Contrast",  "GammaCorrectionCorrective", "Hue", "Saturation",
    "Lightness", "SelectionLow",   "SelectionHigh",   "SelectionSoften", "SelectionClimax", "UseSizeSelection",
    "BlendMode", "SelectionShow",  "Randomize",       "Randomize Button"};

TEST(pfFilterVortaneTest, ConstructionGivesTheTablesValuesInRegistrationOrder)
{
    auto plugin = MakePlugin();
    EXPECT_STREQ(plugin->GetTitle(), "Vortane");
    pfParameters& parameters = plugin->GetParameters();
    ASSERT_EQ(parameters.GetCount(), 22);
    for (int32_t i = 0; i < 22; ++i)
        EXPECT_EQ(parameters.GetAt(i)->GetName(), kRegistrationOrder[i]) << i;
    EXPECT_EQ(EffectValues(*plugin),
              "Origin=0.5,0.5;Intensity=1;Strength=0.25;ZoomStart=0.5;HoldoutRadius=0;Mode=1;InvertGradient=0;"
              "GammaCorrection=1;Contrast=0;GammaCorrectionCorrective=1;Hue=0;Saturation=0;Lightness=0;"
              "SelectionLow=0;SelectionHigh=255;SelectionSoften=0;SelectionClimax=1;UseSizeSelection=0;"
              "BlendMode=1;SelectionShow=1;");
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.05);
    EXPECT_FALSE(plugin->m_paramRandomizeButton.GetValue());
    EXPECT_FALSE(plugin->m_paramRandomize.IsPersistent() || plugin->m_paramRandomize.AffectsImage());
    EXPECT_FALSE(plugin->m_paramRandomizeButton.IsPersistent() || plugin->m_paramRandomizeButton.AffectsImage());
    // Twenty-one keys on twenty parameters, in registration order.
    const std::vector<DescriptorKeyID> lstKeys = parameters.GetScriptKeys();
    const char* const keys[] = {"ORIX", "ORIY", "INTE", "STRE", "ZOST", "HORA", "MODE", "INGR", "GAMA", "CONT", "GAMC",
                                "HSLH", "HSLS", "HSLL", "SELL", "SELH", "SELS", "SELC", "USES", "BLND", "SHOW"};
    ASSERT_EQ(lstKeys.size(), 21u);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_EQ(lstKeys[i], FourCC(keys[i][0], keys[i][1], keys[i][2], keys[i][3])) << keys[i];
    // Lists and their entries.
    EXPECT_EQ(plugin->m_paramMode.GetEntryCount(), 2);
    EXPECT_EQ(plugin->m_paramMode.GetEntry(1), "abberative");
    ASSERT_EQ(plugin->m_paramBlendMode.GetEntryCount(), 23);
    EXPECT_EQ(plugin->m_paramBlendMode.GetEntry(14), "hue");
    EXPECT_EQ(plugin->m_paramBlendMode.GetEntry(22), "(none) replace");
    EXPECT_EQ(plugin->m_paramSelectionShow.GetEntry(3), "size selection");
    // The mode is "normal", so the gradient switch is off.
    EXPECT_FALSE(plugin->m_uiInvertGradient.IsEnabled());
    for (pfParameterUI* pBinding : plugin->GetUI()) {
        if (pBinding != &plugin->m_uiInvertGradient) {
            EXPECT_TRUE(pBinding->IsEnabled()) << pBinding->GetParameter()->GetName();
        }
    }
}

TEST(pfFilterVortaneTest, ValidationAppliesOnlyTheEnforcedBounds)
{
    auto plugin = MakePlugin();
    struct Case {
        pfParameterFloat* p;
        double fSet, fValidated;
    };
    const Case cases[] = {
        {&plugin->m_paramIntensity, 7.0, 7.0},   {&plugin->m_paramIntensity, -1.0, 0.0},
        {&plugin->m_paramZoomStart, -0.8, -0.8}, {&plugin->m_paramHue, 1.5, 1.0},
        {&plugin->m_paramSelectionHigh, 300.0, 255.0}, {&plugin->m_paramContrast, 9.0, 9.0},
        {&plugin->m_paramSaturation, -3.0, -1.0}, {&plugin->m_paramSelectionSoften, 4.0, 3.0},
        {&plugin->m_paramSelectionClimax, -2.0, -1.0}, {&plugin->m_paramGammaCorrectionCorrective, -1.0, 0.0},
    };
    for (const Case& c : cases) {
        c.p->SetValue(c.fSet);
        plugin->GetParameters().ValidateAll();
        EXPECT_EQ(c.p->GetValue(), c.fValidated) << c.p->GetName() << " set to " << c.fSet;
    }
    // A list value outside its entries is ignored.
    for (int32_t nValue : {0, 24}) {
        EXPECT_FALSE(plugin->m_paramBlendMode.SetValue(nValue));
        EXPECT_EQ(plugin->m_paramBlendMode.GetValue(), 1);
    }
}

TEST(pfFilterVortaneTest, TheModeSwitchesTheGradientControl)
{
    auto plugin = MakePlugin();
    for (int32_t nMode : {2, 1, 2}) {
        plugin->m_paramMode.SetValue(nMode);
        EXPECT_EQ(plugin->m_uiInvertGradient.IsEnabled(), nMode == 2) << nMode;
    }
}

TEST(pfFilterVortaneTest, ResetIsOneUndoStepAndKeepsTheRandomizingAmount)
{
    auto plugin = MakePlugin();
    plugin->GetUndoBuffer().SetEnabled(true);
    const std::string strDefaults = EffectValues(*plugin);
    plugin->m_paramOrigin.SetValue(0.1, 0.9);
    plugin->m_paramMode.SetValue(2);
    plugin->m_paramGammaCorrectionCorrective.SetValue(2.0);
    plugin->m_paramBlendMode.SetValue(15);
    plugin->m_paramUseSizeSelection.SetValue(true);
    plugin->m_paramRandomize.SetValue(0.3);
    const std::string strChanged = EffectValues(*plugin);
    plugin->SetDefaults(true);
    EXPECT_EQ(EffectValues(*plugin), strDefaults);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.3);
    EXPECT_FALSE(plugin->m_uiInvertGradient.IsEnabled());
    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_EQ(EffectValues(*plugin), strChanged);
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.3);
    EXPECT_FALSE(plugin->GetUndoBuffer().CanUndo());
}

TEST(pfFilterVortaneTest, RandomizeLeavesTheDisplayBlendSizeSwitchAndAmountAlone)
{
    auto plugin = MakePlugin();
    plugin->GetUndoBuffer().SetEnabled(true);
    plugin->m_paramBlendMode.SetValue(7);
    plugin->m_paramSelectionShow.SetValue(2);
    plugin->m_paramUseSizeSelection.SetValue(true);
    plugin->m_paramRandomize.SetValue(0.0);
    const std::string strBefore = EffectValues(*plugin);
    // Amount 0: positions and Floats inside their range stay; the one at its
    // maximum comes back just under it.
    plugin->m_paramRandomizeButton.SetValue(false);
    EXPECT_EQ(plugin->m_paramBlendMode.GetValue(), 7);
    EXPECT_EQ(plugin->m_paramSelectionShow.GetValue(), 2);
    EXPECT_TRUE(plugin->m_paramUseSizeSelection.GetValue());
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.0);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), 1);
    EXPECT_EQ(plugin->m_paramOrigin.GetX(), 0.5);
    EXPECT_EQ(plugin->m_paramStrength.GetValue(), 0.25);
    EXPECT_NEAR(plugin->m_paramSelectionHigh.GetValue(), 255.0 - 0.0001, 1e-9);
    const pfParameter* const apKept[] = {&plugin->m_paramBlendMode, &plugin->m_paramSelectionShow,
                                         &plugin->m_paramUseSizeSelection, &plugin->m_paramRandomize,
                                         &plugin->m_paramRandomizeButton};
    for (const pfParameter* p : apKept)
        EXPECT_FALSE(p->IsRandomizable()) << p->GetName();
    EXPECT_TRUE(plugin->m_paramHue.IsRandomizable());
    // Two presses are two undo steps.
    plugin->m_paramRandomize.SetValue(0.8);
    plugin->m_paramRandomizeButton.SetValue(false);
    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_TRUE(plugin->GetUndoBuffer().Undo());
    EXPECT_EQ(EffectValues(*plugin), strBefore);
    // Without the plug-in as context the callback does nothing.
    pfFilterVortane::OnRandomizeButton(&plugin->m_paramRandomizeButton, nullptr);
    EXPECT_EQ(EffectValues(*plugin), strBefore);
}

TEST(pfFilterVortaneTest, TheImageAndTheSelectionEnableTheirControls)
{
    struct Case {
        int16_t nMode;
        int16_t nLayerPlanes, nNonLayerPlanes;
        bool bMask;
        bool bColour;
    };
    const Case cases[] = {
        {plugInModeRGBColor, 3, 0, true, true},    {plugInModeRGB48, 0, 3, false, true},
        {plugInModeMultichannel, 0, 4, true, true}, {plugInModeMultichannel, 0, 2, true, false},
        {plugInModeGrayScale, 1, 0, false, false},  {plugInModeGray16, 1, 0, true, false},
        {plugInModeRGBColor, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        auto plugin = MakePlugin();
        plugin->m_paramMode.SetValue(2);
        plugin->m_paramUseSizeSelection.SetValue(true);
        plugin->m_paramHue.SetValue(0.4);
        FilterRecord record{};
        record.imageMode = c.nMode;
        record.inLayerPlanes = c.nLayerPlanes;
        record.inNonLayerPlanes = c.nNonLayerPlanes;
        uint8_t mask = 255;
        record.maskData = c.bMask ? &mask : nullptr;
        plugin->InitInterface(&record);
        const std::string strCase = "mode " + std::to_string(c.nMode) + ", planes " + std::to_string(c.nLayerPlanes) +
                                    "/" + std::to_string(c.nNonLayerPlanes);
        const pfParameterUI* const apColour[] = {&plugin->m_uiHue, &plugin->m_uiSaturation, &plugin->m_uiLightness,
                                                  &plugin->m_uiMode, &plugin->m_uiInvertGradient};
        for (const pfParameterUI* pBinding : apColour)
            EXPECT_EQ(pBinding->IsEnabled(), c.bColour) << strCase << ": " << pBinding->GetParameter()->GetName();
        EXPECT_EQ(plugin->m_paramMode.GetValue(), c.bColour ? 2 : 1) << strCase;
        EXPECT_EQ(plugin->m_uiUseSizeSelection.IsEnabled(), c.bMask) << strCase;
        // Disabled controls keep their values in force.
        EXPECT_TRUE(plugin->m_paramUseSizeSelection.GetValue()) << strCase;
        EXPECT_EQ(plugin->m_paramHue.GetValue(), 0.4) << strCase;
        EXPECT_TRUE(plugin->m_uiIntensity.IsEnabled()) << strCase;
    }
    auto plugin = MakePlugin();
    plugin->m_paramMode.SetValue(2);
    plugin->InitInterface(nullptr);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), 2);
    // One loaded library: a grey image, then a colour one offers the mode again.
    FilterRecord grey{};
    grey.imageMode = plugInModeGrayScale;
    grey.inLayerPlanes = 1;
    plugin->InitInterface(&grey);
    EXPECT_FALSE(plugin->m_uiMode.IsEnabled());
    FilterRecord rgb{};
    rgb.imageMode = plugInModeRGBColor;
    rgb.inLayerPlanes = 3;
    plugin->InitInterface(&rgb);
    EXPECT_TRUE(plugin->m_uiMode.IsEnabled());
    EXPECT_TRUE(plugin->m_uiHue.IsEnabled());
}

TEST(pfFilterVortaneTest, PanelBindingsFollowTheRegistrationOrderWithTheirControls)
{
    auto plugin = MakePlugin();
    struct Binding {
        const char* strName;
        int32_t nControl, nSecond;
    };
    const Binding bindings[] = {
        {"Origin", 1031, 1032},          {"Intensity", 1013, 1011},      {"Strength", 1028, 1025},
        {"ZoomStart", 1034, 1033},       {"HoldoutRadius", 1036, 1035},  {"Mode", 1037, -1},
        {"InvertGradient", 1077, -1},    {"GammaCorrection", 1078, -1},  {"Contrast", 1039, 1038},
        {"GammaCorrectionCorrective", 1066, 1064}, {"Hue", 1014, 1012}, {"Saturation", 1017, 1016},
        {"Lightness", 1019, 1018},       {"SelectionLow", 1067, 1065},   {"SelectionHigh", 1021, 1020},
        {"SelectionSoften", 1023, 1022}, {"SelectionClimax", 1026, 1024}, {"UseSizeSelection", 1080, -1},
        {"BlendMode", 1009, -1},         {"SelectionShow", 1029, -1},    {"Randomize", 1069, 1068},
        {"Randomize Button", 1040, -1},
    };
    ASSERT_EQ(plugin->GetUI().size(), 22u);
    auto it = plugin->GetUI().begin();
    for (const Binding& b : bindings) {
        auto* pBinding = dynamic_cast<pfParameterUIWin32*>(*it++);
        ASSERT_NE(pBinding, nullptr) << b.strName;
        EXPECT_EQ(pBinding->GetParameter()->GetName(), b.strName);
        EXPECT_EQ(pBinding->GetParameter()->GetBinding(), pBinding) << b.strName;
        EXPECT_EQ(pBinding->GetControlId(), b.nControl) << b.strName;
        EXPECT_EQ(pBinding->GetLabelId(), -1) << b.strName;
        int32_t nSecond = -1;
        if (auto* p = dynamic_cast<pfParameterUIFloatWin32*>(pBinding))
            nSecond = p->GetSecondControlId();
        else if (auto* p = dynamic_cast<pfParameterUIPositionWin32*>(pBinding))
            nSecond = p->GetSecondControlId();
        EXPECT_EQ(nSecond, b.nSecond) << b.strName;
        for (int32_t nId : {b.nControl, b.nSecond}) {
            if (nId != -1) {
                EXPECT_EQ(FindBindingForControl(nId, plugin->GetUI()), pBinding) << nId;
            }
        }
    }
    EXPECT_EQ(plugin->GetInterfaceIds().nFixedPreview, IDC_VORTANE_FIXED_PREVIEW);
    EXPECT_EQ(plugin->GetInterfaceIds().nHideHandle, IDC_VORTANE_HIDE_HANDLE);
    EXPECT_EQ(plugin->GetInterfaceIds().nReset, IDC_VORTANE_RESET);
}

TEST(pfFilterVortaneTest, APresetHoldsTheTwentyEffectValuesInRegistrationOrder)
{
    auto plugin = MakePlugin();
    const std::string strPath = ::testing::TempDir() + "vortane-presets.cfg";
    std::remove(strPath.c_str());
    ASSERT_TRUE(plugin->GetParameters().SaveSettings("rays", strPath, plugin->GetTitle()));
    std::ifstream file(strPath);
    std::vector<std::string> lstLines;
    for (std::string strLine; std::getline(file, strLine);)
        lstLines.push_back(strLine);
    std::remove(strPath.c_str());
    std::string strAll;
    for (const std::string& strLine : lstLines)
        strAll += strLine + "\n";
    EXPECT_EQ(strAll.find("Randomize"), std::string::npos) << strAll;
    size_t nPrevious = 0;
    for (int32_t i = 0; i < 20; ++i) {
        const size_t nAt = strAll.find(std::string(kRegistrationOrder[i]) + " ");
        const size_t nAtTab = strAll.find(std::string(kRegistrationOrder[i]) + "\t");
        const size_t nFound = std::min(nAt, nAtTab);
        ASSERT_NE(nFound, std::string::npos) << kRegistrationOrder[i] << " in\n" << strAll;
        EXPECT_GE(nFound, nPrevious) << kRegistrationOrder[i];
        nPrevious = nFound;
    }
}

}  // namespace
