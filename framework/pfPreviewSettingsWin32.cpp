// The front end's presets and remembered settings: the call points of the
// panel's preset controls and of the windows' creation and destruction.
// Until the presets and the registry are wired in, the windows take their
// first-run places and nothing is remembered between dialogs beyond the
// library's own life.
#include "pfFilter.h"
#include "pfPreviewWin32.h"

void pfPreviewWin32::UpdateSettingsList()
{
    if (m_hInterface == nullptr)
        return;
    // No presets file: the list and its buttons are of no use.
    for (int32_t nId : {kPresetListId, kSavePresetId, kDeletePresetId})
        if (HWND hControl = GetDlgItem(m_hInterface, nId))
            EnableWindow(hControl, FALSE);
}

void pfPreviewWin32::OnSelectSetting() {}
void pfPreviewWin32::OnSaveSetting() {}
void pfPreviewWin32::OnDeleteSetting() {}
void pfPreviewWin32::OnChangeSettingFile() {}

void pfPreviewWin32::LoadInterfaceSettings(HWND hDlg)
{
    // The check boxes always show the options in force, which outlive the
    // dialog.
    const pfInterfaceIds& ids = m_pFilter->GetInterfaceIds();
    CheckDlgButton(hDlg, ids.nHideHandle, g_bShowHandles ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(hDlg, ids.nFixedPreview, g_bLivePreview ? BST_UNCHECKED : BST_CHECKED);
    SetWindowPos(hDlg, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void pfPreviewWin32::StoreInterfaceSettings(HWND) {}

void pfPreviewWin32::LoadPreviewPlacement(HWND hWnd)
{
    // First run: a square of two thirds of the full-screen width, centred.
    const int32_t nFullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int32_t nFullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    const int32_t nSide = static_cast<int32_t>(nFullWidth * 0.6666666666666666);
    SetWindowPos(hWnd, nullptr, (nFullWidth - nSide) / 2, (nFullHeight - nSide) / 2, nSide, nSide,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void pfPreviewWin32::StorePreviewPlacement(HWND) {}
void pfPreviewWin32::ReadLastUsedSettings() {}
void pfPreviewWin32::WriteLastUsedSettings() {}
