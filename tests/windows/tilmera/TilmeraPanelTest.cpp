// Tilmera's panel as a person works it: a menu run of Tilmera.8bf opens the
// dialog and a script of steps, run on the dialog's own thread, reads the
// controls at their defaults, types a size and an angle of more than a turn,
// picks an outside mode, sees the angle folded by the next preview, resets
// and undoes the reset, and presses OK; the host then holds what was chosen.
#include "PluginRuns.h"
#include "TilmeraHostSupport.h"
#include "TilmeraPanel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace tilmerahost;

namespace {

// Every control of the panel with an id of its own, in the template's order.
const int kAllControls[] = {
    IDOK, IDCANCEL, IDC_TILMERA_ORIGIN_X, IDC_TILMERA_ORIGIN_Y, IDC_TILMERA_SIZE_TRACK, IDC_TILMERA_SIZE_EDIT,
    IDC_TILMERA_REPEAT_X_TRACK, IDC_TILMERA_REPEAT_X_EDIT, IDC_TILMERA_REPEAT_Y_TRACK, IDC_TILMERA_REPEAT_Y_EDIT,
    IDC_TILMERA_ASPECT_TRACK, IDC_TILMERA_ASPECT_EDIT, IDC_TILMERA_SHEAR_TRACK, IDC_TILMERA_SHEAR_EDIT,
    IDC_TILMERA_ANTIALIAS_TRACK, IDC_TILMERA_ANTIALIAS_EDIT, IDC_TILMERA_OUTSIDE_X, IDC_TILMERA_OUTSIDE_Y,
    IDC_TILMERA_ORIENTATION_DEGREES, IDC_TILMERA_PLANE_DEGREES, IDC_TILMERA_AXIS_DEGREES,
    IDC_TILMERA_SHEAR_ORIENTATION_DEGREES, IDC_TILMERA_OUTSIDE_SWATCH, IDC_TILMERA_FALLOFF_TRACK,
    IDC_TILMERA_FALLOFF_EDIT, IDC_TILMERA_FALLOFF_CURVE_TRACK, IDC_TILMERA_FALLOFF_CURVE_EDIT,
    IDC_TILMERA_ORIENTATION_DIAL, IDC_TILMERA_PLANE_DIAL, IDC_TILMERA_AXIS_DIAL, IDC_TILMERA_SHEAR_ORIENTATION_DIAL,
    IDC_TILMERA_RANDOMIZE, IDC_TILMERA_RANDOMIZE_TRACK, IDC_TILMERA_RANDOMIZE_EDIT, IDC_TILMERA_RESET,
    IDC_TILMERA_UNDO, IDC_TILMERA_REDO, IDC_TILMERA_FIXED_PREVIEW, IDC_TILMERA_ZOOM_OUT, IDC_TILMERA_ZOOM_IN,
    IDC_TILMERA_PRESETS, IDC_TILMERA_PRESETS_OPEN, IDC_TILMERA_PRESETS_DELETE, IDC_TILMERA_PRESETS_SAVE,
    IDC_TILMERA_HIDE_HANDLE, IDC_TILMERA_ZOOM_TEXT,
};
// The rectangles in which the panel paints its dials and its swatch.
const int kPlaceholders[] = {IDC_TILMERA_ORIENTATION_DIAL, IDC_TILMERA_PLANE_DIAL, IDC_TILMERA_AXIS_DIAL,
                             IDC_TILMERA_SHEAR_ORIENTATION_DIAL, IDC_TILMERA_OUTSIDE_SWATCH};

double Number(const Person& p, int nId)
{
    return std::atof(p.Text(nId).c_str());
}

class TilmeraPanel : public PanelMenuRun {
protected:
    TilmeraPanel() : PanelMenuRun(TilmeraPath(), kRegistryKey, BlockPicture(3)) {}
};

TEST_F(TilmeraPanel, ChoicesShowFoldResetUndoAndAreRecordedOnOk)
{
    DialogScript script;
    // Ready once the first preview is shown: the panel has been initialised.
    script.AddWhen("the first preview's zoom text", [](Person& p) { return !p.Text(IDC_TILMERA_ZOOM_TEXT).empty(); },
                   [](Person& p) {
        ExpectPanelFrameShown(p, "Tilmera V1.1", kAllControls);
        for (int nId : kPlaceholders)
            EXPECT_FALSE(IsWindowVisible(p.Control(nId))) << nId;
        for (int nId : {IDC_TILMERA_OUTSIDE_X, IDC_TILMERA_OUTSIDE_Y}) {
            EXPECT_EQ(SendMessageA(p.Control(nId), CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(p.Selection(nId), 1) << "mirror image";
        }
        EXPECT_EQ(Number(p, IDC_TILMERA_SIZE_EDIT), 0.5);
        EXPECT_EQ(Number(p, IDC_TILMERA_REPEAT_X_EDIT), 2.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_REPEAT_Y_EDIT), 2.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_FALLOFF_EDIT), 0.2);
        EXPECT_EQ(Number(p, IDC_TILMERA_FALLOFF_CURVE_EDIT), 1.5);
        EXPECT_EQ(Number(p, IDC_TILMERA_ANTIALIAS_EDIT), 0.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_ORIENTATION_DEGREES), 0.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_RANDOMIZE_EDIT), 0.05);

        p.Type(IDC_TILMERA_SIZE_EDIT, "1.5");
        p.Type(IDC_TILMERA_ORIENTATION_DEGREES, "400");
        p.LeaveField();
        p.Key(IDC_TILMERA_OUTSIDE_X, VK_DOWN);
        EXPECT_EQ(p.Selection(IDC_TILMERA_OUTSIDE_X), 2) << "repeat image";
    });
    // The preview of the new values folds the angle and shows it folded.
    script.AddWhen("the orientation folded to 40 by the next preview",
                   [](Person& p) { return Number(p, IDC_TILMERA_ORIENTATION_DEGREES) == 40.0; }, [](Person& p) {
        EXPECT_EQ(Number(p, IDC_TILMERA_ORIENTATION_DEGREES), 40.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_SIZE_EDIT), 1.5);
        p.Click(IDC_TILMERA_RESET);
        EXPECT_EQ(Number(p, IDC_TILMERA_SIZE_EDIT), 0.5);
        EXPECT_EQ(Number(p, IDC_TILMERA_ORIENTATION_DEGREES), 0.0);
        EXPECT_EQ(p.Selection(IDC_TILMERA_OUTSIDE_X), 1);
        EXPECT_EQ(Number(p, IDC_TILMERA_RANDOMIZE_EDIT), 0.05) << "reset keeps the randomizing amount";
        EXPECT_TRUE(p.Enabled(IDC_TILMERA_UNDO));
    });
    script.Add([](Person& p) {
        // One undo takes the whole reset back.
        p.Click(IDC_TILMERA_UNDO);
        EXPECT_EQ(Number(p, IDC_TILMERA_SIZE_EDIT), 1.5);
        EXPECT_EQ(Number(p, IDC_TILMERA_ORIENTATION_DEGREES), 40.0);
        EXPECT_EQ(p.Selection(IDC_TILMERA_OUTSIDE_X), 2);
        p.Click(IDOK);
    });
    ASSERT_EQ(script.Run(m_Host), noErr) << m_Host.Error();
    EXPECT_EQ(script.StepsDone(), 3u);
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_EQ(RecordedItem(m_Host, "SIZE"), DescriptorItem::Float(pfFourCC("SIZE"), 1.5));
    EXPECT_EQ(RecordedItem(m_Host, "ORIN"), DescriptorItem::Float(pfFourCC("ORIN"), 40.0));
    EXPECT_EQ(RecordedItem(m_Host, "OUTX"), DescriptorItem::Integer(pfFourCC("OUTX"), 3));
    EXPECT_EQ(RecordedItem(m_Host, "OUTY"), DescriptorItem::Integer(pfFourCC("OUTY"), 2));
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
    ExpectNothingLeftBehind(m_Host, "after OK");
}

