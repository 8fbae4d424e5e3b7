// The panel's preset manager and the remembered settings, driven through
// the probe plug-in as a person would: saving with the name box, the
// overwrite and delete questions, choosing and deleting presets, and what
// the registry keeps after OK and after Cancel.
#include "../../probe/ProbePanel.h"
#include "Patience.h"
#include "PresetsTestSupport.h"
#include "TestHost.h"
#include "pfRegistrySettingsWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* ProbePath()
{
    return PF_TEST_BIN_DIR "/Probe.8bf";
}

const std::string kProbeKey = "SOFTWARE\\Velmora\\Photoshop\\Probe";

enum : int {
    kList = 1001,
    kSave = 1002,
    kDelete = 1003,
    kUndo = 1004,
    kRedo = 1010,
    kOpen = 1015,
    kNameEdit = 1073,
};

struct FoundWindows {
    HWND hPanel = nullptr;
    HWND hNameBox = nullptr;
    HWND hMessageBox = nullptr;
    HWND hOpenFile = nullptr;
};

BOOL CALLBACK Collect(HWND hWnd, LPARAM lParam)
{
    auto* pFound = reinterpret_cast<FoundWindows*>(lParam);
    if (!IsWindowVisible(hWnd))
        return TRUE;
    char szCaption[64] = {};
    GetWindowTextA(hWnd, szCaption, sizeof szCaption);
    if (GetDlgItem(hWnd, kList) != nullptr && GetDlgItem(hWnd, 1007) != nullptr)
        pFound->hPanel = hWnd;
    else if (GetDlgItem(hWnd, kNameEdit) != nullptr)
        pFound->hNameBox = hWnd;
    else if (std::string(szCaption) == "Open Presets File")
        pFound->hOpenFile = hWnd;
    else if (std::string(szCaption) == "Overwrite Setting?" || std::string(szCaption) == "Delete Preset?" ||
             std::string(szCaption) == "Error")
        pFound->hMessageBox = hWnd;
    return TRUE;
}

