/*
 * Win32 versions of the platform helpers: an error message box, a millisecond tick, a pump for
 * waiting messages and the system colour picker.
 */
#include "pfPlatform.h"

#include <windows.h>

#include <commdlg.h>

void ShowErrorMessage(const char* strText, const char* strCaption)
{
    MessageBoxA(nullptr, strText, strCaption, MB_OK | MB_ICONERROR);
}

uint32_t GetTickCountMs()
{
    // GetTickCount wraps to 0 after about 49.7 days; differences taken as uint32_t still work
    // across the wrap.
    return GetTickCount();
}

int32_t PumpWaitingMessages()
{
    MSG msg;
    // PeekMessageA only tests for a message; GetMessageA then removes it, so the loop ends once
    // the queue is empty.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // -1 is a GetMessageA error; that round is skipped.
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

bool AlternativeColorSelection(FilterRecord* pFilterRecord, double* fRed, double* fGreen, double* fBlue)
{
    // Static so the custom colours persist between calls for the life of the process.
    static COLORREF s_custom[16];
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = nullptr;
    if (pFilterRecord != nullptr && pFilterRecord->platformData != nullptr)
        cc.hwndOwner = reinterpret_cast<HWND>(pFilterRecord->platformData->hwnd);
    // Channels in 0 to 1 become bytes by truncation: 0.5 gives 127, which comes back as 127/255,
    // about 0.498.
    cc.rgbResult = RGB(static_cast<int>(*fRed * 255.0), static_cast<int>(*fGreen * 255.0),
                       static_cast<int>(*fBlue * 255.0));
    cc.lpCustColors = s_custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc))
        return false;
    const double kScale = 1.0 / 255.0;
    *fRed = GetRValue(cc.rgbResult) * kScale;
    *fGreen = GetGValue(cc.rgbResult) * kScale;
    *fBlue = GetBValue(cc.rgbResult) * kScale;
    return true;
}
