// The framework's dialog, driven as a person would through the probe's
// panel: every binding type, undo, redo, reset, randomize, zoom, fixed
// preview, the mouse on swatch, dial and preview, OK and Cancel; what the
// host sees afterwards (the recorded parameters, the advance-state requests,
// nothing left allocated); the abandoned stale preview; and the failures
// that are not a cancel.
#include "DialogDriver.h"
#include "../../probe/ProbePanel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* ProbePath() { return PF_TEST_BIN_DIR "/Probe.8bf"; }

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class ProbeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GetFileAttributesA(ProbePath()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "no probe plug-in";
        // Whatever an earlier run remembered must not decide these values.
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Velmora\\Photoshop\\Probe");
        ASSERT_TRUE(m_Host.Load(ProbePath())) << m_Host.Error();
        m_Host.SetImage(Gradient(kWidth, kHeight));
        // A plain menu run: no descriptor, the dialog is shown.
        m_Host.Options().fDescriptor = false;
        m_Host.Options().onAdvanceState = [this](const FilterRecord& r) {
            m_lstFactors.push_back(int32_t(r.inputRate >> 16));
        };
    }

    void ExpectNothingLeftBehind()
    {
        EXPECT_EQ(m_Host.BuffersLeft(), 0);
        EXPECT_EQ(m_Host.Buffers().Misuses(), 0);
        EXPECT_EQ(m_Host.HandlesLeft(), 0);
        EXPECT_EQ(m_Host.TokensLeft(), 0);
        EXPECT_EQ(m_Host.GetCounters().nOverruns, 0);
        EXPECT_EQ(m_Host.GetCounters().nOffThreadCalls, 0);
    }

    // The value recorded under a key after the run; fails when it is missing.
    DescriptorItem Recorded(const char (&strKey)[5])
    {
        const DescriptorKeyID nKey = FourCC(strKey[0], strKey[1], strKey[2], strKey[3]);
        for (const DescriptorItem& item : m_Host.Recorded())
            if (item.nKey == nKey)
                return item;
        ADD_FAILURE() << "nothing recorded under " << strKey;
        return DescriptorItem{};
    }

    TestHost m_Host;
    std::vector<int32_t> m_lstFactors;  // the scale factor of every advance-state request
};