FoundWindows Find()
{
    FoundWindows found;
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string TextOf(HWND hDlg, int nId)
{
    char szText[512] = {};
    GetDlgItemTextA(hDlg, nId, szText, sizeof szText);
    return szText;
}

std::string CaptionOf(HWND hWnd)
{
    char szText[128] = {};
    GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

// Posted, so that a step never waits inside the modal loop it opens.
void Press(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

void Choose(HWND hPanel, int nItem)
{
    HWND hList = GetDlgItem(hPanel, kList);
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    PostMessageA(hPanel, WM_COMMAND, MAKEWPARAM(kList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

std::vector<std::string> ListItems(HWND hPanel)
{
    HWND hList = GetDlgItem(hPanel, kList);
    std::vector<std::string> lstItems;
    const LRESULT nCount = SendMessageA(hList, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < nCount; ++i) {
        char szItem[300] = {};
        SendMessageA(hList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szItem));
        lstItems.push_back(szItem);
    }
    return lstItems;
}

std::string Selected(HWND hPanel)
{
    HWND hList = GetDlgItem(hPanel, kList);
    const LRESULT nItem = SendMessageA(hList, CB_GETCURSEL, 0, 0);
    if (nItem == CB_ERR)
        return "<none>";
    char szItem[300] = {};
    SendMessageA(hList, CB_GETLBTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(szItem));
    return szItem;
}

// Types into a field and leaves it, as a person would: the field's value is
// taken when it loses the focus.
void Type(HWND hPanel, int nId, const char* strText)
{
    SetFocus(GetDlgItem(hPanel, nId));
    SetDlgItemTextA(hPanel, nId, strText);
    SetFocus(GetDlgItem(hPanel, IDOK));
}

bool Enabled(HWND hPanel, int nId)
{
    return IsWindowEnabled(GetDlgItem(hPanel, nId)) != FALSE;
}

// Steps run on a timer on the dialog's thread, while the dialog's loop, a
// name box or a message box dispatches. A step returns false to be tried
// again at the next look (it waits for its window). Should a step's window
// not come within minutes, the script fails naming it, gives up and closes
// whatever is open, so a failing test never hangs.
class Script {
public:
    void Add(std::string strAwaited, std::function<bool(const FoundWindows&)> step)
    {
        m_lstSteps.push_back(Step{std::move(strAwaited), std::move(step)});
    }
    // Steps that act once on the panel.
    void OnPanel(std::function<void(HWND)> action)
    {
        Add("the panel with no other window open", [action](const FoundWindows& w) {
            if (w.hPanel == nullptr || w.hNameBox != nullptr || w.hMessageBox != nullptr || w.hOpenFile != nullptr)
                return false;
            action(w.hPanel);
            return true;
        });
    }
    void OnNameBox(std::function<void(HWND)> action)
    {
        Add("the preset name box", [action](const FoundWindows& w) {
            if (w.hNameBox == nullptr || w.hMessageBox != nullptr)
                return false;
            action(w.hNameBox);
            return true;
        });
    }
    // Types a path into the file dialog and confirms it.
    void ChooseFile(const std::string& strPath)
    {
        Add("the file dialog", [strPath](const FoundWindows& w) {
            if (w.hOpenFile == nullptr)
                return false;
            // The file name field of the explorer-style dialog, or of the old one.
            const int nField = GetDlgItem(w.hOpenFile, 1148) != nullptr ? 1148 : 1152;
            SetDlgItemTextA(w.hOpenFile, nField, strPath.c_str());
            Press(w.hOpenFile, IDOK);
            return true;
        });
    }
    void OnMessageBox(std::function<void(HWND)> action)
    {
        Add("a message box", [action](const FoundWindows& w) {
            if (w.hMessageBox == nullptr)
                return false;
            action(w.hMessageBox);
            return true;
        });
    }

    OSErr Run(TestHost& host)
    {
        s_pCurrent = this;
        m_nWaitStart = GetTickCount64();
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 20, &Script::Tick);
        const OSErr nResult = host.RunFilter();
        KillTimer(nullptr, nTimer);
        s_pCurrent = nullptr;
        EXPECT_EQ(m_nNext, m_lstSteps.size()) << "the script stopped at step " << m_nNext;
        return nResult;
    }

private:
    static constexpr uint64_t kDeadlineMs = std::chrono::milliseconds(kPatience).count();

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Script* p = s_pCurrent;
        if (p == nullptr || p->m_bBusy)
            return;
        p->m_bBusy = true;
        const FoundWindows w = Find();
        if (!p->m_bGaveUp && p->m_nNext < p->m_lstSteps.size() &&
            GetTickCount64() - p->m_nWaitStart >= kDeadlineMs) {
            ADD_FAILURE() << "step " << p->m_nNext + 1 << " waited " << kDeadlineMs / 1000 << " s for "
                          << p->m_lstSteps[p->m_nNext].strAwaited << " in vain";
            p->m_bGaveUp = true;
        }
        if (!p->m_bGaveUp && p->m_nNext < p->m_lstSteps.size()) {
            if (p->m_lstSteps[p->m_nNext].act(w)) {
                ++p->m_nNext;
                p->m_nWaitStart = GetTickCount64();
            }
        } else {
            if (w.hOpenFile != nullptr)
                Press(w.hOpenFile, IDCANCEL);
            else if (w.hMessageBox != nullptr)
                Press(w.hMessageBox, IDNO);
            else if (w.hNameBox != nullptr)
                Press(w.hNameBox, IDCANCEL);
            else if (w.hPanel != nullptr)
                Press(w.hPanel, IDCANCEL);
        }
        p->m_bBusy = false;
    }

    struct Step {
        std::string strAwaited;
        std::function<bool(const FoundWindows&)> act;
    };
    std::vector<Step> m_lstSteps;
    size_t m_nNext = 0;
    uint64_t m_nWaitStart = 0;
    bool m_bGaveUp = false;
    bool m_bBusy = false;
    static Script* s_pCurrent;
};

Script* Script::s_pCurrent = nullptr;

TestImage SmallImage()
{
    TestImage image(48, 32, 3, false, 8);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 48; ++x)
            for (int32_t p = 0; p < 3; ++p)
                image.Set(x, y, p, uint16_t((x * 5 + y * 3 + p * 70) % 256));
    return image;
}

// Other test programs drive the probe at the same time and share the
// registry of the Wine prefix: this process's current-user key is moved to
// a private one for each test, so neither sees the other's settings.
class PresetsDialog : public PresetsFileTest {
protected:
    void SetUp() override
    {
        if (GetFileAttributesA(ProbePath()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "no probe plug-in";
        m_strPrivateUser = "Software\\VelmoraTests\\Presets" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, m_strPrivateUser.c_str());
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, m_strPrivateUser.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &m_hPrivateUser, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, m_hPrivateUser), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        if (m_hPrivateUser == nullptr)
            return;
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(m_hPrivateUser);
        RegDeleteTreeA(HKEY_CURRENT_USER, m_strPrivateUser.c_str());
    }

    void LoadProbe(TestHost& host)
    {
        ASSERT_TRUE(host.Load(ProbePath())) << host.Error();
        host.SetImage(SmallImage());
        host.Options().fDescriptor = false;
    }
    void RememberPresetPath(const std::string& strFile)
    {
        pfRegistryKeyWin32 key(kProbeKey, pfRegistryKeyWin32::Access::Write);
        ASSERT_TRUE(key.IsOpen());
        key.WriteString("Preset Path", strFile);
    }
    // A value under the key or its sub-key; empty when it is missing.
    static std::vector<uint8_t> Stored(const std::string& strKey, const char* strName)
    {
        std::vector<uint8_t> lstBytes;
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return lstBytes;
        DWORD nSize = 0;
        if (RegQueryValueExA(hKey, strName, nullptr, nullptr, nullptr, &nSize) == ERROR_SUCCESS) {
            lstBytes.resize(nSize);
            RegQueryValueExA(hKey, strName, nullptr, nullptr, lstBytes.data(), &nSize);
        }
        RegCloseKey(hKey);
        return lstBytes;
    }

private:
    std::string m_strPrivateUser;
    HKEY m_hPrivateUser = nullptr;
};

TEST_F(PresetsDialog, SaveChooseAndDeleteThroughThePanel)
{
    TestHost host;
    LoadProbe(host);
    RememberPresetPath(strPath);

    Script script;
    // A new file: the list and "save..." are usable, "delete" is not.
    script.OnPanel([](HWND hPanel) {
        EXPECT_TRUE(Enabled(hPanel, kList));
        EXPECT_TRUE(Enabled(hPanel, kSave));
        EXPECT_FALSE(Enabled(hPanel, kDelete));
        EXPECT_TRUE(ListItems(hPanel).empty());
        Press(hPanel, kSave);
    });
    // Blanks and tabs become underscores, shown in the field before it closes.
    script.OnNameBox([](HWND hBox) {
        EXPECT_EQ(CaptionOf(hBox), "save as");
        EXPECT_EQ(TextOf(hBox, kNameEdit), "");
        SetDlgItemTextA(hBox, kNameEdit, "a b");
        Press(hBox, IDOK);
    });
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(ListItems(hPanel), std::vector<std::string>{"a_b"});
        EXPECT_EQ(Selected(hPanel), "a_b");
        EXPECT_TRUE(Enabled(hPanel, kDelete));
        Type(hPanel, IDC_PROBE_STEPS_EDIT, "7");
        Press(hPanel, kSave);
    });
    script.OnNameBox([](HWND hBox) {
        EXPECT_EQ(TextOf(hBox, kNameEdit), "a_b");
        SetDlgItemTextA(hBox, kNameEdit, "a_b\tlong");
        Press(hBox, IDOK);
    });
    // Cancel and Escape save nothing, whatever the field holds.
    script.OnPanel([](HWND hPanel) { Press(hPanel, kSave); });
    script.OnNameBox([](HWND hBox) {
        SetDlgItemTextA(hBox, kNameEdit, "never");
        Press(hBox, IDCANCEL);
    });
    script.OnPanel([](HWND hPanel) { Press(hPanel, kSave); });
    script.OnNameBox([](HWND hBox) {
        SetDlgItemTextA(hBox, kNameEdit, "never");
        PostMessageA(GetDlgItem(hBox, kNameEdit), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // An existing name in other letter case asks first; No returns to the box.
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(ListItems(hPanel), (std::vector<std::string>{"a_b", "a_b_long"}));
        Type(hPanel, IDC_PROBE_STEPS_EDIT, "5");
        Press(hPanel, kSave);
    });
    script.OnNameBox([](HWND hBox) {
        SetDlgItemTextA(hBox, kNameEdit, "A_B");
        Press(hBox, IDOK);
    });
    script.OnMessageBox([](HWND hBox) {
        EXPECT_EQ(CaptionOf(hBox), "Overwrite Setting?");
        EXPECT_EQ(TextOf(hBox, 0xFFFF), "There already is a preset with that name.\nOverwrite it? ");
        Press(hBox, IDNO);
    });
    script.OnNameBox([](HWND hBox) {
        EXPECT_EQ(TextOf(hBox, kNameEdit), "A_B");
        Press(hBox, IDOK);
    });
    script.OnMessageBox([](HWND hBox) { Press(hBox, IDYES); });
    // The saved preset is selected by its exact name, not the longer one
    // after it that begins the same.
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(ListItems(hPanel), (std::vector<std::string>{"a_b", "a_b_long"}));
        EXPECT_EQ(Selected(hPanel), "a_b");
        Choose(hPanel, 1);
    });
    // Choosing loads as one undo step.
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "7");
        EXPECT_EQ(Selected(hPanel), "a_b_long");
        EXPECT_TRUE(Enabled(hPanel, kUndo));
        Press(hPanel, kUndo);
    });
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "5");
        Choose(hPanel, 0);
    });
    // Deleting the first preset selects and loads the one after it, and
    // that load counts as a change: the redo offered before is gone.
    script.OnPanel([](HWND hPanel) {
        Type(hPanel, IDC_PROBE_STEPS_EDIT, "9");
        Press(hPanel, kUndo);
    });
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "5");
        EXPECT_TRUE(Enabled(hPanel, kRedo));
        Press(hPanel, kDelete);
    });
    script.OnMessageBox([](HWND hBox) {
        EXPECT_EQ(CaptionOf(hBox), "Delete Preset?");
        EXPECT_EQ(TextOf(hBox, 0xFFFF), "Really delete this preset?");
        Press(hBox, IDYES);
    });
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(ListItems(hPanel), std::vector<std::string>{"a_b_long"});
        EXPECT_EQ(Selected(hPanel), "a_b_long");
        EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "7");
        EXPECT_FALSE(Enabled(hPanel, kRedo));
        EXPECT_TRUE(Enabled(hPanel, kUndo));
        Press(hPanel, kUndo);
    });
    // Deleting the only preset leaves an empty list and loads nothing.
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "5");
        Press(hPanel, kDelete);
    });
    script.OnMessageBox([](HWND hBox) { Press(hBox, IDYES); });
    script.OnPanel([](HWND hPanel) {
        EXPECT_TRUE(ListItems(hPanel).empty());
        EXPECT_EQ(Selected(hPanel), "<none>");
        EXPECT_FALSE(Enabled(hPanel, kDelete));
        EXPECT_TRUE(Enabled(hPanel, kSave));
        EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "5");
        Press(hPanel, IDOK);
    });
    EXPECT_EQ(script.Run(host), noErr);

    EXPECT_EQ(ReadBytes(strPath), "FileOwner Probe\r\n");
    EXPECT_FALSE(Exists(TempPath()));
    const std::vector<uint8_t> lstPath = Stored(kProbeKey, "Preset Path");
    EXPECT_EQ(std::string(lstPath.begin(), lstPath.end()), strPath + '\0');
}

