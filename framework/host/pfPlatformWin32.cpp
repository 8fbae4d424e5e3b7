/*
 * Win32 platform services: an error box, the tick count in milliseconds, and a pump dispatching
 * this thread's waiting messages, which returns -1 once a quit arrives.
 */
#include "pfPlatform.h"

#include <windows.h>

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
    // PM_NOREMOVE only tests; GetMessageA below takes the message.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1)
            continue;
        if (got == 0) {
            // The dialog's own loop must still see the quit message.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
