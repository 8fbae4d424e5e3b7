#include "pfPlatform.h"

#include <windows.h>

namespace {

bool IsDialogBox(HWND hWnd)
{
    char className[8] = {};
    return GetClassNameA(hWnd, className, sizeof className) != 0 && lstrcmpA(className, "#32770") == 0;
}

}  // namespace

void ShowErrorMessage(const char* strText, const char* strCaption)
{
    MessageBoxA(nullptr, strText, strCaption, MB_OK | MB_ICONERROR);
}

uint32_t GetTickCountMs()
{
    return GetTickCount();
}

int32_t PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1)
            continue;
        if (got == 0) {
            // The dialog's own loop must still see the quit message.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        // A dialog box's message takes the dialog's own keyboard handling,
        // as in the dialog's loop: Return, Escape and Tab pressed while a
        // preview renders work the panel instead of being lost.
        HWND hRoot = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (hRoot != nullptr && IsDialogBox(hRoot) && IsDialogMessageA(hRoot, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
