// Quadrill's panel as a person works it: a menu run of Quadrill.8bf opens the
// dialog and a script of steps, run on the dialog's own thread, reads the
// controls, switches the mode back and forth, ticks an invert box, types a
// radius and presses OK; the host then holds what was chosen. Between runs
// of one loaded library the mode list follows the image and the Focus
// controls follow the selection.
#include "../dialog/DialogDriver.h"
#include "QuadrillHostSupport.h"
#include "QuadrillPanel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace quadrillhost;

namespace {

const int kFocusControls[] = {IDC_QUADRILL_FOCUS_EDIT, IDC_QUADRILL_FOCUS_TRACK, IDC_QUADRILL_FOCUS_LABEL};
const int kAllControls[] = {
    IDOK, IDCANCEL, IDC_QUADRILL_RADIUS_EDIT, IDC_QUADRILL_RADIUS_TRACK, IDC_QUADRILL_ASPECT_EDIT,
    IDC_QUADRILL_ASPECT_TRACK, IDC_QUADRILL_FOCUS_EDIT, IDC_QUADRILL_FOCUS_TRACK, IDC_QUADRILL_FOCUS_LABEL,
    IDC_QUADRILL_OUTSIDE_X, IDC_QUADRILL_OUTSIDE_Y, IDC_QUADRILL_MODE, IDC_QUADRILL_GAMMA, IDC_QUADRILL_INVERT_X,
    IDC_QUADRILL_INVERT_Y, IDC_QUADRILL_RANDOMIZE, IDC_QUADRILL_RANDOMIZE_TRACK, IDC_QUADRILL_RANDOMIZE_EDIT,
    IDC_QUADRILL_RESET, IDC_QUADRILL_UNDO, IDC_QUADRILL_REDO, IDC_QUADRILL_FIXED_PREVIEW, IDC_QUADRILL_ZOOM_OUT,
    IDC_QUADRILL_ZOOM_IN, IDC_QUADRILL_ZOOM_TEXT, IDC_QUADRILL_PRESETS, IDC_QUADRILL_PRESETS_OPEN,
    IDC_QUADRILL_PRESETS_DELETE, IDC_QUADRILL_PRESETS_SAVE,
};

TestImage Picture(int32_t nColours)
{
    TestImage image(96, 72, nColours, false, 8);
    for (int32_t y = 0; y < 72; ++y)
        for (int32_t x = 0; x < 96; ++x)
            for (int32_t p = 0; p < nColours; ++p)
                image.Set(x, y, p, uint16_t(((x / 12 + y / 9) % 2) * 180 + p * 30 + 20));
    return image;
}

class QuadrillPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetFileAttributesA(QuadrillPath()), INVALID_FILE_ATTRIBUTES) << QuadrillPath();
        // Values remembered by an earlier run must not decide these.
        RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey);
        ASSERT_TRUE(m_Host.Load(QuadrillPath())) << m_Host.Error();
        m_Host.SetImage(Picture(3));
        // A menu run: no descriptor, so the dialog is shown.
        m_Host.Options().fDescriptor = false;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey); }

    TestHost m_Host;
};

