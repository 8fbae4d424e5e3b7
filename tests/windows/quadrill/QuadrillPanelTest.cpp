// Quadrill's panel as a person works it: a menu run of Quadrill.8bf opens the
// dialog and a script of steps, run on the dialog's own thread, reads the
// controls, switches the mode back and forth, ticks an invert box, types a
// radius and presses OK; the host then holds what was chosen. Between runs
// of one loaded library the mode list follows the image and the Focus
// controls follow the selection.
#include "PluginRuns.h"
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

class QuadrillPanel : public PanelMenuRun {
protected:
    QuadrillPanel() : PanelMenuRun(QuadrillPath(), kRegistryKey, BlockPicture(3)) {}
};

TEST_F(QuadrillPanel, TheModeSwitchEnablesTheInvertBoxesAndOkRecordsTheChoice)
{
    DialogScript script;
    // Ready once the first preview is shown: the panel has been initialised.
    script.AddWhen([](Person& p) { return !p.Text(IDC_QUADRILL_ZOOM_TEXT).empty(); }, [](Person& p) {
        ExpectPanelFrameShown(p, "Quadrill V1.1", kAllControls);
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
    AddModeSwitchSteps(script, IDC_QUADRILL_MODE, IDC_QUADRILL_INVERT_X, [](Person& p) {
        EXPECT_TRUE(p.Enabled(IDC_QUADRILL_INVERT_Y));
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
    RunOnColourGreyColour(IDC_QUADRILL_ZOOM_TEXT, [](const ImageRun& r, Person& p) {
        for (int nId : kFocusControls)
            EXPECT_EQ(p.Enabled(nId), r.bMask) << r.szWhat << ", " << nId;
        ExpectModeFollowsTheImage(p, r.szWhat, r.nColours == 3, IDC_QUADRILL_MODE, IDC_QUADRILL_INVERT_X);
    });
}

}  // namespace
