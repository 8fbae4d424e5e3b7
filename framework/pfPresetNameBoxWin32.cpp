/*
 * Asks the user for a preset name in a modal box. The box comes from the dialog resource
 * kPresetNameBoxId when the module has it, otherwise from a template built in memory.
 * pfAskPresetName passes a stack PresetNameRequest as the dialog parameter; PresetNameProcedure
 * keeps it in g_pPresetNameOwner from WM_INITDIALOG until the box closes, writes the edited name
 * into the caller's buffer, and clears that buffer to an empty string on Cancel.
 */
#include "pfPresetNameBoxWin32.h"

#include "pfPresetsFile.h"
#include "pfPreviewWin32.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the open box edits: the front end's name buffer, and the panel whose
// presets list tells whether a name is taken.
struct PresetNameRequest {
    char* szName;
    HWND hInterface;
    // Set when WM_INITDIALOG arrives, so it tells whether the box was created at all.
    bool bShown;
};

// Points at the request on pfAskPresetName's stack; valid only while that call runs, null
// otherwise.
PresetNameRequest* g_pPresetNameOwner = nullptr;

const char* const kOverwriteText = "There already is a preset with that name.\nOverwrite it? ";
const char* const kOverwriteCaption = "Overwrite Setting?";

// The box as the plug-ins' resources describe it, for a module that does
// not carry dialog 113 itself.
class DialogTemplate {
public:
    // Lays out a DLGTEMPLATE header as 16-bit words: style, extended style, item count, x, y, cx,
    // cy, menu, class and caption, then the point size and font that DS_SETFONT requires.
    DialogTemplate(DWORD nStyle, short cx, short cy, const char* strCaption, short nPointSize, const char* strFont)
    {
        Dword(nStyle);
        Dword(0);  // extended style
        // Word index 4, right after the two double words; each Item call increments it.
        m_nCountAt = m_lstWords.size();
        Word(0);  // item count, filled as items are added
        Word(0);
        Word(0);
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);  // no menu
        Word(0);  // the standard dialog class
        Text(strCaption);
        Word(static_cast<WORD>(nPointSize));
        Text(strFont);
    }

    // Item layout: style, extended style, x, y, cx, cy and id, then 0xFFFF with the atom of a
    // predefined class, the text, and an empty creation-data count.
    void Item(DWORD nStyle, short x, short y, short cx, short cy, WORD nId, WORD nClassAtom, const char* strText)
    {
        // The word count is the offset in 2-byte units, so an odd count means the item would start
        // off a 4-byte boundary.
        if (m_lstWords.size() % 2 != 0)
            Word(0);  // items start on a double word
        Dword(nStyle);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(nId);
        Word(0xFFFF);
        Word(nClassAtom);
        Text(strText);
        Word(0);  // no creation data
        ++m_lstWords[m_nCountAt];
    }

    // The pointer refers into m_lstWords: keep the object alive and add no items while a dialog
    // uses it.
    LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(m_lstWords.data()); }

private:
    void Word(WORD n) { m_lstWords.push_back(n); }
    void Dword(DWORD n)
    {
        Word(LOWORD(n));
        Word(HIWORD(n));
    }
    // Each byte is widened to one 16-bit unit, so the text is read as Latin-1.
    void Text(const char* s)
    {
        for (; *s != 0; ++s)
            Word(static_cast<unsigned char>(*s));
        Word(0);
    }

    std::vector<WORD> m_lstWords;
    size_t m_nCountAt = 0;
};

DialogTemplate MakePresetNameTemplate()
{
    // 0x0080, 0x0081 and 0x0082 are the predefined Button, Edit and Static class atoms.
    constexpr WORD kButton = 0x0080;
    constexpr WORD kEdit = 0x0081;
    constexpr WORD kStatic = 0x0082;
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 120, 50, "save as",
                     8, "MS Sans Serif");
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 29, 50, 14, IDOK, kButton, "OK");
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 57, 29, 50, 14, IDCANCEL, kButton, "Abbrechen");
    t.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, 7, 15, 100, 13,
           kPresetNameEditId, kEdit, "");
    t.Item(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 9, 4, 104, 8, 0xFFFF, kStatic, "Enter a Setting Name:");
    return t;
}

void SelectWholeName(HWND hDlg)
{
    HWND hEdit = GetDlgItem(hDlg, kPresetNameEditId);
    SetFocus(hEdit);
    // Selecting from 0 to -1 marks the whole text, so typing replaces the proposed name.
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
}

// CB_FINDSTRINGEXACT ignores case, so "Soft" counts as taken when "soft" is listed; without the
// list no name counts as taken.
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
    // The resource is used whenever the module carries it; the built template serves only a module
    // without it.
    if (FindResourceA(g_hInstance, MAKEINTRESOURCEA(kPresetNameBoxId), RT_DIALOG) != nullptr) {
        DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(kPresetNameBoxId), hInterface, PresetNameProcedure, nParam);
    } else {
        const DialogTemplate box = MakePresetNameTemplate();
        DialogBoxIndirectParamA(g_hInstance, box.Get(), hInterface, PresetNameProcedure, nParam);
    }
    // Cleared after the box closes, so no later message can reach the request once this call
    // returns.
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
    // Messages sent before WM_INITDIALOG find the global still null and are ignored. Enter and
    // Escape arrive with notification 0, which is BN_CLICKED, so they pass as real clicks do; the
    // close box sends IDCANCEL the same way.
    if (nMessage != WM_COMMAND || g_pPresetNameOwner == nullptr || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    char* szName = g_pPresetNameOwner->szName;
    switch (LOWORD(wParam)) {
    case IDOK: {
        // The buffer must hold kPresetNameMax + 1 bytes; longer input is cut to kPresetNameMax
        // characters.
        GetDlgItemTextA(hDlg, kPresetNameEditId, szName, kPresetNameMax + 1);
        // Any white space would split the name into two tokens of the file.
        const std::string strName = pfPresetNameFromText(szName);
        // The conversion keeps the length, so the copy fits where the text was read.
        std::memcpy(szName, strName.c_str(), strName.size() + 1);
        // Shown back so the user sees the underscores, also when the box stays open.
        SetDlgItemTextA(hDlg, kPresetNameEditId, szName);
        // Declining the overwrite keeps the box open with the name selected for editing.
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
        // An empty name is how the caller learns of Cancel, since the dialog result is always 0.
        szName[0] = 0;
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