TEST_F(TilmeraPanel, RandomizeChangesThePlaneButNotTheAntialiasAndIsOneUndoStep)
{
    DialogScript script;
    script.AddWhen("the first preview's zoom text", [](Person& p) { return !p.Text(IDC_TILMERA_ZOOM_TEXT).empty(); },
                   [](Person& p) {
        p.Type(IDC_TILMERA_ANTIALIAS_EDIT, "2");
        p.Type(IDC_TILMERA_RANDOMIZE_EDIT, "0.5");
        p.LeaveField();
        p.Click(IDC_TILMERA_RANDOMIZE);
        EXPECT_EQ(Number(p, IDC_TILMERA_ANTIALIAS_EDIT), 2.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_RANDOMIZE_EDIT), 0.5);
        const bool bChanged = Number(p, IDC_TILMERA_SIZE_EDIT) != 0.5 || Number(p, IDC_TILMERA_REPEAT_X_EDIT) != 2.0 ||
                              Number(p, IDC_TILMERA_FALLOFF_EDIT) != 0.2 ||
                              Number(p, IDC_TILMERA_PLANE_DEGREES) != 0.0;
        EXPECT_TRUE(bChanged) << "a randomize of 0.5 moves the plane's values";
        p.Click(IDC_TILMERA_UNDO);
        EXPECT_EQ(Number(p, IDC_TILMERA_SIZE_EDIT), 0.5);
        EXPECT_EQ(Number(p, IDC_TILMERA_REPEAT_X_EDIT), 2.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_FALLOFF_EDIT), 0.2);
        EXPECT_EQ(Number(p, IDC_TILMERA_PLANE_DEGREES), 0.0);
        EXPECT_EQ(Number(p, IDC_TILMERA_ANTIALIAS_EDIT), 2.0);
        p.Click(IDCANCEL);
    });
    EXPECT_EQ(script.Run(m_Host), userCanceledErr) << m_Host.Error();
    EXPECT_EQ(script.StepsDone(), 1u);
    ExpectNothingLeftBehind(m_Host, "after Cancel");
}

}  // namespace