TEST_F(QuadrillPanel, TheModeSwitchEnablesTheInvertBoxesAndOkRecordsTheChoice)
{
    DialogScript script;
    // Ready once the first preview is shown: the panel has been initialised.
    script.AddWhen([](Person& p) { return !p.Text(IDC_QUADRILL_ZOOM_TEXT).empty(); }, [](Person& p) {
        char caption[256] = {};
        GetWindowTextA(p.Dialog().hPanel, caption, sizeof caption);
        EXPECT_EQ(std::string(caption).rfind("Quadrill V1.1", 0), 0u) << caption;
        for (int nId : kAllControls)
            EXPECT_NE(p.Control(nId), nullptr) << nId;
        EXPECT_EQ(p.Text(IDC_QUADRILL_RADIUS_EDIT), "5");
        EXPECT_EQ(SendMessageA(p.Control(IDC_QUADRILL_OUTSIDE_X), CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendMessageA(p.Control(IDC_QUADRILL_MODE), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(p.Selection(IDC_QUADRILL_OUTSIDE_X), 1);
        EXPECT_EQ(p.Selection(IDC_QUADRILL_OUTSIDE_Y), 1);
        EXPECT_EQ(p.Selection(IDC_QUADRILL_MODE), 0);
        EXPECT_TRUE(p.Checked(IDC_QUADRILL_GAMMA));
        EXPECT_TRUE(p.Enabled(IDC_QUADRILL_MODE));
        EXPECT_FALSE(p.Enabled(IDC_QUADRILL_INVERT_X));
        EXPECT_FALSE(p.Enabled(IDC_QUADRILL_INVERT_Y));
        for (int nId : kFocusControls)
            EXPECT_FALSE(p.Enabled(nId)) << "no selection, no focus: " << nId;
    });
    script.Add([](Person& p) {
        p.Key(IDC_QUADRILL_MODE, VK_DOWN);
        EXPECT_EQ(p.Selection(IDC_QUADRILL_MODE), 1);
        EXPECT_TRUE(p.Enabled(IDC_QUADRILL_INVERT_X));
        EXPECT_TRUE(p.Enabled(IDC_QUADRILL_INVERT_Y));
        p.Click(IDC_QUADRILL_INVERT_X);
        EXPECT_TRUE(p.Checked(IDC_QUADRILL_INVERT_X));
    });
    script.Add([](Person& p) {
        // Back to "normal": the boxes are disabled but keep their values.
        p.Key(IDC_QUADRILL_MODE, VK_UP);
        EXPECT_EQ(p.Selection(IDC_QUADRILL_MODE), 0);
        EXPECT_FALSE(p.Enabled(IDC_QUADRILL_INVERT_X));
        EXPECT_TRUE(p.Checked(IDC_QUADRILL_INVERT_X));
        p.Key(IDC_QUADRILL_MODE, VK_DOWN);
        EXPECT_TRUE(p.Enabled(IDC_QUADRILL_INVERT_X));
        p.Type(IDC_QUADRILL_RADIUS_EDIT, "12");
        p.LeaveField();
        p.Click(IDOK);
    });
    ASSERT_EQ(script.Run(m_Host), noErr) << m_Host.Error();
    EXPECT_EQ(script.StepsDone(), 3u);
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_EQ(RecordedItem(m_Host, "MODE"), DescriptorItem::Integer(pfFourCC("MODE"), 2));
    EXPECT_EQ(RecordedItem(m_Host, "INVX"), DescriptorItem::Bool(pfFourCC("INVX"), true));
    EXPECT_EQ(RecordedItem(m_Host, "INVY"), DescriptorItem::Bool(pfFourCC("INVY"), false));
    EXPECT_EQ(RecordedItem(m_Host, "RADI"), DescriptorItem::Float(pfFourCC("RADI"), 12));
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
    ExpectNothingLeftBehind(m_Host, "after OK");
}

TEST_F(QuadrillPanel, TheModeListFollowsTheImageAndFocusTheSelection)
{
    TestImage mask(96, 72, 1, false, 8);
    for (int32_t y = 0; y < 72; ++y)
        for (int32_t x = 0; x < 96; ++x)
            mask.Set(x, y, 0, uint16_t(x * 2));
    struct Run {
        const char* szWhat;
        int32_t nColours;
        bool bMask;
        bool bModeEnabled;
    };
    // The same loaded object sees a grey image between two colour ones.
    const Run runs[] = {
        {"RGB with a selection", 3, true, true},
        {"grey", 1, false, false},
        {"RGB after grey", 3, false, true},
    };
    for (const Run& r : runs) {
        m_Host.SetImage(Picture(r.nColours));
        m_Host.Options().nImageMode = r.nColours == 3 ? plugInModeRGBColor : plugInModeGrayScale;
        if (r.bMask) {
            std::string strError;
            ASSERT_TRUE(m_Host.SetMask(mask, strError)) << strError;
        } else {
            m_Host.ClearMask();
        }
        DialogScript script;
        script.AddWhen([](Person& p) { return !p.Text(IDC_QUADRILL_ZOOM_TEXT).empty(); }, [&r](Person& p) {
            EXPECT_EQ(p.Enabled(IDC_QUADRILL_MODE), r.bModeEnabled) << r.szWhat;
            for (int nId : kFocusControls)
                EXPECT_EQ(p.Enabled(nId), r.bMask) << r.szWhat << ", " << nId;
            if (r.bModeEnabled) {
                // Chosen here, the mode is taken back to "normal" by the grey
                // image that follows.
                p.Key(IDC_QUADRILL_MODE, VK_DOWN);
                EXPECT_TRUE(p.Enabled(IDC_QUADRILL_INVERT_X)) << r.szWhat;
            } else {
                EXPECT_EQ(p.Selection(IDC_QUADRILL_MODE), 0) << r.szWhat;
                EXPECT_FALSE(p.Enabled(IDC_QUADRILL_INVERT_X)) << r.szWhat;
            }
            p.Click(IDOK);
        });
        ASSERT_EQ(script.Run(m_Host), noErr) << r.szWhat << ": " << m_Host.Error();
        EXPECT_EQ(script.StepsDone(), 1u) << r.szWhat;
        ExpectNothingLeftBehind(m_Host, r.szWhat);
    }
}

}  // namespace
