// Each plug-in's About box is its own: dialog 111 of its library, with its
// caption in the group box and its text field where its layout puts it. The
// templates are read from the built libraries without running them; a
// library that is not built is skipped, one built without the box fails.
#include "ModuleResource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct DialogItem {
    uint32_t nId = 0;
    uint32_t nStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t nClassAtom = 0;  // 0x0080 button, 0x0082 static
    std::string strText;
};

struct DialogTemplate {
    bool bRead = false;
    int16_t cx = 0, cy = 0;
    std::string strCaption;
    std::vector<DialogItem> lstItems;
};

// Reads the extended dialog template that resource compilers write.
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<uint8_t>& lstBytes) : m_lstBytes(lstBytes) {}

    DialogTemplate Read()
    {
        DialogTemplate dialog;
        if (Word() != 1 || Word() != 0xFFFF)
            return dialog;
        Skip(8);  // help id, extended style
        const uint32_t nStyle = Dword();
        const uint16_t nItems = Word();
        Skip(4);  // x, y
        dialog.cx = static_cast<int16_t>(Word());
        dialog.cy = static_cast<int16_t>(Word());
        NameOrOrdinal();  // menu
        NameOrOrdinal();  // class
        dialog.strCaption = String();
        if (nStyle & DS_SETFONT) {
            Skip(6);
            String();
        }
        for (uint16_t i = 0; i < nItems && m_bOk; ++i) {
            Align();
            DialogItem item;
            Skip(8);  // help id, extended style
            item.nStyle = Dword();
            item.x = static_cast<int16_t>(Word());
            item.y = static_cast<int16_t>(Word());
            item.cx = static_cast<int16_t>(Word());
            item.cy = static_cast<int16_t>(Word());
            item.nId = Dword();
            item.nClassAtom = NameOrOrdinal();
            item.strText = String();
            Skip(Word());  // creation data
            dialog.lstItems.push_back(item);
        }
        dialog.bRead = m_bOk;
        return dialog;
    }

private:
    uint16_t Word()
    {
        if (m_nAt + 2 > m_lstBytes.size()) {
            m_bOk = false;
            return 0;
        }
        const uint16_t n = static_cast<uint16_t>(m_lstBytes[m_nAt] | (m_lstBytes[m_nAt + 1] << 8));
        m_nAt += 2;
        return n;
    }
    uint32_t Dword()
    {
        const uint32_t nLow = Word();
        return nLow | (static_cast<uint32_t>(Word()) << 16);
    }
    void Skip(size_t n) { m_nAt += n; }
    void Align() { m_nAt = (m_nAt + 3) & ~size_t(3); }
    // The ordinal, or 0 for a string (which is read past).
    uint16_t NameOrOrdinal()
    {
        const uint16_t n = Word();
        if (n == 0xFFFF)
            return Word();
        if (n != 0)
            String();
        return 0;
    }
    // Zero-terminated UTF-16; the captions here are plain ASCII.
    std::string String()
    {
        std::string s;
        for (uint16_t c = Word(); c != 0 && m_bOk; c = Word())
            s += static_cast<char>(c);
        return s;
    }

    const std::vector<uint8_t>& m_lstBytes;
    size_t m_nAt = 0;
    bool m_bOk = true;
};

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
    const DialogTemplate dialog = TemplateReader(lstBytes).Read();
    ASSERT_TRUE(dialog.bRead) << "an extended dialog template";
    EXPECT_EQ(dialog.strCaption, "About");
    EXPECT_EQ(dialog.cx, 177);
    EXPECT_EQ(dialog.cy, c.nBoxHeight);
    ASSERT_EQ(dialog.lstItems.size(), 3u);

    const DialogItem& ok = dialog.lstItems[0];
    EXPECT_EQ(ok.nId, static_cast<uint32_t>(IDOK));
    EXPECT_EQ(ok.strText, "OK");
    EXPECT_EQ(ok.nStyle & 0xF, static_cast<uint32_t>(BS_DEFPUSHBUTTON));
    EXPECT_EQ((std::vector<int16_t>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<int16_t>{61, 110, 50, 14}));

    const DialogItem& group = dialog.lstItems[1];
    EXPECT_EQ(group.nClassAtom, 0x0080);
    EXPECT_EQ(group.nStyle & 0xF, static_cast<uint32_t>(BS_GROUPBOX));
    EXPECT_EQ(group.strText, c.szGroupCaption);
    EXPECT_EQ((std::vector<int16_t>{group.x, group.y, group.cx, group.cy}), (std::vector<int16_t>{7, 5, 163, 123}));

    const DialogItem& text = dialog.lstItems[2];
    EXPECT_EQ(text.nId, 1083u);
    EXPECT_EQ(text.nClassAtom, 0x0082);
    EXPECT_EQ(text.nStyle & SS_TYPEMASK, static_cast<uint32_t>(SS_LEFT));
    EXPECT_TRUE(text.nStyle & WS_GROUP);
    EXPECT_EQ(text.strText, "");
    EXPECT_EQ((std::vector<int16_t>{text.x, text.y, text.cx, text.cy}),
              (std::vector<int16_t>{c.aText[0], c.aText[1], c.aText[2], c.aText[3]}));
}

INSTANTIATE_TEST_SUITE_P(PlugIns, AboutBoxes, ::testing::ValuesIn(kAboutCases),
                         [](const ::testing::TestParamInfo<AboutCase>& info) {
                             return std::string(info.param.szPlugin);
                         });