TEST_F(ProbeDialog, EveryBindingShowsItsValueAndTakesWhatIsTypedOrChosen)
{
    DialogScript script;
    std::string strFirstZoom;
    script.Add([&](Person& p) {
        // The values as the plug-in holds them, in pixels of the 160 x 120 image.
        EXPECT_EQ(p.Text(IDC_PROBE_X), "80");
        EXPECT_EQ(p.Text(IDC_PROBE_Y), "60");
        EXPECT_TRUE(p.Checked(IDC_PROBE_INVERT));
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "2");
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STEPS_TRACK), 2);
        EXPECT_EQ(p.Text(IDC_PROBE_STRENGTH_EDIT), "0.5");
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK), 50);
        EXPECT_EQ(p.Selection(IDC_PROBE_MODE), 1);
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_TURNS), "0");
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_DEGREES), "45.00");
        EXPECT_EQ(p.Text(1007), "100%");
        EXPECT_FALSE(p.Enabled(1004)) << "nothing to undo yet";
        EXPECT_FALSE(p.Enabled(1010));
    });
    script.Add([&](Person& p) {
        // An integer edit truncates toward zero and its trackbar follows.
        p.Type(IDC_PROBE_STEPS_EDIT, "3.7");
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STEPS_TRACK), 3);
        EXPECT_TRUE(p.Enabled(1004));
        // Text that is not one number changes nothing.
        p.Paste(IDC_PROBE_STEPS_EDIT, "12abc");
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STEPS_TRACK), 3);
        p.LeaveField();
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "3") << "leaving the field shows the value again";
        // Below the enforced minimum: -2 is taken, then validated to 0; the
        // field shows the correction once it is left.
        p.Type(IDC_PROBE_STEPS_EDIT, "-2.9");
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "-2.9");
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STEPS_TRACK), 0);
        p.LeaveField();
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "0");
    });
    script.Add([&](Person& p) {
        // The keyboard on the trackbar moves it one step; the edit follows.
        p.Key(IDC_PROBE_STEPS_TRACK, VK_RIGHT);
        p.Key(IDC_PROBE_STEPS_TRACK, VK_RIGHT);
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "2");
        // A real number above its enforced maximum of 25 is clamped at once.
        p.Type(IDC_PROBE_STRENGTH_EDIT, "150");
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK), 2500);
        p.LeaveField();
        EXPECT_EQ(p.Text(IDC_PROBE_STRENGTH_EDIT), "25");
        // Text longer than the field's buffer is refused, not cut.
        p.Paste(IDC_PROBE_STRENGTH_EDIT, "1" + std::string(60, '0'));
        p.LeaveField();
        EXPECT_EQ(p.Text(IDC_PROBE_STRENGTH_EDIT), "25");
        p.Type(IDC_PROBE_STRENGTH_EDIT, "-3.25");
        p.LeaveField();
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK), -325);
    });
    script.Add([&](Person& p) {
        p.Click(IDC_PROBE_INVERT);
        EXPECT_FALSE(p.Checked(IDC_PROBE_INVERT));
        // The list: the keyboard moves the selection to the fourth entry.
        p.Key(IDC_PROBE_MODE, VK_DOWN);
        p.Key(IDC_PROBE_MODE, VK_DOWN);
        EXPECT_EQ(p.Selection(IDC_PROBE_MODE), 3);
        // Degrees typed beyond a turn: normalised into turns once left.
        p.Type(IDC_PROBE_TURN_DEGREES, "400");
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_TURNS), "0") << "not rewritten while typing";
        p.LeaveField();
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_TURNS), "1");
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_DEGREES), "40.00");
        // A position typed in pixels.
        p.Type(IDC_PROBE_X, "40");
        p.Type(IDC_PROBE_Y, "90");
        p.LeaveField();
        EXPECT_EQ(p.Text(IDC_PROBE_X), "40");
        EXPECT_EQ(p.Text(IDC_PROBE_Y), "90");
    });
    script.Add([&](Person& p) {
        SaveScreenshot(PF_BIN_DIR "/../dialog-panel-and-preview.png");
        p.Click(IDOK);
    });
    EXPECT_EQ(script.Run(m_Host), noErr);
    EXPECT_EQ(script.StepsDone(), 5u);

    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_EQ(Recorded("PSTP").nValue, 2);
    EXPECT_DOUBLE_EQ(Recorded("PSTR").fValue, -3.25);
    EXPECT_EQ(Recorded("PINV").nValue, 0);
    EXPECT_EQ(Recorded("PMOD").nValue, 4);
    EXPECT_DOUBLE_EQ(Recorded("PTRN").fValue, 400.0);
    EXPECT_DOUBLE_EQ(Recorded("PCNX").fValue, 0.25);
    EXPECT_DOUBLE_EQ(Recorded("PCNY").fValue, 0.75);
    // OK renders the whole image at full resolution.
    ASSERT_FALSE(m_lstFactors.empty());
    EXPECT_EQ(m_lstFactors.back(), 1);
    EXPECT_EQ(m_Host.Result().Get(0, 0, 0), 255 - m_Host.Image().Get(0, 0, 0));
    ExpectNothingLeftBehind();
}

