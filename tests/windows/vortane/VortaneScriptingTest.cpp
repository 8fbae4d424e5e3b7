// Vortane's parameters through an action, as a host records and replays it:
// a run hands back a descriptor of the 21 scripted values, a silent replay
// of that descriptor, in a fresh load or after other values, renders the
// same image and hands back the same descriptor, and replayed values beyond
// an enforced bound or outside a list are treated as the panel treats them.
#include "PluginRuns.h"
#include "VortaneHostSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace vortanehost;

namespace {

// The golden scene of 8-bit RGB with transparency: every colour step and
// the blend show in the result.
TestImage Scene()
{
    return SceneImage(vortanegolden::SceneOf(vortanegolden::kVortaneGoldenCases[8]));
}

// What a user chose: a value of every type away from its default.
const std::vector<DescriptorItem>& Choices()
{
    static const std::vector<DescriptorItem> lstChoices = {
        DescriptorItem::Float(pfFourCC("ORIX"), 0.3),      DescriptorItem::Float(pfFourCC("ORIY"), 0.65),
        DescriptorItem::Float(pfFourCC("STRE"), 0.4),      DescriptorItem::Integer(pfFourCC("MODE"), 2),
        DescriptorItem::Bool(pfFourCC("INGR"), true),      DescriptorItem::Bool(pfFourCC("GAMA"), false),
        DescriptorItem::Float(pfFourCC("CONT"), 0.3),      DescriptorItem::Float(pfFourCC("HSLH"), -0.25),
        DescriptorItem::Float(pfFourCC("SELL"), 30),       DescriptorItem::Float(pfFourCC("SELS"), 1.5),
        DescriptorItem::Integer(pfFourCC("BLND"), 3),
    };
    return lstChoices;
}

class VortaneScripting : public ScriptedRuns {
protected:
    VortaneScripting() : ScriptedRuns(VortanePath(), Scene()) {}
};

TEST_F(VortaneScripting, ADefaultRunRecordsEveryScriptedParameterAtItsDefault)
{
    // An empty action: nothing to replay, no dialog.
    Run(plugInDialogSilent, {}, "default run");
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_TRUE(SameItems(m_Host.Recorded(), VortaneDefaults()));
    EXPECT_EQ(m_Host.Recorded().size(), 21u);  // never the randomize amount or button
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
}

TEST_F(VortaneScripting, ARecordedRunReplaysSilentlyWithTheSameValuesAndImage)
{
    const std::vector<DescriptorItem> lstExpected = WithItems(VortaneDefaults(), Choices());
    const TestImage recordedImage = Run(plugInDialogDontDisplay, Choices(), "recording");
    ASSERT_TRUE(SameItems(m_Host.Recorded(), lstExpected));
    const std::vector<DescriptorItem> lstRecorded = m_Host.Recorded();

    ExpectDefaultsRenderOtherwise(VortaneDefaults(), recordedImage);
    ExpectReplayAsRecorded(lstRecorded, recordedImage, lstExpected, VortaneDefaults());
}

TEST_F(VortaneScripting, ReplayedValuesMeetTheBoundsAndListsThePanelEnforces)
{
    // Intensity's maximum is not enforced, the hue's and the selection's
    // are: the render is that of the bounds. A blend mode outside the list
    // leaves the one before.
    Run(plugInDialogSilent, {DescriptorItem::Integer(pfFourCC("BLND"), 5)}, "blend 5");
    const std::vector<DescriptorItem> lstOdd = {
        DescriptorItem::Float(pfFourCC("INTE"), 7),     DescriptorItem::Float(pfFourCC("ZOST"), -0.8),
        DescriptorItem::Float(pfFourCC("HSLH"), 1.5),   DescriptorItem::Float(pfFourCC("SELH"), 300),
        DescriptorItem::Integer(pfFourCC("BLND"), 24),  DescriptorItem::Integer(pfFourCC("MODE"), 2),
    };
    const TestImage oddImage = Run(plugInDialogSilent, lstOdd, "odd values");
    for (const char* szKey : {"BLND", "MODE", "INTE"}) {
        const DescriptorKeyID nKey = FourCC(szKey[0], szKey[1], szKey[2], szKey[3]);
        for (const DescriptorItem& item : m_Host.Recorded()) {
            if (item.nKey != nKey)
                continue;
            if (nKey == pfFourCC("BLND"))
                EXPECT_EQ(item, DescriptorItem::Integer(nKey, 5));
            else if (nKey == pfFourCC("MODE"))
                EXPECT_EQ(item, DescriptorItem::Integer(nKey, 2));
            else
                EXPECT_EQ(item, DescriptorItem::Float(nKey, 7));
        }
    }
    const std::vector<DescriptorItem> lstBounded = {
        DescriptorItem::Float(pfFourCC("INTE"), 7),     DescriptorItem::Float(pfFourCC("ZOST"), -0.8),
        DescriptorItem::Float(pfFourCC("HSLH"), 1),     DescriptorItem::Float(pfFourCC("SELH"), 255),
        DescriptorItem::Integer(pfFourCC("BLND"), 5),   DescriptorItem::Integer(pfFourCC("MODE"), 2),
    };
    EXPECT_TRUE(Run(plugInDialogSilent, lstBounded, "bounded values") == oddImage);
    const std::vector<DescriptorItem> lstFive = WithItems(lstBounded, {DescriptorItem::Float(pfFourCC("INTE"), 5)});
    EXPECT_FALSE(Run(plugInDialogSilent, lstFive, "intensity 5") == oddImage);
}

}  // namespace
