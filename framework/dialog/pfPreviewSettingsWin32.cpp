// The front end's presets and remembered settings: the panel's preset
// controls over the presets file of pfParameters, and the windows' places,
// options, presets path and last accepted values in the registry.
#include "pfPresetNameBoxWin32.h"
#include "pfPreviewWin32.h"
#include "pfParameters.h"
#include "pfRegistrySettingsWin32.h"

#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Texts of the delete confirmation and of the errors shown when a chosen file is refused.
const char* const kDeleteText = "Really delete this preset?";
const char* const kDeleteCaption = "Delete Preset?";
const char* const kNoOwnerText = "The file you selected is no valid Settingsfile.";
const char* const kOtherOwnerText = "The selected settings file belongs to the Filter: ";
const char* const kErrorCaption = "Error";

// A list item this long could not have come from a presets file.
constexpr LRESULT kLongestListedName = 254;

// The text of the list's item, or empty when there is none or it is longer
// than nMaxLength.
std::string ItemText(HWND hList, LRESULT nItem, LRESULT nMaxLength)
{
    // No list or no item yields an empty name, which the callers treat as nothing selected.
    if (hList == nullptr || nItem == CB_ERR)
        return std::string();
    const LRESULT nLength = SendMessageA(hList, CB_GETLBTEXTLEN, static_cast<WPARAM>(nItem), 0);
    // A longer item is refused whole rather than cut, so it never reaches a load or a reselection.
    if (nLength == CB_ERR || nLength > nMaxLength)
        return std::string();
    // One extra byte takes the terminator CB_GETLBTEXT writes.
    std::string strText(static_cast<size_t>(nLength) + 1, '\0');
    SendMessageA(hList, CB_GETLBTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&strText[0]));
    // Trims the terminator, and anything after an embedded NUL.
    strText.resize(std::strlen(strText.c_str()));
    return strText;
}

// Cut rather than refused: the save and delete handlers take what they can.
std::string SelectedTextCut(HWND hList)
{
    // Any length is read, then cut to kPresetNameMax, so the copy in OnSaveSetting fits the
    // kPresetNameMax + 1 bytes the name box asks for.
    std::string strText = ItemText(hList, SendMessageA(hList, CB_GETCURSEL, 0, 0), 0x7FFFFFFF);
    if (strText.size() > static_cast<size_t>(kPresetNameMax))
        strText.resize(kPresetNameMax);
    return strText;
}

// The list's exact search ignores letter case, as the presets file does.
LRESULT FindExact(HWND hList, const std::string& strName)
{
    // CB_ERR when no item matches.
    return SendMessageA(hList, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(strName.c_str()));
}

pfRegistrySettingsWin32 RegistryOf(const pfDialogPlugIn& plugIn)
{
    return pfRegistrySettingsWin32(pfRegistryKeyOf(plugIn));
}

}  // namespace

void pfPreviewWin32::UpdateSettingsList()
{
    // The selection is kept by its text, since the reset loses it and the rebuilt list may order
    // items differently.
    HWND hList = m_Windows.m_hInterface != nullptr ? GetDlgItem(m_Windows.m_hInterface, kPresetListId) : nullptr;
    std::string strSelected;
    if (hList != nullptr) {
        strSelected = ItemText(hList, SendMessageA(hList, CB_GETCURSEL, 0, 0), kLongestListedName);
        SendMessageA(hList, CB_RESETCONTENT, 0, 0);
    }

    std::vector<std::string> lstNames;
    // A file that is not ours (any more) is forgotten.
    if (!m_Session.m_pFilter->GetParameters().GetSettingNames(PresetPath, &lstNames, m_Session.m_pFilter->GetTitle()))
        PresetPath.clear();
    // The path is checked even with no panel, so a stale path is cleared either way.
    if (m_Windows.m_hInterface == nullptr)
        return;

    // Delete needs a listed preset; save and the list need a presets file.
    EnableWindow(GetDlgItem(m_Windows.m_hInterface, kDeletePresetId), lstNames.empty() ? FALSE : TRUE);
    EnableWindow(GetDlgItem(m_Windows.m_hInterface, kSavePresetId), PresetPath.empty() ? FALSE : TRUE);
    EnableWindow(hList, PresetPath.empty() ? FALSE : TRUE);
    if (hList == nullptr)
        return;
    for (const std::string& strName : lstNames)
        SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strName.c_str()));
    // A name no longer in the file leaves the list with no selection.
    if (!strSelected.empty()) {
        const LRESULT nItem = FindExact(hList, strSelected);
        if (nItem != CB_ERR)
            SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    }
}

