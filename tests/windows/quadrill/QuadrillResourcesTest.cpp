// Quadrill.8bf's dialogs, read from the library without running any of its
// code, against its documentation: the panel (dialog 101) control by
// control, and the About box (dialog 111). (Its property list and
// dictionary: QuadrillHostTest.)
#include "DialogTemplate.h"
#include "ModuleResource.h"
#include "QuadrillHostSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

using namespace quadrillhost;

namespace {

// Reads resource type 5 (RT_DIALOG) with the numeric id nId straight from the library file and
// parses the template; MAKEINTRESOURCEA turns the integer into the id form that resource lookup
// takes.
DialogTemplate Dialog(int nId)
{
    return DialogTemplate::Parse(ModuleResourceBytes(QuadrillPath(), MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(nId)));
}

// Expected panel rows as id, kind, text, x, y, width and height in the template's dialog units; -1
// marks controls without an id of their own, and the rows follow the order the test name calls tab
// order.
const PanelControl kPanel[] = {
    {1, ControlKind::DefaultButton, "OK", 39, 172, 50, 14},
    {2, ControlKind::Button, "Cancel", 89, 172, 50, 14},
    {1011, ControlKind::Trackbar, "Slider1", 33, 8, 115, 16},
    {1013, ControlKind::Edit, "", 148, 10, 28, 13},
    {1027, ControlKind::Trackbar, "Slider1", 33, 24, 115, 16},
    {1030, ControlKind::Edit, "", 148, 26, 28, 13},
    {1028, ControlKind::Trackbar, "Slider1", 33, 40, 115, 16},
    {1031, ControlKind::Edit, "", 148, 41, 28, 13},
    {1009, ControlKind::List, "", 78, 56, 88, 222},
    {1012, ControlKind::List, "", 78, 69, 88, 222},
    {1014, ControlKind::List, "", 37, 82, 60, 222},
    {1076, ControlKind::CheckBox, "gamma correction", 102, 83, 69, 11},
    {1077, ControlKind::CheckBox, "invert gradient X", 13, 96, 64, 11},
    {1078, ControlKind::CheckBox, "invert gradient Y", 102, 96, 64, 11},
    {-1, ControlKind::CentredGroupBox, "options", 0, 0, 181, 110},
    {-1, ControlKind::GroupBox, "", 0, 105, 181, 65},
    {-1, ControlKind::Label, "radius", 4, 10, 29, 13},
    {-1, ControlKind::Label, "aspect", 4, 25, 29, 13},
    {-1, ControlKind::Label, "outside X assume", 12, 56, 66, 13},
    {-1, ControlKind::Label, "outside Y assume", 12, 69, 66, 13},
    {1080, ControlKind::Label, "focus", 4, 41, 29, 13},
    {-1, ControlKind::Label, "mode", 12, 82, 24, 13},
    {1040, ControlKind::Button, "randomize", 4, 113, 38, 11},
    {1068, ControlKind::Trackbar, "Slider1", 42, 111, 106, 15},
    {1069, ControlKind::Edit, "", 148, 112, 28, 12},
    {1008, ControlKind::Button, "reset", 4, 125, 38, 11},
    {1004, ControlKind::Button, "undo", 4, 136, 38, 11},
    {1010, ControlKind::Button, "redo", 4, 147, 38, 11},
    {1079, ControlKind::CheckBox, "fixed preview", 4, 159, 56, 10},
    {1006, ControlKind::Button, "-", 54, 128, 21, 16},
    {1005, ControlKind::Button, "+", 112, 128, 21, 16},
    {1001, ControlKind::SortedList, "", 54, 146, 80, 86},
    {1015, ControlKind::Button, "open...", 148, 126, 29, 11},
    {1003, ControlKind::Button, "delete", 148, 137, 29, 11},
    {1002, ControlKind::Button, "save...", 148, 148, 29, 11},
    {1007, ControlKind::Label, "", 80, 130, 27, 13},
};

TEST(QuadrillResources, PanelHoldsTheDocumentedControlsInTabOrder)
{
    // Checks the file first, so a missing build fails with its path rather than as an unreadable
    // template.
    ASSERT_NE(GetFileAttributesA(QuadrillPath()), INVALID_FILE_ATTRIBUTES) << QuadrillPath();
    const DialogTemplate panel = Dialog(101);
    // Stops here when parsing failed, since every later check reads the parsed fields.
    ASSERT_TRUE(panel.bValid);
    ExpectPanelFrame(panel, 181, 186, "Quadrill V1.1");
    ExpectControls(panel, kPanel);
}

// Only three About controls are looked up, one by one, so their order and any other controls in
// the box do not matter here.
TEST(QuadrillResources, AboutBoxNamesThePlugInAboveItsText)
{
    const DialogTemplate about = Dialog(111);
    ASSERT_TRUE(about.bValid);
    EXPECT_EQ(about.strCaption, "About");
    EXPECT_EQ(about.cx, 177);
    EXPECT_EQ(about.cy, 130);
    // Rows are matched by both id and text, because an id of -1 alone could match any control
    // without its own id.
    const PanelControl kAbout[] = {
        {-1, ControlKind::GroupBox, "Quadrill:", 7, 5, 163, 123},
        {1083, ControlKind::Static, "", 16, 18, 146, 85},
        {1, ControlKind::DefaultButton, "OK", 61, 110, 50, 14},
    };
    for (const PanelControl& row : kAbout) {
        // When several controls match a row, the last one found is the one checked.
        const DialogControl* pControl = nullptr;
        for (const DialogControl& c : about.lstControls)
            if (c.nId == row.nId && c.strText == row.strText)
                pControl = &c;
        // Must stop the loop here, because the lines below dereference pControl.
        ASSERT_NE(pControl, nullptr) << row.strText;
        EXPECT_EQ(pControl->x, row.x) << row.strText;
        EXPECT_EQ(pControl->y, row.y) << row.strText;
        EXPECT_EQ(pControl->cx, row.cx) << row.strText;
        EXPECT_EQ(pControl->cy, row.cy) << row.strText;
        ExpectControlKind(*pControl, row.kind, row.strText);
    }
}

}  // namespace
