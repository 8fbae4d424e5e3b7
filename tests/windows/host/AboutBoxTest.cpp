// Each plug-in's About box is its own: dialog 111 of its library, with its
// caption in the group box and its text field where its layout puts it. The
// templates are read from the built libraries without running them; a
// library that is not built is skipped, one built without the box fails.
#include "DialogTemplate.h"
#include "ModuleResource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct AboutCase {
    const char* szPlugin;
    const char* szGroupCaption;
    int16_t nBoxHeight;
    int16_t aText[4];  // x, y, width, height
};

const AboutCase kAboutCases[] = {
    {"Orbelle", "Orbelle:", 130, {16, 18, 146, 84}},
    {"Tessaro", "Tessaro:", 130, {16, 17, 146, 86}},
    {"Tilmera", "Tilmera", 130, {16, 19, 146, 83}},
    {"Quadrill", "Quadrill:", 130, {16, 18, 146, 85}},
    {"Vortane", "Vortane:", 129, {16, 19, 146, 84}},
    {"Probe", "Probe:", 130, {16, 18, 146, 84}},
};

void PrintTo(const AboutCase& c, std::ostream* os)
{
    *os << c.szPlugin;
}

class AboutBoxes : public ::testing::TestWithParam<AboutCase> {};

}  // namespace

TEST_P(AboutBoxes, AreThePlugInsOwn)
{
    const AboutCase& c = GetParam();
    const std::string strPath = std::string(PF_BIN_DIR "/") + c.szPlugin + ".8bf";
    if (GetFileAttributesA(strPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << c.szPlugin << " is not built";
    const std::vector<uint8_t> lstBytes = ModuleResourceBytes(strPath.c_str(), MAKEINTRESOURCEA(5) /* RT_DIALOG */,
                                                              MAKEINTRESOURCEA(111));
    ASSERT_FALSE(lstBytes.empty()) << c.szPlugin << " has no About box of its own (dialog 111): its resource "
                                   << "script names it with PF_ABOUT_BOX of framework/dialog/pfAboutBox.rh";
    const DialogTemplate dialog = DialogTemplate::Parse(lstBytes);
    ASSERT_TRUE(dialog.bValid) << "an extended dialog template";
    EXPECT_EQ(dialog.strCaption, "About");
    EXPECT_EQ(dialog.cx, 177);
    EXPECT_EQ(dialog.cy, c.nBoxHeight);
    const PanelControl kControls[] = {
        {IDOK, ControlKind::DefaultButton, "OK", 61, 110, 50, 14},
        {-1, ControlKind::GroupBox, c.szGroupCaption, 7, 5, 163, 123},
        {1083, ControlKind::Static, "", c.aText[0], c.aText[1], c.aText[2], c.aText[3]},
    };
    ExpectControls(dialog, kControls);
    if (dialog.lstControls.size() == 3) {
        const DialogControl& text = dialog.lstControls[2];
        EXPECT_EQ(text.nStyle & SS_TYPEMASK, static_cast<uint32_t>(SS_LEFT));
        EXPECT_TRUE(text.nStyle & WS_GROUP);
    }
}

INSTANTIATE_TEST_SUITE_P(PlugIns, AboutBoxes, ::testing::ValuesIn(kAboutCases),
                         [](const ::testing::TestParamInfo<AboutCase>& info) {
                             return std::string(info.param.szPlugin);
                         });