void pfPreviewWin32::OnChangeSettingFile()
{
    // The zeroed array and the size - 1 copy keep the path NUL-terminated even when it is cut to
    // 255 bytes.
    char szFile[256] = {};
    std::strncpy(szFile, PresetPath.c_str(), sizeof szFile - 1);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = m_Windows.m_hInterface;
    ofn.hInstance = g_hInstance;
    // The filter is a pair of NUL-terminated strings closed by the string's own terminating NUL.
    ofn.lpstrFilter = "Presets File (*.cfg)\0*.cfg\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof szFile;
    ofn.lpstrTitle = "Open Presets File";
    ofn.lpstrDefExt = "cfg";
    // A name for a file that does not exist yet is welcome: saving makes it.
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING;
    // Cancelling or a failed dialog leaves the path and list unchanged.
    if (!GetOpenFileNameA(&ofn))
        return;

    const std::string strTitle = m_Session.m_pFilter->GetTitle();
    // strOwner goes in as our title; if the check leaves it different, the file names another
    // filter and that name is shown.
    std::string strOwner = strTitle;
    if (m_Session.m_pFilter->GetParameters().IsSettingFileValid(szFile, strOwner)) {
        PresetPath = szFile;
        UpdateSettingsList();
        return;
    }
    const std::string strText = strOwner != strTitle ? kOtherOwnerText + strOwner : std::string(kNoOwnerText);
    MessageBoxA(m_Windows.m_hInterface, strText.c_str(), kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

void pfPreviewWin32::OnSelectSetting()
{
    HWND hList = m_Windows.m_hInterface != nullptr ? GetDlgItem(m_Windows.m_hInterface, kPresetListId) : nullptr;
    // An empty or overlong name means nothing to load.
    const std::string strName = ItemText(hList, SendMessageA(hList, CB_GETCURSEL, 0, 0), kLongestListedName);
    if (strName.empty())
        return;
    // The list is rebuilt after loading, keeping the selection by its name.
    m_Session.m_pFilter->GetParameters().LoadSettings(strName, PresetPath, &m_Session.m_pFilter->GetUndoBuffer());
    UpdateSettingsList();
}

void pfPreviewWin32::OnSaveSetting()
{
    if (m_Windows.m_hInterface == nullptr)
        return;
    HWND hList = GetDlgItem(m_Windows.m_hInterface, kPresetListId);
    // The box opens with the selected preset's name, so saving over it is one click.
    const std::string strSelected = SelectedTextCut(hList);
    std::memcpy(m_Panel.m_szPresetName, strSelected.c_str(), strSelected.size() + 1);
    // False when the box was not shown, an empty name when the user cancelled; either way nothing
    // is saved.
    if (!pfAskPresetName(m_Windows.m_hInterface, m_Panel.m_szPresetName) || m_Panel.m_szPresetName[0] == 0)
        return;
    const std::string strName = m_Panel.m_szPresetName;
    // Saving may add a name, so the list is rebuilt before the new name is looked up.
    m_Session.m_pFilter->GetParameters().SaveSettings(strName, PresetPath, m_Session.m_pFilter->GetTitle());
    UpdateSettingsList();
    // The exact name: a prefix search would take "ab" for "ab_long".
    const LRESULT nItem = FindExact(hList, strName);
    if (nItem != CB_ERR)
        SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
}

void pfPreviewWin32::OnDeleteSetting()
{
    if (m_Windows.m_hInterface == nullptr)
        return;
    HWND hList = GetDlgItem(m_Windows.m_hInterface, kPresetListId);
    const LRESULT nSelected = SendMessageA(hList, CB_GETCURSEL, 0, 0);
    // Nothing selected means nothing to delete.
    if (nSelected == CB_ERR)
        return;
    if (MessageBoxA(m_Windows.m_hInterface, kDeleteText, kDeleteCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::string strName = SelectedTextCut(hList);

    // The neighbour before, or after the first; UpdateSettingsList keeps it
    // selected by its name.
    const LRESULT nCount = SendMessageA(hList, CB_GETCOUNT, 0, 0);
    // Of 3 items, selected 0 gives 1 and selected 2 gives 1; a single item gives -1, which clears
    // the selection.
    const LRESULT nNeighbour = nSelected > 0 ? nSelected - 1 : (nCount > 1 ? 1 : -1);
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nNeighbour), 0);

    pfParameters& parameters = m_Session.m_pFilter->GetParameters();
    parameters.DeleteSettings(strName, PresetPath);
    UpdateSettingsList();
    const std::string strNeighbour =
        ItemText(hList, SendMessageA(hList, CB_GETCURSEL, 0, 0), kLongestListedName);
    // With no neighbour the name is empty; only a load that reports success counts as a change
    // below.
    const bool bLoaded = parameters.LoadSettings(strNeighbour, PresetPath, &m_Session.m_pFilter->GetUndoBuffer());
    // Runs whether or not anything was loaded.
    parameters.UpdateAllUI();
    // The neighbour's values are a change like any other: a new preview and
    // an undo step to offer.
    if (bLoaded)
        ParametersChanged();
}

void pfPreviewWin32::LoadInterfaceSettings(HWND hDlg)
{
    // Seeded with the options in force, which are replaced only when the registry load succeeds;
    // the position nX, nY is applied either way.
    pfInterfaceSettings settings;
    settings.strPresetPath = PresetPath;
    settings.bShowHandles = m_View.g_bShowHandles;
    settings.bLivePreview = m_Loop.LivePreview();
    if (RegistryOf(*m_Session.m_pFilter).LoadInterface(&settings)) {
        PresetPath = settings.strPresetPath;
        m_View.g_bShowHandles = settings.bShowHandles;
        m_Loop.SetLivePreview(settings.bLivePreview);
    }
    // The check boxes always show the options in force, which outlive the
    // dialog.
    const pfInterfaceIds& ids = m_Session.m_pFilter->GetInterfaceIds();
    // The boxes state the opposite: "hide handle" is checked when handles are not shown, "fixed
    // preview" when the preview is not live.
    CheckDlgButton(hDlg, ids.nHideHandle, m_View.g_bShowHandles ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(hDlg, ids.nFixedPreview, m_Loop.LivePreview() ? BST_UNCHECKED : BST_CHECKED);
    SetWindowPos(hDlg, nullptr, settings.nX, settings.nY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void pfPreviewWin32::StoreInterfaceSettings(HWND hDlg)
{
    pfInterfaceSettings settings;
    // Nothing is stored when the dialog's placement cannot be read.
    if (!pfRegistrySettingsWin32::InterfacePlacement(hDlg, &settings))
        return;
    settings.strPresetPath = PresetPath;
    settings.bShowHandles = m_View.g_bShowHandles;
    settings.bLivePreview = m_Loop.LivePreview();
    RegistryOf(*m_Session.m_pFilter).StoreInterface(settings);
}

void pfPreviewWin32::LoadPreviewPlacement(HWND hWnd)
{
    const pfPreviewSettings settings = RegistryOf(*m_Session.m_pFilter).LoadPreview();
    SetWindowPos(hWnd, nullptr, settings.nX, settings.nY, settings.nWidth, settings.nHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Maximizing after the move keeps the stored size as the size to restore to.
    if (settings.IsMaximized())
        ShowWindow(hWnd, SW_MAXIMIZE);
}

void pfPreviewWin32::StorePreviewPlacement(HWND hWnd)
{
    pfPreviewSettings settings;
    // As with the panel, nothing is stored when the placement cannot be read.
    if (pfRegistrySettingsWin32::PreviewPlacement(hWnd, &settings))
        RegistryOf(*m_Session.m_pFilter).StorePreview(settings);
}

void pfPreviewWin32::ReadLastUsedSettings()
{
    // The last accepted values go into the filter's parameters, under the same registry key as the
    // window places.
    RegistryOf(*m_Session.m_pFilter).LoadLastUsed(m_Session.m_pFilter->GetParameters());
}

void pfPreviewWin32::WriteLastUsedSettings()
{
    RegistryOf(*m_Session.m_pFilter).StoreLastUsed(m_Session.m_pFilter->GetParameters());
}
