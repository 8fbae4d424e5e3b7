#include "HostSuites.h"

#include <windows.h>

void DisposeHandleFallback(Handle h)
{
    if (h == nullptr)
        return;
    // The host's handle is a global block that holds the address of a second
    // global block with the data.
    void* pOuter = reinterpret_cast<void*>(h);
    void* pInner = *reinterpret_cast<void**>(pOuter);
    if (pInner != nullptr) {
        HGLOBAL hInner = GlobalHandle(pInner);
        if (hInner != nullptr) {
            GlobalUnlock(hInner);
            GlobalFree(hInner);
        }
    }
    HGLOBAL hOuter = GlobalHandle(pOuter);
    if (hOuter != nullptr) {
        GlobalUnlock(hOuter);
        GlobalFree(hOuter);
    }
}
