// Tessaro's panel as the host shows it: a menu run of Tessaro.8bf opens the
// dialog; a second thread, in place of a person, finds the panel, waits for
// the selection controls to take the state that the host's mask calls for,
// notes what the panel shows and presses OK.
#include "PluginRuns.h"
#include "Patience.h"
#include "TessaroPanel.h"
#include "TestHost.h"
#include "pfParameterTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const char* TessaroPath() { return PF_BIN_DIR "/Tessaro.8bf"; }

// The selection's controls and labels, and controls that stay enabled.
const int kSelectionControls[] = {IDC_TESSARO_ALTER, IDC_TESSARO_ALTER_LABEL, IDC_TESSARO_SCALE_EDIT,
                                  IDC_TESSARO_SCALE_TRACK, IDC_TESSARO_SCALE_LABEL};
const int kOtherControls[] = {IDC_TESSARO_ORIGIN_X,      IDC_TESSARO_RESOLUTION_EDIT, IDC_TESSARO_RESOLUTION_TRACK,
                              IDC_TESSARO_ASPECT_EDIT,   IDC_TESSARO_ORIENTATION_DEGREES, IDC_TESSARO_AXIS_DEGREES,
                              IDC_TESSARO_ANTIALIAS_EDIT, IDC_TESSARO_RANDOMIZE};
// Every control of the panel with an id of its own.
const int kAllControls[] = {
    IDOK, IDCANCEL, IDC_TESSARO_ORIGIN_X, IDC_TESSARO_ORIGIN_Y, IDC_TESSARO_RESOLUTION_EDIT,
    IDC_TESSARO_RESOLUTION_TRACK, IDC_TESSARO_ASPECT_EDIT, IDC_TESSARO_ASPECT_TRACK, IDC_TESSARO_ORIENTATION_DIAL,
    IDC_TESSARO_ORIENTATION_DEGREES, IDC_TESSARO_PLANE_DIAL, IDC_TESSARO_PLANE_DEGREES, IDC_TESSARO_AXIS_DIAL,
    IDC_TESSARO_AXIS_DEGREES, IDC_TESSARO_ANTIALIAS_EDIT, IDC_TESSARO_ANTIALIAS_TRACK, IDC_TESSARO_ALTER,
    IDC_TESSARO_ALTER_LABEL, IDC_TESSARO_SCALE_EDIT, IDC_TESSARO_SCALE_TRACK, IDC_TESSARO_SCALE_LABEL,
    IDC_TESSARO_RANDOMIZE, IDC_TESSARO_RANDOMIZE_TRACK, IDC_TESSARO_RANDOMIZE_EDIT, IDC_TESSARO_RESET,
    IDC_TESSARO_UNDO, IDC_TESSARO_REDO, IDC_TESSARO_FIXED_PREVIEW, IDC_TESSARO_ZOOM_OUT, IDC_TESSARO_ZOOM_IN,
    IDC_TESSARO_ZOOM_TEXT, IDC_TESSARO_PRESETS, IDC_TESSARO_PRESETS_OPEN, IDC_TESSARO_PRESETS_DELETE,
    IDC_TESSARO_PRESETS_SAVE, IDC_TESSARO_HIDE_HANDLE,
};

struct PanelSeen {
    bool bFound = false;
    bool bSettled = false;  // the selection controls reached the expected state
    std::string strCaption;
    std::vector<int> lstMissing;     // ids without a control
    std::vector<int> lstWrongState;  // ids enabled or disabled against expectation
    int nAlterEntries = -1;
};

// Watches for the panel on its own thread; closes it with OK once the
// selection controls are as expected, or when the patience runs out whatever
// they are.
class PanelWatcher {
public:
    explicit PanelWatcher(bool bSelectionEnabled)
        : m_Person(IDC_TESSARO_ALTER, [this, bSelectionEnabled](HWND hPanel) {
              WaitUntil([&] { return Settled(hPanel, bSelectionEnabled); });
              Note(hPanel, bSelectionEnabled);
          })
    {
    }
    // After the host's call has returned.
    const PanelSeen& Seen()
    {
        m_Person.Join();
        return m_Seen;
    }

private:
    static bool Settled(HWND hPanel, bool bSelectionEnabled)
    {
        for (int nId : kSelectionControls)
            if ((IsWindowEnabled(GetDlgItem(hPanel, nId)) != FALSE) != bSelectionEnabled)
                return false;
        return true;
    }

