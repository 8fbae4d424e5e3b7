// Vortane's panel as a person works it: a menu run of Vortane.8bf opens the
// dialog and a script of steps, run on the dialog's own thread, reads the
// controls, switches the mode back and forth, ticks the gradient box, picks
// a blend mode, types an intensity and presses OK; the host then holds what
// was chosen. Between runs of one loaded library the colour controls and
// the mode follow the image, the strength switch the selection.
#include "../dialog/DialogDriver.h"
#include "VortaneHostSupport.h"
#include "VortanePanel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace vortanehost;

namespace {

const int kColourControls[] = {IDC_VORTANE_HUE_EDIT,        IDC_VORTANE_HUE_TRACK,       IDC_VORTANE_SATURATION_EDIT,
                               IDC_VORTANE_SATURATION_TRACK, IDC_VORTANE_LIGHTNESS_EDIT, IDC_VORTANE_LIGHTNESS_TRACK};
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

TestImage Picture(int32_t nColours)
{
    TestImage image(96, 72, nColours, false, 8);
    for (int32_t y = 0; y < 72; ++y)
        for (int32_t x = 0; x < 96; ++x)
            for (int32_t p = 0; p < nColours; ++p)
                image.Set(x, y, p, uint16_t(((x / 12 + y / 9) % 2) * 180 + p * 30 + 20));
    return image;
}

bool Shown(Person& p) { return !p.Text(IDC_VORTANE_ZOOM_TEXT).empty(); }

class VortanePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetFileAttributesA(VortanePath()), INVALID_FILE_ATTRIBUTES) << VortanePath();
        // Values remembered by an earlier run must not decide these.
        RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey);
        ASSERT_TRUE(m_Host.Load(VortanePath())) << m_Host.Error();
        m_Host.SetImage(Picture(3));
        // A menu run: no descriptor, so the dialog is shown.
        m_Host.Options().fDescriptor = false;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey); }

    DescriptorItem Recorded(const char (&strKey)[5])
    {
        for (const DescriptorItem& item : m_Host.Recorded())
            if (item.nKey == pfFourCC(strKey))
                return item;
        ADD_FAILURE() << "nothing recorded under " << strKey;
        return DescriptorItem{};
    }

    TestHost m_Host;
};