TEST_F(ProbeDialog, UndoRedoResetAndRandomizeRestoreWhatTheyChanged)
{
    DialogScript script;
    int nBeforeDrag = 0;
    int nAfterDrag = 0;
    std::vector<std::string> lstBefore;
    auto snapshot = [](Person& p) {
        return std::vector<std::string>{p.Text(IDC_PROBE_X),           p.Text(IDC_PROBE_Y),
                                        p.Text(IDC_PROBE_STEPS_EDIT),  p.Text(IDC_PROBE_STRENGTH_EDIT),
                                        p.Text(IDC_PROBE_TURN_TURNS),  p.Text(IDC_PROBE_TURN_DEGREES),
                                        std::to_string(p.Selection(IDC_PROBE_MODE)),
                                        std::to_string(p.Checked(IDC_PROBE_INVERT))};
    };
    script.Add([&](Person& p) {
        // One drag of the thumb in many scroll messages is one undo entry.
        nBeforeDrag = p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK);
        p.DragTrackbar(IDC_PROBE_STRENGTH_TRACK, 60, 20);
        nAfterDrag = p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK);
        EXPECT_NE(nAfterDrag, nBeforeDrag);
        p.Click(1004);
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK), nBeforeDrag);
        EXPECT_FALSE(p.Enabled(1004)) << "the drag was a single entry";
        EXPECT_TRUE(p.Enabled(1010));
        p.Click(1010);
        EXPECT_EQ(p.TrackbarPosition(IDC_PROBE_STRENGTH_TRACK), nAfterDrag);
        // Undo of the drag once more, so that the values are the defaults.
        p.Click(1004);
    });
    script.Add([&](Person& p) {
        lstBefore = snapshot(p);
        p.Type(IDC_PROBE_STEPS_EDIT, "7");
        p.Click(IDC_PROBE_INVERT);
        p.Type(IDC_PROBE_TURN_DEGREES, "10");
        p.LeaveField();
        EXPECT_NE(snapshot(p), lstBefore);
        // Reset brings back every default in one undo group.
        p.Click(IDC_PROBE_RESET);
        EXPECT_EQ(snapshot(p), lstBefore);
        p.Click(1004);
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "7");
        EXPECT_FALSE(p.Checked(IDC_PROBE_INVERT));
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_DEGREES), "10.00");
        p.Click(IDC_PROBE_RESET);
    });
    script.Add([&](Person& p) {
        // Randomize changes the randomizable values as one undo group.
        lstBefore = snapshot(p);
        p.Click(IDC_PROBE_RANDOMIZE);
        EXPECT_NE(snapshot(p), lstBefore);
        EXPECT_TRUE(p.Enabled(1004));
        p.Click(1004);
        EXPECT_EQ(snapshot(p), lstBefore);
        p.Click(1010);
        EXPECT_NE(snapshot(p), lstBefore);
        p.Click(IDCANCEL);
    });
    EXPECT_EQ(script.Run(m_Host), userCanceledErr);
    EXPECT_EQ(script.StepsDone(), 3u);
    // Cancel: no final render; the image stays as it was.
    EXPECT_EQ(m_Host.Result().Get(0, 0, 0), m_Host.Image().Get(0, 0, 0));
    ExpectNothingLeftBehind();
}

// A step once the zoom shows the expected text and, when the zoom asked for
// a new image (nShownWidth > 0), its finished full-quality render is shown
// that large: a click during that render would make it stale and have it
// made again coarser, asking the host for another scale.
void AddAtZoom(DialogScript& script, const std::string& strZoom, int nShownWidth, int nShownHeight,
               std::function<void(Person&)> step)
{
    script.AddWhen("the zoom text " + strZoom + (nShownWidth > 0 ? " and its finished render" : ""),
                   [=](Person& p) {
                       return p.Text(1007) == strZoom &&
                              (nShownWidth == 0 || p.ShowsFinishedRender(nShownWidth, nShownHeight));
                   },
                   [strZoom, step](Person& p) {
                       EXPECT_EQ(p.Text(1007), strZoom);
                       step(p);
                   });
}

// The first preview: the 160 x 120 gradient rendered in full at 100 %.
void AddOnceShown(DialogScript& script, std::function<void(Person&)> step)
{
    AddAtZoom(script, "100%", kWidth, kHeight, std::move(step));
}

TEST_F(ProbeDialog, ZoomAsksTheHostForTheScaleItNeeds)
{
    DialogScript script;
    AddAtZoom(script, "100%", kWidth, kHeight, [](Person& p) { p.Click(1006); });
    AddAtZoom(script, "50%", kWidth / 2, kHeight / 2, [](Person& p) { p.Click(1005); });
    AddAtZoom(script, "100%", kWidth, kHeight, [](Person& p) { p.Click(1005); });
    // Enlarged: the host's full-resolution image is kept and shown larger,
    // without a new render.
    AddAtZoom(script, "133.3%", 0, 0, [](Person& p) { p.Click(1005); });
    AddAtZoom(script, "200%", 0, 0, [](Person& p) { p.Click(IDOK); });
    EXPECT_EQ(script.Run(m_Host), noErr);
    // Fit (1), "-" (2), "+" (1); 133 % and 200 % need no new image; the final render (1).
    EXPECT_EQ(m_lstFactors, (std::vector<int32_t>{1, 2, 1, 1}));
    ExpectNothingLeftBehind();
}