TEST_F(PresetsDialog, AFileOfAnotherPluginIsForgottenSilently)
{
    WriteBytes(strPath, "FileOwner Quadrill\r\n\r\nname A\r\nRadius 3\r\n");
    TestHost host;
    LoadProbe(host);
    RememberPresetPath(strPath);
    Script script;
    script.OnPanel([](HWND hPanel) {
        EXPECT_TRUE(ListItems(hPanel).empty());
        EXPECT_FALSE(Enabled(hPanel, kList));
        EXPECT_FALSE(Enabled(hPanel, kSave));
        EXPECT_FALSE(Enabled(hPanel, kDelete));
        Press(hPanel, IDCANCEL);
    });
    EXPECT_EQ(script.Run(host), userCanceledErr);
    EXPECT_EQ(Stored(kProbeKey, "Preset Path"), std::vector<uint8_t>{0});
}

TEST_F(PresetsDialog, OpenTakesOurFilesAndNamesTheOwnerOfOthers)
{
    WriteBytes(strPath, "FileOwner Probe\r\n\r\nname mine\r\nSteps 3\r\n");
    const std::string strForeign = PathOf("quadrill.cfg");
    WriteBytes(strForeign, "FileOwner Quadrill\r\n\r\nname A\r\nRadius 3\r\n");
    const std::string strNoOwner = PathOf("plain.cfg");
    WriteBytes(strNoOwner, "name A\r\nSteps 3\r\n");
    const std::string strNew = PathOf("new.cfg");
    TestHost host;
    LoadProbe(host);
    RememberPresetPath(strPath);

    Script script;
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(ListItems(hPanel), std::vector<std::string>{"mine"});
        Press(hPanel, kOpen);
    });
    script.ChooseFile(strForeign);
    script.OnMessageBox([](HWND hBox) {
        EXPECT_EQ(CaptionOf(hBox), "Error");
        EXPECT_EQ(TextOf(hBox, 0xFFFF), "The selected settings file belongs to the Filter: Quadrill");
        Press(hBox, IDOK);
    });
    // The previous file stays current.
    script.OnPanel([](HWND hPanel) {
        EXPECT_EQ(ListItems(hPanel), std::vector<std::string>{"mine"});
        Press(hPanel, kOpen);
    });
    script.ChooseFile(strNoOwner);
    script.OnMessageBox([](HWND hBox) {
        EXPECT_EQ(TextOf(hBox, 0xFFFF), "The file you selected is no valid Settingsfile.");
        Press(hBox, IDOK);
    });
    // A new name is welcome: an empty list, ready for the first save.
    script.OnPanel([](HWND hPanel) { Press(hPanel, kOpen); });
    script.ChooseFile(strNew);
    script.OnPanel([](HWND hPanel) {
        EXPECT_TRUE(ListItems(hPanel).empty());
        EXPECT_TRUE(Enabled(hPanel, kSave));
        EXPECT_FALSE(Enabled(hPanel, kDelete));
        Press(hPanel, IDCANCEL);
    });
    EXPECT_EQ(script.Run(host), userCanceledErr);
    const std::vector<uint8_t> lstPath = Stored(kProbeKey, "Preset Path");
    EXPECT_EQ(std::string(lstPath.begin(), lstPath.end()), strNew + '\0');
    EXPECT_FALSE(Exists(strNew));
}

