/*
 * Tests pfFilter::RequestColor. It asks the host's picker through colorServices when that is set,
 * and the headless platform's chooseColor otherwise. Picker records the ColorServicesInfo it
 * receives, writes g_pick into the components and returns g_pickerStatus. The fixture resets the
 * headless platform and the picker status before each test, and resets the platform again
 * afterwards.
 */
#include "FakeHostRecord.h"
#include "TestFilter.h"
#include "pfPlatformStd.h"

#include <gtest/gtest.h>

namespace {

// Picker's inputs from its most recent call.
ColorServicesInfo g_lastInfo;
int16_t g_pick[3];
OSErr g_pickerStatus = noErr;

OSErr Picker(ColorServicesInfo* info)
{
    g_lastInfo = *info;
    for (int i = 0; i < 3; ++i)
        info->colorComponents[i] = g_pick[i];
    return g_pickerStatus;
}

class RequestColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHeadlessPlatform();
        g_pickerStatus = noErr;
    }
    void TearDown() override { ResetHeadlessPlatform(); }
    FakeHostRecord host;
    TestFilter filter;
};

TEST_F(RequestColorTest, OffersTheCurrentColourToTheHostsPicker)
{
    host.record.colorServices = Picker;
    g_pick[0] = 255;
    g_pick[1] = 0;
    g_pick[2] = 51;
    // The components offered are truncated 0..255 values: 0.5 × 255 = 127.5 becomes 127, and 1.0
    // becomes 255. The pick 255, 0, 51 comes back as 1.0, 0.0 and 51/255.
    double r = 0.5, g = 1.0, b = 0.0;
    EXPECT_TRUE(filter.RequestColor(&host.record, &r, &g, &b));
    EXPECT_EQ(g_lastInfo.infoSize, 36);
    EXPECT_EQ(g_lastInfo.selector, 0);
    EXPECT_EQ(g_lastInfo.sourceSpace, 0);
    EXPECT_EQ(g_lastInfo.resultSpace, 0);
    EXPECT_EQ(g_lastInfo.colorComponents[0], 127);
    EXPECT_EQ(g_lastInfo.colorComponents[1], 255);
    EXPECT_EQ(g_lastInfo.colorComponents[3], 0);
    EXPECT_EQ(g_lastInfo.selectorParameter.pickerPrompt, nullptr);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    EXPECT_DOUBLE_EQ(b, 51 * 0.00392156862745098);
}

TEST_F(RequestColorTest, CancelKeepsTheOldColour)
{
    host.record.colorServices = Picker;
    // A cancel from the host picker, or a false answer from the platform picker, must leave all
    // three channels untouched.
    g_pickerStatus = userCanceledErr;
    double r = 0.25, g = 0.5, b = 0.75;
    EXPECT_FALSE(filter.RequestColor(&host.record, &r, &g, &b));
    EXPECT_EQ(r, 0.25);
    EXPECT_EQ(g, 0.5);
    EXPECT_EQ(b, 0.75);

    host.record.colorServices = nullptr;
    HeadlessPlatform().chooseColor = [](double*, double*, double*) { return false; };
    EXPECT_FALSE(filter.RequestColor(&host.record, &r, &g, &b));
    EXPECT_EQ(r, 0.25);
}

TEST_F(RequestColorTest, EightBitGreyTurnsThePickIntoItsGreyThroughEitherPicker)
{
    struct Case {
        int16_t mode;
        bool hostPicker;
        double expectedRed;
    } cases[] = {
        {plugInModeGrayScale, true, 0.292687786},
        {plugInModeGrayScale, false, 0.292687786},
        {plugInModeGray16, true, 1.0},
        {plugInModeRGBColor, false, 1.0},
    };
    for (const Case& c : cases) {
        host.record.imageMode = c.mode;
        host.record.colorServices = c.hostPicker ? Picker : nullptr;
        g_pick[0] = 255;
        g_pick[1] = 0;
        g_pick[2] = 0;
        HeadlessPlatform().chooseColor = [](double* r, double* g, double* b) {
            *r = 1.0;
            *g = 0.0;
            *b = 0.0;
            return true;
        };
        double r = 0, g = 0, b = 0;
        ASSERT_TRUE(filter.RequestColor(&host.record, &r, &g, &b));
        EXPECT_NEAR(r, c.expectedRed, 1e-12) << c.mode << c.hostPicker;
        // Only the grey case is expected to equalise the channels; red keeps g and b at 0.
        if (c.expectedRed != 1.0) {
            EXPECT_EQ(g, r);
            EXPECT_EQ(b, r);
        }
        if (c.hostPicker) {
            EXPECT_EQ(g_lastInfo.sourceSpace, c.mode == plugInModeRGBColor ? 0 : 4);
        }
    }
}

}  // namespace