TEST_F(ProbeDialog, ZoomingOutStopsBeforeTheImageLosesItsLastPixel)
{
    m_Host.SetImage(Gradient(5, 3));
    DialogScript script;
    // Each click once the last one has been applied: a click made before
    // that would ask for the same factor again.
    AddAtZoom(script, "100%", 0, 0, [](Person& p) { p.Click(1006); });
    AddAtZoom(script, "50%", 0, 0, [](Person& p) { p.Click(1006); });
    // "3 pixels high: factor 3 is the last": further clicks change nothing.
    for (int i = 0; i < 3; ++i)
        AddAtZoom(script, "33.33%", 0, 0, [](Person& p) { p.Click(1006); });
    AddAtZoom(script, "33.33%", 0, 0, [](Person& p) { p.Click(IDOK); });
    EXPECT_EQ(script.Run(m_Host), noErr);
    for (int32_t nFactor : m_lstFactors)
        EXPECT_LE(nFactor, 3);
    ExpectNothingLeftBehind();
}

// A parameter changes while a preview renders and the render runs on past
// 200 ms: the progress report of the host is where the person acts.
class StalePreview : public ProbeDialog {
protected:
    void ArmChangeDuringRender(std::atomic<int>* pState)
    {
        m_Host.Options().onProgress = [this, pState](int32_t nDone, int32_t nTotal) {
            // The preview loop reports (0, 1) when a render has returned.
            if (nDone == 0 && nTotal == 1)
                ++m_nRendersReturned;
            // The start of a preview render (the probe reports it before its
            // rows; the final render comes after OK, when the state is spent).
            if (*pState != 1 || nTotal <= 1 || nDone != 0)
                return;
            *pState = 2;
            OpenDialog dialog = FindOpenDialog();
            if (!dialog.IsOpen())
                return;
            Person p(dialog);
            p.Type(IDC_PROBE_STEPS_EDIT, "5");
            p.LeaveField();
            Sleep(250);
        };
    }

    std::atomic<int> m_nRendersReturned{0};
};

TEST_F(StalePreview, IsAbandonedWithLivePreviewAndRenderedCoarserThenFine)
{
    std::atomic<int> nState{0};
    ArmChangeDuringRender(&nState);
    DialogScript script;
    // Once the first preview is done: a change during it would make it stale.
    AddOnceShown(script, [&](Person& p) {
        m_lstFactors.clear();
        nState = 1;
        p.Type(IDC_PROBE_STEPS_EDIT, "4");  // a change: a new preview render
    });
    script.AddWhen("the coarser render and the fine one to ask for their images",
                   [&](Person&) { return m_lstFactors.size() >= 2; }, [&](Person& p) {
        EXPECT_EQ(nState, 2);
        EXPECT_EQ(p.Text(IDC_PROBE_STEPS_EDIT), "5");
        p.Click(IDOK);
    });
    EXPECT_EQ(script.Run(m_Host), noErr);
    // The stale render at level 0 is abandoned; the next one at level 1
    // asks for the image one factor coarser; then full quality; then OK.
    EXPECT_EQ(m_lstFactors, (std::vector<int32_t>{2, 1, 1}));
    EXPECT_EQ(Recorded("PSTP").nValue, 5);
    ExpectNothingLeftBehind();
}

TEST_F(StalePreview, CompletesWithFixedPreview)
{
    std::atomic<int> nState{0};
    ArmChangeDuringRender(&nState);
    DialogScript script;
    AddOnceShown(script, [&](Person& p) {
        p.Click(IDC_PROBE_FIXED_PREVIEW);
        EXPECT_TRUE(p.Checked(IDC_PROBE_FIXED_PREVIEW));
        m_lstFactors.clear();
        m_nRendersReturned = 0;
        nState = 1;
        p.Type(IDC_PROBE_STEPS_EDIT, "4");
    });
    // Live preview back on during a render would abandon it.
    script.AddWhen("the render of the change and the render of the change made during it to return",
                   [&](Person&) { return m_nRendersReturned >= 2; }, [&](Person& p) {
        EXPECT_EQ(nState, 2);
        // Back to live preview for the tests that follow in this library.
        p.Click(IDC_PROBE_FIXED_PREVIEW);
        p.Click(IDOK);
    });
    EXPECT_EQ(script.Run(m_Host), noErr);
    // No coarser request: the render completed, the change was rendered
    // after it at the same scale, and only the final render asked again.
    EXPECT_EQ(m_lstFactors, (std::vector<int32_t>{1}));
    ExpectNothingLeftBehind();
}

