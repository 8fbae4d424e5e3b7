#include "pfPlatform.h"

#include <windows.h>

// Until the dialog front end exists, the About text shows in a message box
// and the dialog is taken as confirmed.
void ShowAbout(pfFilter*, const char* strText)
{
    MessageBoxA(nullptr, strText, "About", MB_OK | MB_ICONINFORMATION);
}

bool ShowFilterDialog(pfFilter*, FilterRecord*)
{
    return true;
}
