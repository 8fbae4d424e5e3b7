// Reads an extended dialog template (the bytes of a dialog resource) back
// into its header and controls, as the dialog manager reads it, and checks
// a panel's controls against the rows of a plug-in's documentation.
#ifndef TESTS_WINDOWS_SUPPORT_DIALOGTEMPLATE_H
#define TESTS_WINDOWS_SUPPORT_DIALOGTEMPLATE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DialogControl {
    uint32_t nExStyle = 0;
    uint32_t nStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    int32_t nId = 0;
    std::string strClass;  // lower case; the predefined classes by name
    std::string strText;
};

struct DialogTemplate {
    bool bValid = false;  // an extended template, read to its end
    uint32_t nExStyle = 0;
    uint32_t nStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string strCaption;
    uint16_t nPointSize = 0;
    std::string strFont;
    std::vector<DialogControl> lstControls;

    // The control with the id, or null (-1 and other shared ids: the first).
    const DialogControl* Find(int32_t nId) const
    {
        for (const DialogControl& c : lstControls)
            if (c.nId == nId)
                return &c;
        return nullptr;
    }

    // The caption of the first group box; empty when there is none.
    std::string GroupBoxCaption() const
    {
        for (const DialogControl& c : lstControls)
            if (c.strClass == "button" && (c.nStyle & 0x0F) == 0x07)  // BS_GROUPBOX
                return c.strText;
        return std::string();
    }

    static DialogTemplate Parse(const std::vector<uint8_t>& bytes);
};

// The style bits that the kinds of control are told apart by.
namespace pfDialogStyle {
constexpr uint32_t kVisible = 0x10000000;       // WS_VISIBLE
constexpr uint32_t kBorder = 0x00800000;        // WS_BORDER
constexpr uint32_t kVScroll = 0x00200000;       // WS_VSCROLL
constexpr uint32_t kButtonType = 0x0F;          // BS_TYPEMASK
constexpr uint32_t kPushButton = 0x00;          // BS_PUSHBUTTON
constexpr uint32_t kDefPushButton = 0x01;       // BS_DEFPUSHBUTTON
constexpr uint32_t kAutoCheckBox = 0x03;        // BS_AUTOCHECKBOX
constexpr uint32_t kGroupBox = 0x07;            // BS_GROUPBOX
constexpr uint32_t kLeftText = 0x20;            // BS_LEFTTEXT
constexpr uint32_t kPushLike = 0x1000;          // BS_PUSHLIKE
constexpr uint32_t kButtonCentre = 0x300;       // BS_CENTER
constexpr uint32_t kEditCentre = 0x01;          // ES_CENTER
constexpr uint32_t kEditAutoScroll = 0x80;      // ES_AUTOHSCROLL
constexpr uint32_t kTrackBoth = 0x08;           // TBS_BOTH
constexpr uint32_t kTrackNoTicks = 0x10;        // TBS_NOTICKS
constexpr uint32_t kComboType = 0x03;
constexpr uint32_t kDropDownList = 0x03;        // CBS_DROPDOWNLIST
constexpr uint32_t kComboSort = 0x100;          // CBS_SORT
constexpr uint32_t kStaticType = 0x1F;          // SS_TYPEMASK
constexpr uint32_t kStaticCentre = 0x01;        // SS_CENTER
}  // namespace pfDialogStyle

enum class ControlKind {
    DefaultButton,
    Button,
    Edit,
    Trackbar,
    List,  // drop-down list with a vertical scroll bar, unsorted
    SortedList,
    Placeholder,  // a static control that is not visible
    GroupBox,
    CentredGroupBox,
    Label,  // centred static text
    CheckBox,
    LeftTextCheckBox,
    PushLikeCheckBox,
    Static,
};

struct PanelControl {
    int32_t nId;
    ControlKind kind;
    const char* strText;
    int16_t x, y, cx, cy;
};

// The class and the style bits that make a control of the kind.
void ExpectControlKind(const DialogControl& c, ControlKind kind, const std::string& strWhere);

// A plug-in's panel: captioned, with a system menu and a modal frame, font
// "MS Sans Serif" at 8 points, at (0, 0) with the size given, its caption
// beginning with strCaption.
void ExpectPanelFrame(const DialogTemplate& panel, int16_t cx, int16_t cy, const std::string& strCaption);

// Every control of a panel in template order: id, text, rectangle, kind.
void ExpectControls(const DialogTemplate& panel, const PanelControl* pRows, size_t nRows);
template <size_t N>
void ExpectControls(const DialogTemplate& panel, const PanelControl (&rows)[N])
{
    ExpectControls(panel, rows, N);
}

#endif