TEST_F(ProbeDialog, MouseOnSwatchDialAndPreview)
{
    m_Host.Options().aColor[0] = 0;
    m_Host.Options().aColor[1] = 255;
    m_Host.Options().aColor[2] = 51;
    DialogScript script;
    script.Add([&](Person& p) {
        // The swatch asks the host's colour picker.
        p.PanelMouse(WM_LBUTTONDOWN, p.CentreOf(IDC_PROBE_TINT));
        p.PanelMouse(WM_LBUTTONUP, p.CentreOf(IDC_PROBE_TINT));
        EXPECT_EQ(m_Host.GetCounters().nColorServicesCalls, 1);
        // The dial: a press right of its centre points it at 90 degrees, a
        // drag below at 180; one undo entry for the whole drag.
        POINT centre = p.CentreOf(IDC_PROBE_TURN_DIAL);
        p.PanelMouse(WM_LBUTTONDOWN, POINT{centre.x + 10, centre.y});
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_DEGREES), "90.00");
        p.PanelMouse(WM_MOUSEMOVE, POINT{centre.x + 5, centre.y + 10});
        p.PanelMouse(WM_MOUSEMOVE, POINT{centre.x, centre.y + 10});
        p.PanelMouse(WM_LBUTTONUP, POINT{centre.x, centre.y + 10});
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_DEGREES), "180.00");
        p.Click(1004);
        EXPECT_EQ(p.Text(IDC_PROBE_TURN_DEGREES), "45.00");
        p.Click(1010);
    });
    AddOnceShown(script, [&](Person& p) {
        // The 160 x 120 image is shown at 100 %, centred in the frame.
        RECT client = p.PreviewClient();
        const int left = (client.right - kWidth) / 2;
        const int top = (client.bottom - kHeight) / 2;
        p.PreviewMouse(WM_MOUSEMOVE, left + 40, top + 30);
        EXPECT_EQ(p.PreviewTitle(), "Preview:  x: 40 y: 30");
        // A press moves the handle to the pressed point.
        p.PreviewMouse(WM_LBUTTONDOWN, left + 40, top + 30);
        p.PreviewMouse(WM_MOUSEMOVE, left + 120, top + 90);
        p.PreviewMouse(WM_LBUTTONUP, left + 120, top + 90);
        EXPECT_EQ(p.Text(IDC_PROBE_X), "120");
        EXPECT_EQ(p.Text(IDC_PROBE_Y), "90");
        // One undo entry for the press and drag.
        p.Click(1004);
        EXPECT_EQ(p.Text(IDC_PROBE_X), "80");
        EXPECT_EQ(p.Text(IDC_PROBE_Y), "60");
        // A press outside the frame moves nothing.
        p.PreviewMouse(WM_LBUTTONDOWN, client.right + 40, client.bottom + 40);
        p.PreviewMouse(WM_MOUSEMOVE, left, top);
        p.PreviewMouse(WM_LBUTTONUP, left, top);
        EXPECT_EQ(p.Text(IDC_PROBE_X), "80");
        p.Click(IDOK);
    });
    EXPECT_EQ(script.Run(m_Host), noErr);
    EXPECT_DOUBLE_EQ(Recorded("PTNR").fValue, 0.0);
    EXPECT_DOUBLE_EQ(Recorded("PTNG").fValue, 1.0);
    EXPECT_DOUBLE_EQ(Recorded("PTNB").fValue, 0.2);
    EXPECT_DOUBLE_EQ(Recorded("PTRN").fValue, 180.0);
    EXPECT_DOUBLE_EQ(Recorded("PCNX").fValue, 0.5);
    ExpectNothingLeftBehind();
}