TEST_F(VortanePanel, TheModeSwitchesTheGradientBoxAndOkRecordsTheChoice)
{
    DialogScript script;
    // Ready once the first preview is shown: the panel has been initialised.
    script.AddWhen("the first preview shown", Shown, [](Person& p) {
        char caption[256] = {};
        GetWindowTextA(p.Dialog().hPanel, caption, sizeof caption);
        EXPECT_EQ(std::string(caption).rfind("Vortane V1.1", 0), 0u) << caption;
        for (int nId : kAllControls)
            EXPECT_NE(p.Control(nId), nullptr) << nId;
        EXPECT_EQ(p.Text(IDC_VORTANE_INTENSITY_EDIT), "1");
        EXPECT_EQ(SendMessageA(p.Control(IDC_VORTANE_MODE), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageA(p.Control(IDC_VORTANE_BLEND_MODE), CB_GETCOUNT, 0, 0), 23);
        EXPECT_EQ(SendMessageA(p.Control(IDC_VORTANE_SELECTION_SHOW), CB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(p.Selection(IDC_VORTANE_MODE), 0);
        EXPECT_EQ(p.Selection(IDC_VORTANE_BLEND_MODE), 0);
        EXPECT_TRUE(p.Checked(IDC_VORTANE_GAMMA_CORRECTION));
        EXPECT_TRUE(p.Enabled(IDC_VORTANE_MODE));
        EXPECT_FALSE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT));
        EXPECT_FALSE(p.Enabled(IDC_VORTANE_USE_SIZE_SELECTION)) << "no selection";
        for (int nId : kColourControls)
            EXPECT_TRUE(p.Enabled(nId)) << nId;
    });
    script.Add([](Person& p) {
        p.Key(IDC_VORTANE_MODE, VK_DOWN);
        EXPECT_EQ(p.Selection(IDC_VORTANE_MODE), 1);
        EXPECT_TRUE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT));
        p.Click(IDC_VORTANE_INVERT_GRADIENT);
        EXPECT_TRUE(p.Checked(IDC_VORTANE_INVERT_GRADIENT));
    });
    script.Add([](Person& p) {
        // Back to "normal": the box is disabled but keeps its value.
        p.Key(IDC_VORTANE_MODE, VK_UP);
        EXPECT_EQ(p.Selection(IDC_VORTANE_MODE), 0);
        EXPECT_FALSE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT));
        EXPECT_TRUE(p.Checked(IDC_VORTANE_INVERT_GRADIENT));
        p.Key(IDC_VORTANE_MODE, VK_DOWN);
        EXPECT_TRUE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT));
        p.Key(IDC_VORTANE_BLEND_MODE, VK_DOWN);
        p.Key(IDC_VORTANE_BLEND_MODE, VK_DOWN);
        EXPECT_EQ(p.Selection(IDC_VORTANE_BLEND_MODE), 2);
        p.Type(IDC_VORTANE_INTENSITY_EDIT, "1.5");
        p.LeaveField();
        p.Click(IDOK);
    });
    ASSERT_EQ(script.Run(m_Host), noErr) << m_Host.Error();
    EXPECT_EQ(script.StepsDone(), 3u);
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_EQ(m_Host.Recorded().size(), 21u);
    EXPECT_EQ(Recorded("MODE"), DescriptorItem::Integer(pfFourCC("MODE"), 2));
    EXPECT_EQ(Recorded("INGR"), DescriptorItem::Bool(pfFourCC("INGR"), true));
    EXPECT_EQ(Recorded("BLND"), DescriptorItem::Integer(pfFourCC("BLND"), 3));
    EXPECT_EQ(Recorded("INTE"), DescriptorItem::Float(pfFourCC("INTE"), 1.5));
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
    ExpectNothingLeftBehind(m_Host, "after OK");
}

TEST_F(VortanePanel, TheColourControlsAndModeFollowTheImageAndTheStrengthSwitchTheSelection)
{
    TestImage mask(96, 72, 1, false, 8);
    for (int32_t y = 0; y < 72; ++y)
        for (int32_t x = 0; x < 96; ++x)
            mask.Set(x, y, 0, uint16_t(x * 2));
    struct Run {
        const char* szWhat;
        int32_t nColours;
        bool bMask;
        bool bColour;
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
        script.AddWhen("the first preview shown", Shown, [&r](Person& p) {
            EXPECT_EQ(p.Enabled(IDC_VORTANE_MODE), r.bColour) << r.szWhat;
            for (int nId : kColourControls)
                EXPECT_EQ(p.Enabled(nId), r.bColour) << r.szWhat << ", " << nId;
            EXPECT_EQ(p.Enabled(IDC_VORTANE_USE_SIZE_SELECTION), r.bMask) << r.szWhat;
            EXPECT_TRUE(p.Enabled(IDC_VORTANE_BLEND_MODE)) << r.szWhat;
            if (r.bColour) {
                // Chosen here, the mode is taken back to "normal" by the grey
                // image that follows.
                p.Key(IDC_VORTANE_MODE, VK_DOWN);
                EXPECT_TRUE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT)) << r.szWhat;
            } else {
                EXPECT_EQ(p.Selection(IDC_VORTANE_MODE), 0) << r.szWhat;
                EXPECT_FALSE(p.Enabled(IDC_VORTANE_INVERT_GRADIENT)) << r.szWhat;
            }
            p.Click(IDOK);
        });
        ASSERT_EQ(script.Run(m_Host), noErr) << r.szWhat << ": " << m_Host.Error();
        EXPECT_EQ(script.StepsDone(), 1u) << r.szWhat;
        ExpectNothingLeftBehind(m_Host, r.szWhat);
    }
}

}  // namespace
