// Tessaro's panel as the host shows it: a menu run of Tessaro.8bf opens the
// dialog; a second thread, in place of a person, finds the panel, waits for
// the selection controls to take the state that the host's mask calls for,
// notes what the panel shows and presses OK.
#include "Patience.h"
#include "TessaroPanel.h"
#include "TestHost.h"
#include "pfParameterTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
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

BOOL CALLBACK FindPanel(HWND hWnd, LPARAM lParam)
{
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    if (nProcess != GetCurrentProcessId() || !IsWindowVisible(hWnd) || GetDlgItem(hWnd, IDC_TESSARO_ALTER) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// Watches for the panel on its own thread; closes it with OK once the
// selection controls are as expected, or when the patience runs out whatever
// they are.
class PanelWatcher {
public:
    explicit PanelWatcher(bool bSelectionEnabled)
        : m_Thread([this, bSelectionEnabled] { Watch(bSelectionEnabled); })
    {
    }
    ~PanelWatcher() { Join(); }
    // After the host's call has returned.
    const PanelSeen& Seen()
    {
        Join();
        return m_Seen;
    }

private:
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Watch(bool bSelectionEnabled)
    {
        HWND hPanel = nullptr;
        if (!WaitUntil([&] {
                EnumWindows(FindPanel, reinterpret_cast<LPARAM>(&hPanel));
                return hPanel != nullptr;
            }))
            return;
        WaitUntil([&] { return Settled(hPanel, bSelectionEnabled); });
        Note(hPanel, bSelectionEnabled);
        PostMessageA(hPanel, WM_COMMAND, IDOK, 0);
    }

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
    std::thread m_Thread;
};

class TessaroPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetFileAttributesA(TessaroPath()), INVALID_FILE_ATTRIBUTES) << TessaroPath();
        // Values remembered by an earlier run must not decide these.
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Velmora\\Photoshop\\Tessaro");
        ASSERT_TRUE(m_Host.Load(TessaroPath())) << m_Host.Error();
        TestImage image(120, 90, 3, false, 8);
        for (int32_t y = 0; y < 90; ++y)
            for (int32_t x = 0; x < 120; ++x)
                for (int32_t p = 0; p < 3; ++p)
                    image.Set(x, y, p, uint16_t((x * 5 + y * 3 + p * 70) % 256));
        m_Host.SetImage(image);
        // A menu run: no descriptor, so the dialog is shown.
        m_Host.Options().fDescriptor = false;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Velmora\\Photoshop\\Tessaro"); }

    TestHost m_Host;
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
