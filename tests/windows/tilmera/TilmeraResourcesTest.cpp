// Tilmera.8bf's dialogs, read from the library without running any of its
// code, against its documentation: the panel (dialog 101) control by
// control, and the About box's group box and text field. (Its property list
// and dictionary: TilmeraHostTest.)
#include "DialogTemplate.h"
#include "ModuleResource.h"
#include "TilmeraHostSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace tilmerahost;

namespace {

// Reads the raw bytes of one resource from the deliverable by type and numeric id;
// MAKEINTRESOURCEA turns the integer id into the pointer form that Windows resource lookup takes
// for numbered resources.
std::vector<uint8_t> Resource(const char* szType, int nId)
{
    return ModuleResourceBytes(TilmeraPath(), szType, MAKEINTRESOURCEA(nId));
}

// Each entry is id, kind, text, x, y, width, height; -1 stands for the labels and group boxes that
// carry no id. The order is the template's item order, which is the panel's tab order, so moving
// an entry makes ExpectControls fail. The table matches TilmeraTraits::kPanel in TilmeraHostTest
// entry for entry, so a change must be made in both.
const PanelControl kPanel[] = {
    {1, ControlKind::DefaultButton, "OK", 39, 331, 50, 14},
    {2, ControlKind::Button, "Cancel", 89, 331, 50, 14},
    {1014, ControlKind::Edit, "", 60, 9, 28, 13},
    {1016, ControlKind::Edit, "", 89, 9, 28, 13},
    {1011, ControlKind::Trackbar, "", 34, 23, 114, 16},
    {1013, ControlKind::Edit, "", 148, 24, 28, 13},
    {1020, ControlKind::Trackbar, "", 34, 39, 114, 16},
    {1021, ControlKind::Edit, "", 148, 40, 28, 13},
    {1022, ControlKind::Trackbar, "", 34, 55, 114, 16},
    {1023, ControlKind::Edit, "", 148, 56, 28, 13},
    {1027, ControlKind::Trackbar, "", 34, 71, 114, 16},
    {1030, ControlKind::Edit, "", 147, 72, 28, 13},
    {1029, ControlKind::Trackbar, "", 34, 87, 114, 16},
    {1032, ControlKind::Edit, "", 147, 88, 28, 13},
    {1035, ControlKind::Trackbar, "", 34, 103, 114, 16},
    {1036, ControlKind::Edit, "", 147, 104, 28, 13},
    {1009, ControlKind::List, "", 79, 120, 88, 222},
    {1012, ControlKind::List, "", 79, 133, 88, 222},
    {1017, ControlKind::Edit, "", 2, 197, 40, 13},
    {1018, ControlKind::Edit, "", 47, 197, 40, 13},
    {1019, ControlKind::Edit, "", 92, 197, 40, 13},
    {1024, ControlKind::Edit, "", 137, 197, 40, 13},
    {1081, ControlKind::Placeholder, "", 73, 213, 70, 19},
    {1028, ControlKind::Trackbar, "", 33, 235, 115, 16},
    {1031, ControlKind::Edit, "", 148, 236, 28, 13},
    {1033, ControlKind::Trackbar, "", 33, 251, 115, 16},
    {1034, ControlKind::Edit, "", 148, 253, 28, 13},
    {-1, ControlKind::GroupBox, "", 0, 264, 183, 65},
    {-1, ControlKind::Label, "size", 3, 24, 30, 13},
    {-1, ControlKind::CentredGroupBox, "options", 0, 0, 183, 269},
    {-1, ControlKind::Label, "aspect", 3, 72, 30, 13},
    {-1, ControlKind::Label, "outside X assume", 13, 120, 66, 13},
    {-1, ControlKind::Label, "falloff", 3, 236, 29, 13},
    {-1, ControlKind::Label, "outside Y assume", 13, 133, 66, 13},
    {-1, ControlKind::Label, "x-position", 20, 9, 40, 13},
    {-1, ControlKind::Label, "y-position", 117, 9, 40, 13},
    {1077, ControlKind::Placeholder, "", 2, 162, 40, 35},
    {-1, ControlKind::Label, "orientation", 2, 149, 40, 13},
    {1078, ControlKind::Placeholder, "", 47, 162, 40, 35},
    {-1, ControlKind::Label, "plane", 47, 149, 40, 13},
    {1079, ControlKind::Placeholder, "", 92, 162, 40, 35},
    {-1, ControlKind::Label, "z-axis", 92, 149, 40, 13},
    {-1, ControlKind::Label, "repeat x", 3, 40, 30, 13},
    {-1, ControlKind::Label, "repeat y", 3, 56, 30, 13},
    {-1, ControlKind::Label, "shear", 3, 88, 30, 13},
    {1080, ControlKind::Placeholder, "", 137, 162, 40, 35},
    {-1, ControlKind::Label, "shear", 137, 149, 40, 13},
    {-1, ControlKind::Label, "f. curve", 3, 253, 29, 13},
    {-1, ControlKind::Label, "antialias", 3, 104, 30, 13},
    {-1, ControlKind::Label, "outside color", 19, 216, 52, 13},
    {1040, ControlKind::Button, "randomize", 3, 272, 38, 11},
    {1068, ControlKind::Trackbar, "", 41, 270, 106, 15},
    {1069, ControlKind::Edit, "", 147, 271, 28, 12},
    {1025, ControlKind::Button, "reset", 3, 284, 38, 11},
    {1004, ControlKind::Button, "undo", 3, 295, 38, 11},
    {1010, ControlKind::Button, "redo", 3, 306, 38, 11},
    {1082, ControlKind::CheckBox, "fixed preview", 3, 318, 56, 10},
    {1006, ControlKind::Button, "-", 53, 287, 21, 16},
    {1005, ControlKind::Button, "+", 111, 287, 21, 16},
    {1001, ControlKind::SortedList, "", 53, 305, 80, 86},
    {1015, ControlKind::Button, "open...", 147, 285, 29, 11},
    {1003, ControlKind::Button, "delete", 147, 296, 29, 11},
    {1002, ControlKind::Button, "save...", 147, 307, 29, 11},
    {1083, ControlKind::LeftTextCheckBox, "hide handle", 119, 319, 53, 10},
    {1007, ControlKind::Static, "", 79, 289, 27, 13},
};

TEST(TilmeraResources, PanelHoldsTheDocumentedControlsInTabOrder)
{
    const DialogTemplate panel = DialogTemplate::Parse(Resource(MAKEINTRESOURCEA(5), 101));  // RT_DIALOG
    // Stops the test here if the bytes did not parse, so that ExpectPanelFrame and ExpectControls
    // never read a broken template.
    ASSERT_TRUE(panel.bValid);
    // The same 183 by 346 frame and caption that TilmeraTraits gives for the run-time panel.
    ExpectPanelFrame(panel, 183, 346, "Tilmera V1.1");
    ExpectControls(panel, kPanel);
}

TEST(TilmeraResources, AboutBoxNamesThePlugInAboveItsText)
{
    // Dialog 111 is read with the same dialog resource type as the panel.
    const DialogTemplate about = DialogTemplate::Parse(Resource(MAKEINTRESOURCEA(5), 111));
    ASSERT_TRUE(about.bValid);
    EXPECT_EQ(about.GroupBoxCaption(), "Tilmera");
    // Ids belong to one dialog: 1083 is the About box's text field here, while in the panel the
    // same number is the "hide handle" check box.
    const DialogControl* pText = about.Find(1083);
    // A missing control gives a null pointer, so this must stop the test before the fields below
    // are read.
    ASSERT_NE(pText, nullptr);
    // The text field's rectangle as documented: origin 16, 19 and size 146 by 83, in the
    // template's own units.
    EXPECT_EQ(pText->x, 16);
    EXPECT_EQ(pText->y, 19);
    EXPECT_EQ(pText->cx, 146);
    EXPECT_EQ(pText->cy, 83);
}

}  // namespace
