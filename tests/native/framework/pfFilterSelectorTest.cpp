/*
 * Drives a TestFilter through pfDispatchEntry one selector at a time against a FakeHostRecord,
 * checking the status written back, the fields the filter changes in the host record, and the
 * counters kept by the host and the headless platform. Each test resets the headless platform
 * before and after, so counters such as error messages and about boxes start at zero.
 * Start-selector tests also check that the in, out and mask rectangles end up all zero once the
 * filter is done.
 */
#include "FakeHostRecord.h"
#include "TestFilter.h"
#include "pfPlatformStd.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// True only when all four edges are zero.
bool IsEmpty(const Rect& r)
{
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

class SelectorTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHeadlessPlatform(); }
    void TearDown() override { ResetHeadlessPlatform(); }

    // The status is seeded with 12345, so a dispatch that never writes it shows up as that value
    // rather than passing as 0 or -1.
    int16_t Call(int16_t selector)
    {
        int16_t result = 12345;
        intptr_t data = 0;
        pfDispatchEntry(&filter, selector, &host.record, &data, &result);
        return result;
    }

    FakeHostRecord host;
    TestFilter filter;
};

// Covers the first value past the range, one past the low byte, a negative value and the int16
// maximum; none of them may reach the render.
TEST_F(SelectorTest, SelectorsOutsideTheSixYieldMinusOne)
{
    for (int16_t selector : {int16_t(6), int16_t(256), int16_t(-1), int16_t(32767)})
        EXPECT_EQ(Call(selector), -1) << selector;
    EXPECT_EQ(filter.processCalls, 0);
}

