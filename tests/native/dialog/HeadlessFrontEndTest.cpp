// The front end of native builds: no windows, and what a person would do is
// what the headless platform's hooks say.
#include "pfPlatformStd.h"
#include "pfPreview.h"

#include <gtest/gtest.h>

namespace {

// The headless platform is reset before and after each test, so a hook replaced in one test does
// not reach the next. Each test creates its previews on the fixture's loop.
class HeadlessFrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHeadlessPlatform();
    }
    void TearDown() override { ResetHeadlessPlatform(); }

    pfPreviewLoop loop;
};

TEST_F(HeadlessFrontEnd, ParametersChangedMarksThePreviewForRendering)
{
    std::unique_ptr<pfPreview> pPreview = pfCreatePreview(loop);
    ASSERT_NE(pPreview, nullptr);
    // One call both marks the loop as changed and raises the platform's parametersChanged count to
    // one.
    pPreview->ParametersChanged();
    EXPECT_TRUE(loop.Changed());
    EXPECT_EQ(HeadlessPlatform().parametersChanged, 1);
}

TEST_F(HeadlessFrontEnd, TheDialogsOutcomeIsTheHostStatus)
{
    std::unique_ptr<pfPreview> pPreview = pfCreatePreview(loop);
    FilterRecord record{};
    // The preview is opened with a zeroed record before Show is called.
    ASSERT_EQ(pPreview->Open(nullptr, &record, nullptr), noErr);
    EXPECT_EQ(pPreview->Show(), noErr) << "by default the dialog is confirmed";
    // When the showDialog hook returns false, Show reports userCanceledErr.
    HeadlessPlatform().showDialog = [](pfDialogPlugIn*, FilterRecord*) { return false; };
    EXPECT_EQ(pPreview->Show(), userCanceledErr);
    // A dialogStatus hook supplies Show's result outright, even though the dialog is still
    // refused.
    HeadlessPlatform().dialogStatus = [](pfDialogPlugIn*, FilterRecord*) { return int16_t(errPlugInAlreadyReported); };
    EXPECT_EQ(pPreview->Show(), errPlugInAlreadyReported);
}

TEST_F(HeadlessFrontEnd, TheColourChooserIsTheHooksAndCancelsWithoutOne)
{
    std::unique_ptr<pfPreview> pPreview = pfCreatePreview(loop);
    double r = 0.25, g = 0.5, b = 0.75;
    // After the reset there is no chooseColor hook, so the call fails and leaves the components as
    // they were.
    EXPECT_FALSE(pPreview->AlternativeColorSelection(nullptr, &r, &g, &b));
    EXPECT_EQ(r, 0.25);
    // The hook writes new components through the pointers, and the preview passes them back to the
    // caller.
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
