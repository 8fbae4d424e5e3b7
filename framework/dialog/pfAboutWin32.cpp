// The About box, dialog 111 of the plug-in's own resources: the plug-in's
// title, version and About text.
#include "pfPlatform.h"
#include "pfPreviewWin32.h"

#include <string>

std::string g_strAboutText;

namespace {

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

INT_PTR CALLBACK AboutProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM)
{
    switch (nMessage) {
    case WM_INITDIALOG:
        SetDlgItemTextA(hDlg, kAboutTextId, WithLineBreaks(g_strAboutText).c_str());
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

void ShowAbout(const char* strText)
{
    g_strAboutText = strText;
    // The box is the plug-in's own resource (PF_ABOUT_BOX). A plug-in built
    // without one still tells who it is.
    if (FindResourceA(g_hInstance, MAKEINTRESOURCEA(kAboutDialogId), MAKEINTRESOURCEA(5) /* RT_DIALOG */) == nullptr) {
        MessageBoxA(nullptr, WithLineBreaks(g_strAboutText).c_str(), "About", MB_OK);
        return;
    }
    DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(kAboutDialogId), nullptr, AboutProcedure, 0);
}
