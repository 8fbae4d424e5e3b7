/*
 * Parses an extended dialog template with a bounds-checked little-endian cursor, then checks the
 * result against expected panel layouts using non-fatal gtest expectations. Parse reads the
 * header, then each control from a 4-byte boundary, turning ordinal class names into the
 * predefined class names. Any read past the end clears the cursor's flag and leaves the template
 * invalid. ExpectControls walks the parsed controls beside the expected rows. For each row,
 * ExpectControlKind checks the class and the pfDialogStyle bits that must be set or clear for its
 * kind.
 */
#include "DialogTemplate.h"

namespace {

// Holds a reference to the bytes, so the vector must outlive the cursor. Once a read would pass
// the end, bOk stays false and every later read returns 0.
struct Cursor {
    const std::vector<uint8_t>& bytes;
    size_t nPos = 0;
    bool bOk = true;

    uint16_t U16()
    {
        if (nPos + 2 > bytes.size()) {
            bOk = false;
            return 0;
        }
        // Little-endian: the bytes 0x34, 0x12 give 0x1234.
        const uint16_t v = static_cast<uint16_t>(bytes[nPos] | (bytes[nPos + 1] << 8));
        nPos += 2;
        return v;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32()
    {
        // Reading the low word in its own statement fixes the order of the two reads; inside a
        // single expression the calls would be unsequenced.
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    void Skip(size_t n) { nPos += n; }
    // Rounds up to a multiple of 4: 6 becomes 8, and 8 stays 8.
    void Align4() { nPos = (nPos + 3) & ~size_t(3); }
    // A zero-terminated UTF-16 text, kept as Latin-1.
    std::string Wide()
    {
        std::string s;
        // Stops at the terminating zero or at the end of the data, whichever comes first.
        for (uint16_t ch = U16(); ch != 0 && bOk; ch = U16())
            s += static_cast<char>(ch);
        return s;
    }
    // Empty for none, "#n" for an ordinal, else the text.
    std::string NameOrOrdinal()
    {
        // The words 0xFFFF, 0x0082 give "#130". Any other first word is the first character of a
        // text, so the position is rewound and the text is read from there.
        const size_t nStart = nPos;
        const uint16_t first = U16();
        if (first == 0)
            return std::string();
        if (first == 0xFFFF)
            return "#" + std::to_string(U16());
        nPos = nStart;
        return Wide();
    }
};

std::string ClassName(const std::string& str)
{
    static const char* const astrPredefined[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};
    // Ordinals 0x80 to 0x85 ("#128" to "#133") map in order to the six names. Other names are
    // lower-cased in ASCII only, so "Msctls_Trackbar32" becomes "msctls_trackbar32".
    for (int i = 0; i < 6; ++i)
        if (str == "#" + std::to_string(0x80 + i))
            return astrPredefined[i];
    std::string lower = str;
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

}  // namespace

DialogTemplate DialogTemplate::Parse(const std::vector<uint8_t>& bytes)
{
    DialogTemplate t;
    Cursor c{bytes};
    // Version 1 followed by the signature 0xFFFF marks the extended form. If the version differs,
    // the signature is not read, and the default template with bValid false is returned.
    if (c.U16() != 1 || c.U16() != 0xFFFF)
        return t;
    c.U32();  // help id
    t.nExStyle = c.U32();
    t.nStyle = c.U32();
    const uint16_t nControls = c.U16();
    t.x = c.I16();
    t.y = c.I16();
    t.cx = c.I16();
    t.cy = c.I16();
    c.NameOrOrdinal();  // menu
    c.NameOrOrdinal();  // window class
    t.strCaption = c.Wide();
    // The font block is present only with this style bit; otherwise nPointSize stays 0 and strFont
    // stays empty.
    if (t.nStyle & 0x40) {  // DS_SETFONT
        t.nPointSize = c.U16();
        c.U16();  // weight
        c.U16();  // italic, character set
        t.strFont = c.Wide();
    }
    // The loop stops at the first failed read, so a short buffer yields fewer controls.
    for (uint16_t i = 0; i < nControls && c.bOk; ++i) {
        // Each control starts on a 4-byte boundary counted from the start of the bytes.
        c.Align4();
        DialogControl control;
        c.U32();  // help id
        control.nExStyle = c.U32();
        control.nStyle = c.U32();
        control.x = c.I16();
        control.y = c.I16();
        control.cx = c.I16();
        control.cy = c.I16();
        control.nId = static_cast<int32_t>(c.U32());
        control.strClass = ClassName(c.NameOrOrdinal());
        control.strText = c.NameOrOrdinal();
        // The creation data begins with a word that gives the count of bytes following it.
        c.Skip(c.U16());  // creation data
        t.lstControls.push_back(control);
    }
    // For example, a header announcing 5 controls over bytes that run out in the fourth gives
    // bValid false.
    t.bValid = c.bOk && t.lstControls.size() == nControls;
    return t;
}

// The class and the style bits that make a control of the kind.
void ExpectControlKind(const DialogControl& c, ControlKind kind, const std::string& strWhere)
{
    // The button type is the low four style bits, so push, default push, check box and group box
    // are told apart by equality, not by single bits.
    const uint32_t nButtonType = c.nStyle & pfDialogStyle::kButtonType;
    const uint32_t kEdit = pfDialogStyle::kEditCentre | pfDialogStyle::kEditAutoScroll | pfDialogStyle::kBorder;
    const uint32_t kTrack = pfDialogStyle::kTrackBoth | pfDialogStyle::kTrackNoTicks;
    const bool bVisible = (c.nStyle & pfDialogStyle::kVisible) != 0;
    switch (kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button:
        EXPECT_EQ(c.strClass, "button") << strWhere;
        EXPECT_EQ(nButtonType, kind == ControlKind::Button ? pfDialogStyle::kPushButton : pfDialogStyle::kDefPushButton)
            << strWhere;
        break;
    case ControlKind::Edit:
        EXPECT_EQ(c.strClass, "edit") << strWhere;
        EXPECT_EQ(c.nStyle & kEdit, kEdit) << strWhere;
        break;
    case ControlKind::Trackbar:
        EXPECT_EQ(c.strClass, "msctls_trackbar32") << strWhere;
        EXPECT_EQ(c.nStyle & kTrack, kTrack) << strWhere;
        break;
    case ControlKind::List:
    case ControlKind::SortedList:
        EXPECT_EQ(c.strClass, "combobox") << strWhere;
        EXPECT_EQ(c.nStyle & pfDialogStyle::kComboType, pfDialogStyle::kDropDownList) << strWhere;
        EXPECT_NE(c.nStyle & pfDialogStyle::kVScroll, 0u) << strWhere;
        // The sort bit must be set for SortedList and clear for List.
        EXPECT_EQ((c.nStyle & pfDialogStyle::kComboSort) != 0, kind == ControlKind::SortedList) << strWhere;
        break;
    case ControlKind::Placeholder:
    case ControlKind::Label:
    case ControlKind::Static:
        EXPECT_EQ(c.strClass, "static") << strWhere;
        if (kind == ControlKind::Label) {
            EXPECT_EQ(c.nStyle & pfDialogStyle::kStaticType, pfDialogStyle::kStaticCentre) << strWhere;
        }
        break;
    case ControlKind::GroupBox:
    case ControlKind::CentredGroupBox:
        EXPECT_EQ(c.strClass, "button") << strWhere;
        EXPECT_EQ(nButtonType, pfDialogStyle::kGroupBox) << strWhere;
        // Both bits of 0x300 must be set, so a left or right alignment bit alone does not count as
        // centred.
        EXPECT_EQ((c.nStyle & pfDialogStyle::kButtonCentre) == pfDialogStyle::kButtonCentre,
                  kind == ControlKind::CentredGroupBox)
            << strWhere;
        break;
    case ControlKind::CheckBox:
    case ControlKind::LeftTextCheckBox:
    case ControlKind::PushLikeCheckBox:
        EXPECT_EQ(c.strClass, "button") << strWhere;
        EXPECT_EQ(nButtonType, pfDialogStyle::kAutoCheckBox) << strWhere;
        // A plain check box must have neither left text nor the push-like bit; each other kind
        // must have exactly its own bit.
        EXPECT_EQ((c.nStyle & pfDialogStyle::kLeftText) != 0, kind == ControlKind::LeftTextCheckBox) << strWhere;
        EXPECT_EQ((c.nStyle & pfDialogStyle::kPushLike) != 0, kind == ControlKind::PushLikeCheckBox) << strWhere;
        break;
    }
    // Only Placeholder must be hidden; every other kind must be visible.
    EXPECT_EQ(bVisible, kind != ControlKind::Placeholder) << strWhere;
}

// A plug-in's panel: captioned, with a system menu and a modal frame, font
// "MS Sans Serif" at 8 points, at (0, 0) with the size given, its caption
// beginning with strCaption.
void ExpectPanelFrame(const DialogTemplate& panel, int16_t cx, int16_t cy, const std::string& strCaption)
{
    // WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, DS_SETFONT, DS_ABSALIGN.
    const uint32_t nStyles = 0x00C00000 | 0x00080000 | 0x80 | 0x40 | 0x01;
    // Other style bits may be set as well, but the extended style must be exactly 0.
    EXPECT_EQ(panel.nStyle & nStyles, nStyles);
    EXPECT_EQ(panel.nExStyle, 0u);
    EXPECT_EQ(panel.x, 0);
    EXPECT_EQ(panel.y, 0);
    EXPECT_EQ(panel.cx, cx);
    EXPECT_EQ(panel.cy, cy);
    EXPECT_EQ(panel.strFont, "MS Sans Serif");
    EXPECT_EQ(panel.nPointSize, 8);
    // rfind with position 0 tests for a prefix, so a caption "Sharpen 2" passes for strCaption
    // "Sharpen".
    EXPECT_EQ(panel.strCaption.rfind(strCaption, 0), 0u) << panel.strCaption;
}

// Every control of a panel in template order: id, text, rectangle, kind.
void ExpectControls(const DialogTemplate& panel, const PanelControl* pRows, size_t nRows)
{
    // ASSERT_EQ returns from the function on a count mismatch, so neither list is indexed past its
    // end.
    ASSERT_EQ(panel.lstControls.size(), nRows);
    for (size_t i = 0; i < nRows; ++i) {
        const DialogControl& c = panel.lstControls[i];
        const PanelControl& row = pRows[i];
        // Names the 1-based position and the expected id, for example "control 3 (1005)".
        const std::string strWhere = "control " + std::to_string(i + 1) + " (" + std::to_string(row.nId) + ")";
        EXPECT_EQ(c.nId, row.nId) << strWhere;
        EXPECT_EQ(c.strText, row.strText) << strWhere;
        EXPECT_EQ(c.x, row.x) << strWhere;
        EXPECT_EQ(c.y, row.y) << strWhere;
        EXPECT_EQ(c.cx, row.cx) << strWhere;
        EXPECT_EQ(c.cy, row.cy) << strWhere;
        ExpectControlKind(c, row.kind, strWhere);
    }
}