TEST_F(ProbeDialog, APressOnThePreviewBeforeItsImageIsDrawnMovesTheHandle)
{
    // The person presses as the first preview render starts, before any
    // image is drawn: on a slow machine, or while a stale render is made
    // again coarser, the preview is often in that state.
    int nPresses = 0;
    std::string strX, strY;
    bool bUndo = false;
    m_Host.Options().onProgress = [&](int32_t nDone, int32_t nTotal) {
        OpenDialog dialog = FindOpenDialog();
        if (nPresses > 0 || nDone != 0 || nTotal <= 1 || !dialog.IsOpen())
            return;
        ++nPresses;
        Person p(dialog);
        const RECT client = p.PreviewClient();
        const int left = (client.right - kWidth) / 2;
        const int top = (client.bottom - kHeight) / 2;
        p.PreviewMouse(WM_LBUTTONDOWN, left + 120, top + 90);
        p.PreviewMouse(WM_LBUTTONUP, left + 120, top + 90);
        strX = p.Text(IDC_PROBE_X);
        strY = p.Text(IDC_PROBE_Y);
        bUndo = p.Enabled(1004);
    };
    DialogScript script;
    AddOnceShown(script, [](Person& p) { p.Click(IDOK); });
    EXPECT_EQ(script.Run(m_Host), noErr);
    EXPECT_EQ(nPresses, 1);
    EXPECT_EQ(strX, "120");
    EXPECT_EQ(strY, "90");
    EXPECT_TRUE(bUndo) << "the press is one undo entry";
    EXPECT_DOUBLE_EQ(Recorded("PCNX").fValue, 0.75);
    EXPECT_DOUBLE_EQ(Recorded("PCNY").fValue, 0.75);
    ExpectNothingLeftBehind();
}

// The image point that the preview's title names for a pointer position.
POINT PointerTitlePoint(Person& p, int x, int y)
{
    p.PreviewMouse(WM_MOUSEMOVE, x, y);
    POINT pt{-1, -1};
    double fX = 0, fY = 0;
    if (std::sscanf(p.PreviewTitle().c_str(), "Preview: x: %lf y: %lf", &fX, &fY) == 2)
        pt = POINT{static_cast<LONG>(fX), static_cast<LONG>(fY)};
    return pt;
}

TEST_F(ProbeDialog, TheRightButtonPansAnImageLargerThanTheFrame)
{
    // Fitted at 50 %, larger than the frame at 100 %.
    m_Host.SetImage(Gradient(1200, 1000));
    DialogScript script;
    POINT before{}, centre{};
    AddAtZoom(script, "50%", 600, 500, [](Person& p) { p.Click(1005); });
    AddAtZoom(script, "100%", 1200, 1000, [&](Person& p) {
        RECT client = p.PreviewClient();
        centre = POINT{client.right / 2, client.bottom / 2};
        before = PointerTitlePoint(p, centre.x, centre.y);
        // The image follows the pointer: dragged 40 left and 30 up, the
        // point under the pointer's old place lies 40 right and 30 down.
        p.PreviewMouse(WM_RBUTTONDOWN, centre.x, centre.y);
        p.PreviewMouse(WM_MOUSEMOVE, centre.x - 20, centre.y - 15);
        p.PreviewMouse(WM_MOUSEMOVE, centre.x - 40, centre.y - 30);
        p.PreviewMouse(WM_RBUTTONUP, centre.x - 40, centre.y - 30);
    });
    script.Add([&](Person& p) {
        const POINT after = PointerTitlePoint(p, centre.x, centre.y);
        EXPECT_EQ(after.x, before.x + 40);
        EXPECT_EQ(after.y, before.y + 30);
        // Released: moving on pans no more.
        p.PreviewMouse(WM_MOUSEMOVE, centre.x + 50, centre.y + 50);
        const POINT still = PointerTitlePoint(p, centre.x, centre.y);
        EXPECT_EQ(still.x, after.x);
        EXPECT_EQ(still.y, after.y);
        p.Click(IDCANCEL);
    });
    EXPECT_EQ(script.Run(m_Host), userCanceledErr);
    EXPECT_EQ(script.StepsDone(), 3u);
    ExpectNothingLeftBehind();
}

