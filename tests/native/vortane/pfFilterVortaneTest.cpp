// Vortane's own behaviour of the plug-in object: randomizing at amount 0,
// the mode without a record, and its presets' lines. What every plug-in
// shares is tested over all five in tests/native/plugins.
#include "pfFilterVortane.h"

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

const char* const kRegistrationOrder[] = {
    "Origin",    "Intensity",      "Strength",        "ZoomStart",     "HoldoutRadius",   "Mode",
    "InvertGradient", "GammaCorrection", "Contrast",  "GammaCorrectionCorrective", "Hue", "Saturation",
    "Lightness", "SelectionLow",   "SelectionHigh",   "SelectionSoften", "SelectionClimax", "UseSizeSelection",
    "BlendMode", "SelectionShow",  "Randomize",       "Randomize Button"};

// Amount 0: positions and Floats inside their range stay; the one at its
// maximum comes back just under it; what is never randomized stays.
TEST(pfFilterVortaneTest, RandomizeAtAmountZeroMovesOnlyTheValueOnItsMaximum)
{
    auto plugin = MakePlugin();
    plugin->m_paramBlendMode.SetValue(7);
    plugin->m_paramSelectionShow.SetValue(2);
    plugin->m_paramUseSizeSelection.SetValue(true);
    plugin->m_paramRandomize.SetValue(0.0);
    plugin->m_paramRandomizeButton.SetValue(false);
    EXPECT_EQ(plugin->m_paramBlendMode.GetValue(), 7);
    EXPECT_EQ(plugin->m_paramSelectionShow.GetValue(), 2);
    EXPECT_TRUE(plugin->m_paramUseSizeSelection.GetValue());
    EXPECT_EQ(plugin->m_paramRandomize.GetValue(), 0.0);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), 1);
    EXPECT_EQ(plugin->m_paramOrigin.GetX(), 0.5);
    EXPECT_EQ(plugin->m_paramStrength.GetValue(), 0.25);
    EXPECT_NEAR(plugin->m_paramSelectionHigh.GetValue(), 255.0 - 0.0001, 1e-9);
}

// Without a record the dialog knows nothing of the image: the mode stays.
TEST(pfFilterVortaneTest, NoRecordLeavesTheModeAlone)
{
    auto plugin = MakePlugin();
    plugin->m_paramMode.SetValue(2);
    plugin->InitInterface(nullptr);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), 2);
    EXPECT_TRUE(plugin->m_paramInvertGradient.GetBinding()->IsEnabled());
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
