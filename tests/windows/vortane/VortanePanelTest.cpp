// Vortane's panel as a person works it: a menu run of Vortane.8bf opens the
// dialog and a script of steps, run on the dialog's own thread, reads the
// controls, switches the mode back and forth, ticks the gradient box, picks
// a blend mode, types an intensity and presses OK; the host then holds what
// was chosen. Between runs of one loaded library the colour controls and
// the mode follow the image, the strength switch the selection.
#include "PluginRuns.h"
#include "VortaneHostSupport.h"
#include "VortanePanel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace vortanehost;

namespace {

// The six hue, saturation and lightness edits and tracks; the second test expects them enabled
// exactly when a run's image has three colours, and the first test expects all of them enabled on
// the fixture's picture.
const int kColourControls[] = {IDC_VORTANE_HUE_EDIT,        IDC_VORTANE_HUE_TRACK,       IDC_VORTANE_SATURATION_EDIT,
                               IDC_VORTANE_SATURATION_TRACK, IDC_VORTANE_LIGHTNESS_EDIT, IDC_VORTANE_LIGHTNESS_TRACK};
// Every control ID handed to ExpectPanelFrameShown together with the window title, from OK and
// Cancel through the preset buttons to the handle box.
const int kAllControls[] = {
    IDOK, IDCANCEL, IDC_VORTANE_ORIGIN_X, IDC_VORTANE_ORIGIN_Y, IDC_VORTANE_INTENSITY_EDIT,
    IDC_VORTANE_INTENSITY_TRACK, IDC_VORTANE_STRENGTH_EDIT, IDC_VORTANE_STRENGTH_TRACK, IDC_VORTANE_ZOOM_START_EDIT,
    IDC_VORTANE_ZOOM_START_TRACK, IDC_VORTANE_HOLDOUT_EDIT, IDC_VORTANE_HOLDOUT_TRACK, IDC_VORTANE_MODE,
    IDC_VORTANE_INVERT_GRADIENT, IDC_VORTANE_GAMMA_CORRECTION, IDC_VORTANE_CONTRAST_EDIT, IDC_VORTANE_CONTRAST_TRACK,
    IDC_VORTANE_GAMMA_EDIT, IDC_VORTANE_GAMMA_TRACK, IDC_VORTANE_HUE_EDIT, IDC_VORTANE_HUE_TRACK,
    IDC_VORTANE_SATURATION_EDIT, IDC_VORTANE_SATURATION_TRACK, IDC_VORTANE_LIGHTNESS_EDIT,
    IDC_VORTANE_LIGHTNESS_TRACK, IDC_VORTANE_SELECTION_LOW_EDIT, IDC_VORTANE_SELECTION_LOW_TRACK,
    IDC_VORTANE_SELECTION_HIGH_EDIT, IDC_VORTANE_SELECTION_HIGH_TRACK, IDC_VORTANE_SELECTION_SOFTEN_EDIT,
    IDC_VORTANE_SELECTION_SOFTEN_TRACK, IDC_VORTANE_SELECTION_CLIMAX_EDIT, IDC_VORTANE_SELECTION_CLIMAX_TRACK,
    IDC_VORTANE_USE_SIZE_SELECTION, IDC_VORTANE_BLEND_MODE, IDC_VORTANE_SELECTION_SHOW, IDC_VORTANE_RANDOMIZE,
    IDC_VORTANE_RANDOMIZE_TRACK, IDC_VORTANE_RANDOMIZE_EDIT, IDC_VORTANE_RESET, IDC_VORTANE_UNDO, IDC_VORTANE_REDO,
    IDC_VORTANE_FIXED_PREVIEW, IDC_VORTANE_ZOOM_OUT, IDC_VORTANE_ZOOM_IN, IDC_VORTANE_ZOOM_TEXT,
    IDC_VORTANE_PRESETS, IDC_VORTANE_PRESETS_OPEN, IDC_VORTANE_PRESETS_DELETE, IDC_VORTANE_PRESETS_SAVE,
    IDC_VORTANE_HIDE_HANDLE,
};

// Readiness test for the script: the zoom text stays empty until the panel has shown its first
// preview.
bool Shown(Person& p) { return !p.Text(IDC_VORTANE_ZOOM_TEXT).empty(); }

class VortanePanel : public PanelMenuRun {
protected:
    // Each test loads the deliverable with Vortane's registry key and runs it on BlockPicture(3).
    VortanePanel() : PanelMenuRun(VortanePath(), kRegistryKey, BlockPicture(3)) {}
};

TEST_F(VortanePanel, TheModeSwitchesTheGradientBoxAndOkRecordsTheChoice)
{
    DialogScript script;
    // Ready once the first preview is shown: the panel has been initialised.
    script.AddWhen("the first preview shown", Shown, [](Person& p) {
        ExpectPanelFrameShown(p, "Vortane V1.1", kAllControls);
        EXPECT_EQ(p.Text(IDC_VORTANE_INTENSITY_EDIT), "1");
        // Combo sizes: two modes, 23 blend modes and four selection views; the scripting test's
        // blend value of 24 lies past this list.
        EXPECT_EQ(SendMessageA(p.Control(IDC_VORTANE_MODE), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageA(p.Control(IDC_VORTANE_BLEND_MODE), CB_GETCOUNT, 0, 0), 23);
        EXPECT_EQ(SendMessageA(p.Control(IDC_VORTANE_SELECTION_SHOW), CB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(p.Selection(IDC_VORTANE_MODE), 0);
        EXPECT_EQ(p.Selection(IDC_VORTANE_BLEND_MODE), 0);
        EXPECT_TRUE(p.Checked(IDC_VORTANE_GAMMA_CORRECTION));
        EXPECT_TRUE(p.Enabled(IDC_VORTANE_MODE));
        // The gradient box starts disabled in the first mode; the mode switch steps below work it
        // from there.
        EXPECT_FALSE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT));
        EXPECT_FALSE(p.Enabled(IDC_VORTANE_USE_SIZE_SELECTION)) << "no selection";
        for (int nId : kColourControls)
            EXPECT_TRUE(p.Enabled(nId)) << nId;
    });
    // This last step runs after the mode switch steps, and the run must finish three steps in all,
    // the readiness step counted.
    AddModeSwitchSteps(script, IDC_VORTANE_MODE, IDC_VORTANE_INVERT_GRADIENT, [](Person& p) {
        p.Key(IDC_VORTANE_BLEND_MODE, VK_DOWN);
        p.Key(IDC_VORTANE_BLEND_MODE, VK_DOWN);
        // Two presses of the down key from index 0 reach index 2, which is recorded as BLND 3, so
        // the recorded blend value is the list index plus one.
        EXPECT_EQ(p.Selection(IDC_VORTANE_BLEND_MODE), 2);
        p.Type(IDC_VORTANE_INTENSITY_EDIT, "1.5");
        // Leaving the edit before OK lets the recorded INTE of 1.5 show that the typed text was
        // taken.
        p.LeaveField();
        p.Click(IDOK);
    });
    // ASSERT, so the recorded values are never read after a failed run.
    ASSERT_EQ(script.Run(m_Host), noErr) << m_Host.Error();
    EXPECT_EQ(script.StepsDone(), 3u);
    ASSERT_TRUE(m_Host.HasRecorded());
    // As many items as VortaneDefaults, one per scripted key.
    EXPECT_EQ(m_Host.Recorded().size(), 21u);
    EXPECT_EQ(RecordedItem(m_Host, "MODE"), DescriptorItem::Integer(pfFourCC("MODE"), 2));
    EXPECT_EQ(RecordedItem(m_Host, "INGR"), DescriptorItem::Bool(pfFourCC("INGR"), true));
    EXPECT_EQ(RecordedItem(m_Host, "BLND"), DescriptorItem::Integer(pfFourCC("BLND"), 3));
    EXPECT_EQ(RecordedItem(m_Host, "INTE"), DescriptorItem::Float(pfFourCC("INTE"), 1.5));
    // A changed result shows the filter rendered rather than handing the image back.
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
    ExpectNothingLeftBehind(m_Host, "after OK");
}

TEST_F(VortanePanel, TheColourControlsAndModeFollowTheImageAndTheStrengthSwitchTheSelection)
{
    RunOnColourGreyColour(IDC_VORTANE_ZOOM_TEXT, [](const ImageRun& r, Person& p) {
        // Three colour channels mark the colour runs; the grey run must disable the colour
        // controls.
        const bool bColour = r.nColours == 3;
        for (int nId : kColourControls)
            EXPECT_EQ(p.Enabled(nId), bColour) << r.szWhat << ", " << nId;
        // The size selection switch is enabled only when the run's image carries a mask.
        EXPECT_EQ(p.Enabled(IDC_VORTANE_USE_SIZE_SELECTION), r.bMask) << r.szWhat;
        EXPECT_TRUE(p.Enabled(IDC_VORTANE_BLEND_MODE)) << r.szWhat;
        ExpectModeFollowsTheImage(p, r.szWhat, bColour, IDC_VORTANE_MODE, IDC_VORTANE_INVERT_GRADIENT);
    });
}

}  // namespace
