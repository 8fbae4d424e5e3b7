#include "pfPresetNameBoxWin32.h"

#include "pfPresetsFile.h"
#include "pfPreviewWin32.h"

#include <cstring>
#include <string>

namespace {

// What the open box edits: the front end's name buffer, and the panel whose
// presets list tells whether a name is taken.
struct PresetNameRequest {
    char* szName;
    HWND hInterface;
    bool bShown;
};

PresetNameRequest* g_pPresetNameOwner = nullptr;

const char* const kOverwriteText = "There already is a preset with that name.\nOverwrite it? ";
const char* const kOverwriteCaption = "Overwrite Setting?";

void SelectWholeName(HWND hDlg)
{
    HWND hEdit = GetDlgItem(hDlg, kPresetNameEditId);
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
}

bool ListHolds(HWND hInterface, const char* szName)
{
    HWND hList = GetDlgItem(hInterface, kPresetListId);
    return hList != nullptr &&
           SendMessageA(hList, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(szName)) != CB_ERR;
}

}  // namespace

bool pfAskPresetName(HWND hInterface, char* szName)
{
    PresetNameRequest request{szName, hInterface, false};
    const LPARAM nParam = reinterpret_cast<LPARAM>(&request);
    DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(kPresetNameBoxId), hInterface, PresetNameProcedure, nParam);
    g_pPresetNameOwner = nullptr;
    // The box's own result is always 0; only its creation tells it was shown.
    return request.bShown;
}

INT_PTR CALLBACK PresetNameProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_INITDIALOG) {
        g_pPresetNameOwner = reinterpret_cast<PresetNameRequest*>(lParam);
        g_pPresetNameOwner->bShown = true;
        SetDlgItemTextA(hDlg, kPresetNameEditId, g_pPresetNameOwner->szName);
        SelectWholeName(hDlg);
        return FALSE;  // the focus is set
    }
    if (nMessage != WM_COMMAND || g_pPresetNameOwner == nullptr || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    char* szName = g_pPresetNameOwner->szName;
    switch (LOWORD(wParam)) {
    case IDOK: {
        GetDlgItemTextA(hDlg, kPresetNameEditId, szName, kPresetNameMax + 1);
        // Any white space would split the name into two tokens of the file.
        const std::string strName = pfPresetNameFromText(szName);
        std::memcpy(szName, strName.c_str(), strName.size() + 1);
        SetDlgItemTextA(hDlg, kPresetNameEditId, szName);
        if (ListHolds(g_pPresetNameOwner->hInterface, szName) &&
            MessageBoxA(g_pPresetNameOwner->hInterface, kOverwriteText, kOverwriteCaption,
                        MB_YESNO | MB_ICONQUESTION) != IDYES) {
            SelectWholeName(hDlg);
            return TRUE;
        }
        EndDialog(hDlg, 0);
        return TRUE;
    }
    case IDCANCEL:
        szName[0] = 0;
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