TEST_F(ProbeDialog, AColourIsPickedFromThePreviewUntilTheLeftButtonIsReleased)
{
    // The probe shows the inverted gradient: image pixel (40, 30) is
    // (255 - 180, 255 - 240, 255 - 44).
    DialogScript script;
    auto imagePoint = [](Person& p) {
        RECT client = p.PreviewClient();
        return POINT{(client.right - kWidth) / 2 + 40, (client.bottom - kHeight) / 2 + 30};
    };
    script.AddWhen("the first preview, finished", [&](Person& p) {
        const POINT pt = imagePoint(p);
        return p.ShowsFinishedRender(kWidth, kHeight) && p.PreviewPixel(pt.x, pt.y) == RGB(75, 15, 211);
    }, [&](Person& p) {
        // The right button on the swatch arms picking, with one undo entry.
        p.PanelMouse(WM_RBUTTONUP, p.CentreOf(IDC_PROBE_TINT));
        EXPECT_TRUE(p.Enabled(1004));
        const POINT pt = imagePoint(p);
        const int left = pt.x - 40;
        const int top = pt.y - 30;
        p.PreviewMouse(WM_MOUSEMOVE, left + 40, top + 30);
        p.PreviewMouse(WM_LBUTTONDOWN, left + 40, top + 30);
        p.PreviewMouse(WM_LBUTTONUP, left + 40, top + 30);
        // Released: moving on picks nothing more and moves no handle.
        p.PreviewMouse(WM_MOUSEMOVE, left + 2, top + 2);
        EXPECT_EQ(p.Text(IDC_PROBE_X), "80");
        // The handles can be hidden and shown again.
        p.Click(IDC_PROBE_HIDE_HANDLE);
        EXPECT_TRUE(p.Checked(IDC_PROBE_HIDE_HANDLE));
        p.Click(IDC_PROBE_HIDE_HANDLE);
        p.Click(IDOK);
    });
    EXPECT_EQ(script.Run(m_Host), noErr);
    const double kByte = 0.00392156862745098;
    EXPECT_DOUBLE_EQ(Recorded("PTNR").fValue, 75 * kByte);
    EXPECT_DOUBLE_EQ(Recorded("PTNG").fValue, 15 * kByte);
    EXPECT_DOUBLE_EQ(Recorded("PTNB").fValue, 211 * kByte);
    ExpectNothingLeftBehind();
}

TEST_F(ProbeDialog, AQuitMessageOfTheHostCancelsAndIsHandedBack)
{
    DialogScript script;
    script.Add([](Person&) { PostQuitMessage(7); });
    EXPECT_EQ(script.Run(m_Host), userCanceledErr);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the host's quit message was lost";
    EXPECT_EQ(msg.wParam, 7u);
    ExpectNothingLeftBehind();
}

// Watches for the plug-in's message box on another thread and closes it.
class MessageBoxCloser {
public:
    MessageBoxCloser()
        : m_Thread([this] {
              WaitUntil([this] {
                  HWND hBox = FindWindowA("#32770", nullptr);
                  DWORD nProcess = 0;
                  if (hBox != nullptr)
                      GetWindowThreadProcessId(hBox, &nProcess);
                  if (hBox == nullptr || nProcess != GetCurrentProcessId() || !IsWindowVisible(hBox))
                      return m_bStop.load();
                  char caption[128] = {};
                  GetWindowTextA(hBox, caption, sizeof caption);
                  m_strCaption = caption;
                  PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                  return true;
              });
          })
    {
    }
    ~MessageBoxCloser()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    std::string Caption()
    {
        if (m_Thread.joinable())
            m_Thread.join();
        return m_strCaption;
    }

private:
    std::atomic<bool> m_bStop{false};
    std::string m_strCaption;
    std::thread m_Thread;
};

TEST_F(ProbeDialog, WindowsThatCannotBeMadeAreAnErrorNotACancel)
{
    // The host forgot the common controls: the panel's trackbars cannot be made.
    HMODULE hComctl = GetModuleHandleA("comctl32.dll");
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(hComctl, TRACKBAR_CLASSA, &wc) || !UnregisterClassA(TRACKBAR_CLASSA, hComctl))
        GTEST_SKIP() << "the trackbar class cannot be withdrawn here";
    OSErr nStatus = noErr;
    std::string strCaption;
    {
        MessageBoxCloser closer;
        nStatus = m_Host.RunFilter();
        strCaption = closer.Caption();
    }
    // Back for the tests that follow: the class as it was registered.
    wc.lpszClassName = TRACKBAR_CLASSA;
    RegisterClassExA(&wc);
    WNDCLASSEXA back{};
    back.cbSize = sizeof back;
    ASSERT_TRUE(GetClassInfoExA(hComctl, TRACKBAR_CLASSA, &back)) << "the trackbar class could not be restored";
    EXPECT_EQ(nStatus, errPlugInAlreadyReported);
    EXPECT_EQ(strCaption, "Probe") << "the user is told, in a box captioned with the plug-in's title";
    EXPECT_EQ(m_Host.Result().Get(0, 0, 0), m_Host.Image().Get(0, 0, 0)) << "no render";
    ExpectNothingLeftBehind();
    EXPECT_FALSE(FindOpenDialog().IsOpen());
}

}  // namespace
