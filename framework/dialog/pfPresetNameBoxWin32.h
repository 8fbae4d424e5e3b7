// The preset-name box (dialog 113): asks for the name under which the
// panel's values are saved, and whether an existing preset of that name is
// to be overwritten.
#ifndef FRAMEWORK_PFPRESETNAMEBOXWIN32_H
#define FRAMEWORK_PFPRESETNAMEBOXWIN32_H

#include <windows.h>

#include <cstdint>

enum : int32_t {
    kPresetNameBoxId = 113,
    kPresetNameEditId = 1073,
};
// The longest name the box hands back; szName holds one more byte.
inline constexpr int kPresetNameMax = 254;

// Shows the box modally over the panel hInterface, editing szName (at least
// kPresetNameMax + 1 bytes) in place: it starts with szName and ends with
// the name typed, every white-space character made '_', or with an empty
// string when the user cancelled. False when the box could not be shown.
bool pfAskPresetName(HWND hInterface, char* szName);

INT_PTR CALLBACK PresetNameProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam);

#endif