TEST_F(PresetsDialog, LastValuesAreRememberedAfterOkOnly)
{
    const std::string strLastUsed = kProbeKey + "\\LastUsed";
    {
        // A first run: the plug-in's own values, the panel at the origin.
        TestHost host;
        LoadProbe(host);
        Script script;
        script.OnPanel([](HWND hPanel) {
            EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "2");
            RECT rc{};
            GetWindowRect(hPanel, &rc);
            EXPECT_EQ(rc.left, 0);
            EXPECT_EQ(rc.top, 0);
            Type(hPanel, IDC_PROBE_STEPS_EDIT, "7");
            Press(hPanel, IDCANCEL);
        });
        EXPECT_EQ(script.Run(host), userCanceledErr);
    }
    // Cancel stores the windows' places and options, but no values.
    EXPECT_EQ(Stored(kProbeKey, "Interface Position X").size(), 4u);
    EXPECT_EQ(Stored(kProbeKey, "Preview Position Width").size(), 4u);
    EXPECT_EQ(Stored(kProbeKey, "Interface FixedPreview"), std::vector<uint8_t>{1});
    EXPECT_TRUE(Stored(strLastUsed, "Steps").empty());
    {
        TestHost host;
        LoadProbe(host);
        Script script;
        script.OnPanel([](HWND hPanel) {
            EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "2");
            Type(hPanel, IDC_PROBE_STEPS_EDIT, "7");
            Press(hPanel, IDC_PROBE_FIXED_PREVIEW);
            SendMessageA(GetDlgItem(hPanel, IDC_PROBE_FIXED_PREVIEW), BM_SETCHECK, BST_CHECKED, 0);
            Press(hPanel, IDOK);
        });
        EXPECT_EQ(script.Run(host), noErr);
    }
    EXPECT_EQ(Stored(strLastUsed, "Steps"), (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_EQ(Stored(strLastUsed, "Center_X").size(), 8u);
    EXPECT_EQ(Stored(strLastUsed, "Tint_blue").size(), 8u);
    EXPECT_TRUE(Stored(strLastUsed, "Randomize").empty());
    EXPECT_EQ(Stored(kProbeKey, "Interface FixedPreview"), std::vector<uint8_t>{0});
    {
        // A fresh plug-in object opens with the values accepted last.
        TestHost host;
        LoadProbe(host);
        Script script;
        script.OnPanel([](HWND hPanel) {
            EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), "7");
            EXPECT_EQ(SendMessageA(GetDlgItem(hPanel, IDC_PROBE_FIXED_PREVIEW), BM_GETCHECK, 0, 0), BST_CHECKED);
            Press(hPanel, IDOK);
        });
        EXPECT_EQ(script.Run(host), noErr);
    }
}

TEST_F(PresetsDialog, TheLastAcceptedValuesComeOverTheScriptedOnes)
{
    // A replay that shows the dialog: the script's value, then the value
    // accepted with OK last time, which the panel opens with.
    auto panelShows = [this](const char* strSteps) {
        TestHost host;
        LoadProbe(host);
        host.Options().fDescriptor = true;
        host.Options().lstDescriptor = {DescriptorItem::Integer(FourCC('P', 'S', 'T', 'P'), 5)};
        Script script;
        script.OnPanel([strSteps](HWND hPanel) {
            EXPECT_EQ(TextOf(hPanel, IDC_PROBE_STEPS_EDIT), strSteps);
            Press(hPanel, IDCANCEL);
        });
        EXPECT_EQ(script.Run(host), userCanceledErr);
    };
    panelShows("5");

    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (kProbeKey + "\\LastUsed").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    const uint8_t aSeven[4] = {7, 0, 0, 0};
    RegSetValueExA(hKey, "Steps", 0, REG_BINARY, aSeven, sizeof aSeven);
    RegCloseKey(hKey);
    panelShows("7");
}

}  // namespace