// A zero-initialised record and a null data pointer must still give status 0 and exactly one about
// box.
TEST_F(SelectorTest, AboutShowsTitleVersionAndTextEvenWithAnEmptyRecord)
{
    FilterRecord empty{};
    int16_t result = 1;
    pfDispatchEntry(&filter, filterSelectorAbout, &empty, nullptr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(HeadlessPlatform().aboutBoxes, 1);
    EXPECT_EQ(HeadlessPlatform().lastAboutText, "Test \xBBProbe\xAB v1.1.0\rFirst line.\nSecond line.\n");
}

// A 2000-character description comes back cut to 511 characters.
TEST(AboutText, IsBoundedToItsBuffer)
{
    class Long : public TestFilter {
    public:
        Long() { description = std::string(2000, 'x'); }
    } filter;
    std::string text = filter.FormatAboutText();
    EXPECT_EQ(text.size(), 511u);
}

TEST_F(SelectorTest, ParametersContinueAndFinishSucceedWithoutWork)
{
    for (int16_t selector : {filterSelectorParameters, filterSelectorContinue, filterSelectorFinish})
        EXPECT_EQ(Call(selector), 0);
    EXPECT_EQ(host.advanceCalls, 0);
    EXPECT_EQ(filter.processCalls, 0);
}

// Both fields start at 99, so a selector that left them alone would fail here.
TEST_F(SelectorTest, PrepareAsksForNoBufferSpace)
{
    host.record.bufferSpace = 99;
    host.record.maxSpace = 99;
    EXPECT_EQ(Call(filterSelectorPrepare), 0);
    EXPECT_EQ(host.record.bufferSpace, 0);
    EXPECT_EQ(host.record.maxSpace, 0);
}

// Each case lacks the progress callback, the advance-state callback or both; the platform is reset
// per case so the error count of 1 belongs to that case alone.
TEST_F(SelectorTest, StartWithoutProgressOrAdvanceStateReportsAndEmptiesTheRequest)
{
    struct Case {
        bool dropProgress;
        bool dropAdvance;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        FakeHostRecord local;
        if (c.dropProgress)
            local.record.progressProc = nullptr;
        if (c.dropAdvance)
            local.record.advanceState = nullptr;
        local.record.inRect = Rect{1, 2, 3, 4};
        local.record.outRect = Rect{1, 2, 3, 4};
        local.record.maskRect = Rect{1, 2, 3, 4};
        int16_t result = 0;
        pfDispatchEntry(&filter, filterSelectorStart, &local.record, nullptr, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(HeadlessPlatform().errorMessages, 1);
        EXPECT_EQ(HeadlessPlatform().lastErrorCaption, "Probe");
        EXPECT_EQ(HeadlessPlatform().lastErrorText, pfFilter::kHostNotCompatibleText);
        EXPECT_TRUE(IsEmpty(local.record.inRect) && IsEmpty(local.record.outRect) && IsEmpty(local.record.maskRect));
        EXPECT_EQ(filter.processCalls, 0);
    }
    // Points the static back at the fixture's host, since the local records of the loop no longer
    // exist.
    FakeHostRecord::s_pCurrent = &host;
}

TEST_F(SelectorTest, StartRendersTheWholeImageOnceAndEmptiesTheRequest)
{
    // Level 3 is set beforehand so the check inside the render proves that Start switches to level
    // 0 for the final render.
    filter.SetPreviewLevel(3);
    filter.process = [&](FilterRecord* r) {
        EXPECT_EQ(r->outRect.right, 200);
        EXPECT_EQ(r->outRect.bottom, 100);
        EXPECT_EQ(filter.GetPreviewLevel(), 0);
        return int16_t(noErr);
    };
    EXPECT_EQ(Call(filterSelectorStart), 0);
    EXPECT_EQ(filter.processCalls, 1);
    EXPECT_EQ(host.advanceCalls, 1);
    EXPECT_TRUE(IsEmpty(host.record.outRect));
}

TEST_F(SelectorTest, StartPassesTheRenderOrHostStatusThrough)
{
    filter.process = [](FilterRecord*) { return int16_t(memFullErr); };
    EXPECT_EQ(Call(filterSelectorStart), memFullErr);

    // With the host's advance failing, Start returns -30 and the process count stays at 1, so the
    // render never runs after a failed advance.
    host.advanceStatus = -30;
    EXPECT_EQ(Call(filterSelectorStart), -30);
    EXPECT_EQ(filter.processCalls, 1);
}

TEST_F(SelectorTest, CancelInTheDialogEndsWithoutRendering)
{
    // A dialog answering false is a user cancel; the 10 x 10 request must still be emptied.
    HeadlessPlatform().showDialog = [](pfDialogPlugIn*, FilterRecord*) { return false; };
    host.record.outRect = Rect{0, 0, 10, 10};
    EXPECT_EQ(Call(filterSelectorStart), userCanceledErr);
    EXPECT_EQ(filter.processCalls, 0);
    EXPECT_EQ(host.advanceCalls, 0);
    EXPECT_TRUE(IsEmpty(host.record.outRect));
}

TEST_F(SelectorTest, ADialogThatCouldNotOpenIsAnErrorNotACancel)
{
    // The front end has told the user; the host gets 1 and nothing renders.
    HeadlessPlatform().dialogStatus = [](pfDialogPlugIn*, FilterRecord*) { return int16_t(errPlugInAlreadyReported); };
    host.record.outRect = Rect{0, 0, 10, 10};
    EXPECT_EQ(Call(filterSelectorStart), errPlugInAlreadyReported);
    EXPECT_EQ(filter.processCalls, 0);
    EXPECT_EQ(host.advanceCalls, 0);
    EXPECT_TRUE(IsEmpty(host.record.outRect));
}

TEST_F(SelectorTest, ExceptionsNeverReachTheHost)
{
    // Out-of-memory exceptions map to memFullErr, and any other exception maps to the filter's
    // internal error code.
    filter.process = [](FilterRecord*) -> int16_t { throw std::bad_alloc(); };
    EXPECT_EQ(Call(filterSelectorStart), memFullErr);
    filter.process = [](FilterRecord*) -> int16_t { throw std::runtime_error("boom"); };
    EXPECT_EQ(Call(filterSelectorStart), pfFilter::kInternalError);
}

TEST_F(SelectorTest, EveryCallReplacesTheCurrentRecord)
{
    Call(filterSelectorPrepare);
    EXPECT_EQ(filter.GetFilterRecord(), &host.record);
    FilterRecord other{};
    int16_t result = 0;
    // Even unknown selector 77 makes the passed record current.
    pfDispatchEntry(&filter, 77, &other, nullptr, &result);
    EXPECT_EQ(filter.GetFilterRecord(), &other);
}

}  // namespace
