// Quadrill's parameters through an action, as a host records and replays it:
// a run hands back a descriptor of every scripted value, and a silent replay
// of that descriptor, in a fresh load or after other values, renders the
// same image and hands back the same descriptor.
#include "PluginRuns.h"
#include "QuadrillHostSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace quadrillhost;

namespace {

// What a user chose: every parameter away from its default.
const std::vector<DescriptorItem>& Choices()
{
    static const std::vector<DescriptorItem> lstChoices = {
        DescriptorItem::Float(pfFourCC("RADI"), 23.5),  DescriptorItem::Float(pfFourCC("ASPE"), -0.35),
        DescriptorItem::Integer(pfFourCC("OUTX"), 3),   DescriptorItem::Integer(pfFourCC("OUTY"), 1),
        DescriptorItem::Integer(pfFourCC("MODE"), 2),   DescriptorItem::Bool(pfFourCC("GAMA"), false),
        DescriptorItem::Bool(pfFourCC("INVX"), true),   DescriptorItem::Bool(pfFourCC("INVY"), true),
        DescriptorItem::Float(pfFourCC("FOCU"), 128.0),
    };
    return lstChoices;
}

const std::vector<DescriptorItem>& Defaults()
{
    static const std::vector<DescriptorItem> lstDefaults = {
        DescriptorItem::Float(pfFourCC("RADI"), 5.0),  DescriptorItem::Float(pfFourCC("ASPE"), 0.0),
        DescriptorItem::Integer(pfFourCC("OUTX"), 2),  DescriptorItem::Integer(pfFourCC("OUTY"), 2),
        DescriptorItem::Integer(pfFourCC("MODE"), 1),  DescriptorItem::Bool(pfFourCC("GAMA"), true),
        DescriptorItem::Bool(pfFourCC("INVX"), false), DescriptorItem::Bool(pfFourCC("INVY"), false),
        DescriptorItem::Float(pfFourCC("FOCU"), 0.0),
    };
    return lstDefaults;
}

// A layer with transparency and a selection, so every value shows.
class QuadrillScripting : public ScriptedRuns {
protected:
    QuadrillScripting() : ScriptedRuns(QuadrillPath(), TransparentLayer(48, 36, 5, 7, 4)) {}
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey);
        ScriptedRuns::SetUp();
        TestImage mask(48, 36, 1, false, 8);
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 48; ++x)
                mask.Set(x, y, 0, uint16_t(x * 5));
        std::string strError;
        ASSERT_TRUE(m_Host.SetMask(mask, strError)) << strError;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey); }
};

TEST_F(QuadrillScripting, ARecordedRunReplaysSilentlyWithTheSameValuesAndImage)
{
    const TestImage recordedImage = Run(plugInDialogDontDisplay, Choices(), "recording");
    ASSERT_TRUE(SameItems(m_Host.Recorded(), Choices()));
    const std::vector<DescriptorItem> lstRecorded = m_Host.Recorded();

    // The defaults as this test types them, not as the table gives them.
    ExpectDefaultsRenderOtherwise(Defaults(), recordedImage);
    EXPECT_TRUE(SameItems(m_Host.Recorded(), Defaults()));
    ExpectReplayAsRecorded(lstRecorded, recordedImage, Choices(), Defaults());
}

TEST_F(QuadrillScripting, AListValueOutsideItsEntriesIsIgnored)
{
    Run(plugInDialogSilent, Choices(), "choices");
    std::vector<DescriptorItem> lstOdd = Choices();
    lstOdd[2] = DescriptorItem::Integer(pfFourCC("OUTX"), 4);
    lstOdd[4] = DescriptorItem::Integer(pfFourCC("MODE"), 0);
    Run(plugInDialogSilent, lstOdd, "odd lists");
    EXPECT_TRUE(SameItems(m_Host.Recorded(), Choices()));
}

}  // namespace