    void Note(HWND hPanel, bool bSelectionEnabled)
    {
        m_Seen.bFound = true;
        m_Seen.bSettled = Settled(hPanel, bSelectionEnabled);
        char caption[256] = {};
        GetWindowTextA(hPanel, caption, sizeof caption);
        m_Seen.strCaption = caption;
        for (int nId : kAllControls)
            if (GetDlgItem(hPanel, nId) == nullptr)
                m_Seen.lstMissing.push_back(nId);
        for (int nId : kSelectionControls)
            if ((IsWindowEnabled(GetDlgItem(hPanel, nId)) != FALSE) != bSelectionEnabled)
                m_Seen.lstWrongState.push_back(nId);
        for (int nId : kOtherControls)
            if (!IsWindowEnabled(GetDlgItem(hPanel, nId)))
                m_Seen.lstWrongState.push_back(nId);
        m_Seen.nAlterEntries = static_cast<int>(SendMessageA(GetDlgItem(hPanel, IDC_TESSARO_ALTER), CB_GETCOUNT, 0, 0));
    }

    PanelSeen m_Seen;
    PanelOnOtherThread m_Person;  // last: it starts watching once the rest is made
};

class TessaroPanel : public PanelMenuRun {
protected:
    TessaroPanel() : PanelMenuRun(TessaroPath(), "SOFTWARE\\Velmora\\Photoshop\\Tessaro", GradientPicture()) {}
};

TEST_F(TessaroPanel, SelectionControlsAreEnabledOnlyWhenTheHostHandsAMask)
{
    TestImage mask(120, 90, 1, false, 8);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 60; x < 120; ++x)
            mask.Set(x, y, 0, 255);
    // The same loaded object goes from disabled to enabled and back.
    for (bool bMask : {false, true, false}) {
        const std::string strRun = bMask ? "with a mask" : "without a mask";
        if (bMask) {
            std::string strError;
            ASSERT_TRUE(m_Host.SetMask(mask, strError)) << strError;
        } else {
            m_Host.ClearMask();
        }
        PanelWatcher watcher(bMask);
        ASSERT_EQ(m_Host.RunFilter(), noErr) << strRun << ": " << m_Host.Error();
        const PanelSeen& seen = watcher.Seen();
        ASSERT_TRUE(seen.bFound) << strRun;
        EXPECT_TRUE(seen.bSettled) << strRun;
        EXPECT_TRUE(seen.lstWrongState.empty()) << strRun << ", first wrong: " << seen.lstWrongState.front();
        EXPECT_TRUE(seen.lstMissing.empty()) << strRun << ", first missing: " << seen.lstMissing.front();
        EXPECT_EQ(seen.strCaption.rfind("Tessaro V1.1", 0), 0u) << seen.strCaption;
        EXPECT_EQ(seen.nAlterEntries, 4);

        // OK records every scripted value, the two selection keys among them.
        ASSERT_TRUE(m_Host.HasRecorded()) << strRun;
        std::vector<DescriptorKeyID> lstKeys;
        for (const DescriptorItem& item : m_Host.Recorded())
            lstKeys.push_back(item.nKey);
        const std::vector<DescriptorKeyID> lstExpected = {
            pfFourCC("ORIX"), pfFourCC("ORIY"), pfFourCC("RESO"), pfFourCC("ASPE"), pfFourCC("ORIN"),
            pfFourCC("PLOR"), pfFourCC("PLAX"), pfFourCC("ANTI"), pfFourCC("SEAL"), pfFourCC("SESC")};
        EXPECT_EQ(lstKeys, lstExpected) << strRun;
        EXPECT_EQ(m_Host.BuffersLeft(), 0) << strRun;
        EXPECT_EQ(m_Host.HandlesLeft(), 0) << strRun;
        EXPECT_EQ(m_Host.TokensLeft(), 0) << strRun;
    }
}

}  // namespace
