// Quadrill's parameters through an action, as a host records and replays it:
// a run hands back a descriptor of every scripted value, and a silent replay
// of that descriptor, in a fresh load or after other values, renders the
// same image and hands back the same descriptor.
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
TestImage Scene()
{
    TestImage image(48, 36, 3, true, 8);
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            image.Set(x, y, 0, uint16_t(x * 5 % 256));
            image.Set(x, y, 1, uint16_t(y * 7 % 256));
            image.Set(x, y, 2, uint16_t(((x / 4 + y / 4) % 2) * 200 + 30));
            image.Set(x, y, 3, uint16_t(255 - (x + y) % 64));
        }
    return image;
}

class QuadrillScripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetFileAttributesA(QuadrillPath()), INVALID_FILE_ATTRIBUTES) << QuadrillPath();
        RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey);
        ASSERT_TRUE(m_Host.Load(QuadrillPath())) << m_Host.Error();
        m_Host.SetImage(Scene());
        TestImage mask(48, 36, 1, false, 8);
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 48; ++x)
                mask.Set(x, y, 0, uint16_t(x * 5));
        std::string strError;
        ASSERT_TRUE(m_Host.SetMask(mask, strError)) << strError;
        m_Host.Options().fDescriptor = true;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey); }

    TestImage Run(int16_t nPlayInfo, const std::vector<DescriptorItem>& lstDescriptor, const char* szWhat)
    {
        m_Host.Options().nPlayInfo = nPlayInfo;
        m_Host.Options().lstDescriptor = lstDescriptor;
        EXPECT_EQ(m_Host.RunFilter(), noErr) << szWhat;
        EXPECT_TRUE(m_Host.HasRecorded()) << szWhat;
        ExpectNothingLeftBehind(m_Host, szWhat);
        return m_Host.Result();
    }

    TestHost m_Host;
};

TEST_F(QuadrillScripting, ARecordedRunReplaysSilentlyWithTheSameValuesAndImage)
{
    const TestImage recordedImage = Run(plugInDialogDontDisplay, Choices(), "recording");
    ASSERT_TRUE(SameItems(m_Host.Recorded(), Choices()));
    const std::vector<DescriptorItem> lstRecorded = m_Host.Recorded();

    m_Host.Unload();
    ASSERT_TRUE(m_Host.Load(QuadrillPath())) << m_Host.Error();
    const TestImage defaultImage = Run(plugInDialogSilent, Defaults(), "defaults");
    EXPECT_TRUE(SameItems(m_Host.Recorded(), Defaults()));
    EXPECT_FALSE(defaultImage == recordedImage);

    const TestImage replayed = Run(plugInDialogSilent, lstRecorded, "replay after other values");
    EXPECT_TRUE(replayed == recordedImage);
    EXPECT_TRUE(SameItems(m_Host.Recorded(), Choices()));

    m_Host.Unload();
    ASSERT_TRUE(m_Host.Load(QuadrillPath())) << m_Host.Error();
    EXPECT_TRUE(Run(plugInDialogSilent, lstRecorded, "replay in a fresh load") == recordedImage);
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
