// The About box, dialog 111: the plug-in's title, version and About text.
#include "pfFilter.h"
#include "pfPlatform.h"
#include "pfPreviewWin32.h"

#include <string>

std::string g_strAboutText;

namespace {

std::string g_strAboutTitle;

// The text separates its lines by a carriage return or a line feed alone;
// the text field breaks lines at pairs.
std::string WithLineBreaks(const std::string& strText)
{
    std::string strOut;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '\r' || c == '\n') {
            strOut += "\r\n";
            if (c == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
                ++i;
        } else {
            strOut += c;
        }
    }
    return strOut;
}

BOOL CALLBACK CaptionGroupBox(HWND hChild, LPARAM)
{
    char className[16];
    if (GetDlgCtrlID(hChild) == 0xFFFF || GetDlgCtrlID(hChild) == -1) {
        if (GetClassNameA(hChild, className, sizeof className) && lstrcmpiA(className, "Button") == 0) {
            SetWindowTextA(hChild, g_strAboutTitle.c_str());
            return FALSE;
        }
    }
    return TRUE;
}

INT_PTR CALLBACK AboutProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM)
{
    switch (nMessage) {
    case WM_INITDIALOG:
        SetDlgItemTextA(hDlg, kAboutTextId, WithLineBreaks(g_strAboutText).c_str());
        EnumChildWindows(hDlg, CaptionGroupBox, 0);
        return TRUE;
    case WM_COMMAND:
        // OK, Escape and the close box all close it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void ShowAbout(pfFilter* pFilter, const char* strText)
{
    g_strAboutText = strText;
    g_strAboutTitle = pFilter != nullptr ? std::string(pFilter->GetTitle()) + ":" : std::string();
    DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(kAboutDialogId), nullptr, AboutProcedure, 0);
}
