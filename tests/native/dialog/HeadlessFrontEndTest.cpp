// The front end of native builds: no windows, and what a person would do is
// what the headless platform's hooks say.
#include "pfFilter.h"
#include "pfPlatformStd.h"
#include "pfPreview.h"

#include <gtest/gtest.h>

namespace {

class HeadlessFrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHeadlessPlatform();
        g_bPreviewChanged = 0;
    }
    void TearDown() override { ResetHeadlessPlatform(); }
};

TEST_F(HeadlessFrontEnd, ParametersChangedMarksThePreviewForRendering)
{
    std::unique_ptr<pfPreview> pPreview = pfCreatePreview();
    ASSERT_NE(pPreview, nullptr);
    pPreview->ParametersChanged();
    EXPECT_EQ(g_bPreviewChanged, 1);
    EXPECT_EQ(HeadlessPlatform().parametersChanged, 1);
}

TEST_F(HeadlessFrontEnd, TheDialogsOutcomeIsTheHostStatus)
{
    std::unique_ptr<pfPreview> pPreview = pfCreatePreview();
    FilterRecord record{};
    EXPECT_EQ(pPreview->Show(nullptr, &record, nullptr), noErr) << "by default the dialog is confirmed";
    HeadlessPlatform().showDialog = [](pfFilter*, FilterRecord*) { return false; };
    EXPECT_EQ(pPreview->Show(nullptr, &record, nullptr), userCanceledErr);
    HeadlessPlatform().dialogStatus = [](pfFilter*, FilterRecord*) { return int16_t(errPlugInAlreadyReported); };
    EXPECT_EQ(pPreview->Show(nullptr, &record, nullptr), errPlugInAlreadyReported);
}

TEST_F(HeadlessFrontEnd, TheColourChooserIsTheHooksAndCancelsWithoutOne)
{
    std::unique_ptr<pfPreview> pPreview = pfCreatePreview();
    double r = 0.25, g = 0.5, b = 0.75;
    EXPECT_FALSE(pPreview->AlternativeColorSelection(nullptr, &r, &g, &b));
    EXPECT_EQ(r, 0.25);
    HeadlessPlatform().chooseColor = [](double* pr, double* pg, double* pb) {
        *pr = 1.0;
        *pg = 0.0;
        *pb = 0.5;
        return true;
    };
    EXPECT_TRUE(pPreview->AlternativeColorSelection(nullptr, &r, &g, &b));
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, 0.5);
}

}  // namespace
