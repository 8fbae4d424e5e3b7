// The panel's dialog procedure, the same in every plug-in: it turns every
// command, notification and trackbar scroll into an operation of the front
// end, turns an angle dial with the mouse, has the swatches and dials
// painted, and draws edit fields and lists in red on white. It reaches the
// plug-in only through the front end's pfDialogPlugIn.
#include "pfParameters.h"
#include "pfPreviewWin32.h"
#include "pfUndoBuffer.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

// The owner that arrives with WM_INITDIALOG. Until it is set, every other message is answered with
// FALSE and does not reach the front end.
pfPreviewWin32* g_pInterfaceOwner = nullptr;

// Fixed ids are handled in the switch first. The plug-in's own reset, fixed-preview and
// hide-handle ids are compared afterwards, so an id equal to a fixed one is taken by the switch.
// Anything else is a parameter control and is routed by its notification code. TRUE is returned
// only for Cancel and the zoom clicks.
INT_PTR OnCommand(pfPreviewWin32* pOwner, HWND hDlg, int32_t nId, int32_t nCode)
{
    pfDialogPlugIn* pFilter = pOwner->GetFilter();
    const pfInterfaceIds& ids = pFilter->GetInterfaceIds();
    switch (nId) {
    case IDOK:
        // OK ends the panel with acceptance only on a click, and still answers FALSE.
        if (nCode == BN_CLICKED)
            pOwner->EndInterface(true);
        return FALSE;
    case IDCANCEL:
        if (nCode != BN_CLICKED)
            return FALSE;
        pOwner->EndInterface(false);
        return TRUE;
    case kPresetListId:
        if (nCode == CBN_SELCHANGE) {
            // The setting is loaded, every binding then shows the loaded values, and only after
            // that is the front end told that the parameters changed.
            pOwner->OnSelectSetting();
            pFilter->GetParameters().UpdateAllUI();
            pOwner->ParametersChanged();
        }
        return FALSE;
    case kSavePresetId:
        pOwner->OnSaveSetting();
        return FALSE;
    case kDeletePresetId:
        pOwner->OnDeleteSetting();
        return FALSE;
    case kOpenPresetsId:
        pOwner->OnChangeSettingFile();
        return FALSE;
    case kUndoId:
        // A change is reported only when the buffer actually stepped; the undo and redo buttons
        // are refreshed either way.
        if (pFilter->GetUndoBuffer().Undo())
            pOwner->ParametersChanged();
        pOwner->UpdateUndoButtons();
        return FALSE;
    case kRedoId:
        if (pFilter->GetUndoBuffer().Redo())
            pOwner->ParametersChanged();
        pOwner->UpdateUndoButtons();
        return FALSE;
    case kZoomInId:
        if (nCode != BN_CLICKED)
            return FALSE;
        pOwner->ZoomIn();
        return TRUE;
    case kZoomOutId:
        if (nCode != BN_CLICKED)
            return FALSE;
        pOwner->ZoomOut();
        return TRUE;
    default:
        break;
    }
    if (nId == ids.nReset) {
        pFilter->SetDefaults(true);
        pOwner->UpdateUndoButtons();
        pOwner->ParametersChanged();
    } else if (nId == ids.nFixedPreview) {
        pOwner->ToggleLivePreview();
    } else if (nId == ids.nHideHandle) {
        pOwner->ToggleHandles();
    } else if (nCode == BN_CLICKED || nCode == CBN_SELCHANGE || nCode == EN_CHANGE) {
        pOwner->OnControlChanged(nId, true);
    } else if (nCode == EN_KILLFOCUS) {
        pOwner->OnControlKillFocus(nId);
    }
    (void)hDlg;
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK UIProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_INITDIALOG) {
        // lParam carries the owner passed when the dialog was created.
        g_pInterfaceOwner = reinterpret_cast<pfPreviewWin32*>(lParam);
        // The values last accepted with OK come after this, from the Start
        // selector, once both windows exist.
        g_pInterfaceOwner->LoadInterfaceSettings(hDlg);
        return TRUE;
    }
    pfPreviewWin32* pOwner = g_pInterfaceOwner;
    if (pOwner == nullptr)
        return FALSE;
    switch (nMessage) {
    case WM_DESTROY:
        // The settings are stored while the dialog's controls still exist.
        pOwner->StoreInterfaceSettings(hDlg);
        return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hDlg, &ps);
        // The swatches first, then the dials, both drawn on the dialog itself inside BeginPaint
        // and EndPaint.
        pOwner->PaintColorSwatches(hdc);
        pOwner->PaintAngleDials(hdc);
        EndPaint(hDlg, &ps);
        return FALSE;
    }
    case WM_COMMAND:
        return OnCommand(pOwner, hDlg, LOWORD(wParam), HIWORD(wParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is the trackbar's window; its id selects the binding, and the flag marks the end
        // of a drag.
        pOwner->OnSliderScroll(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam) == TB_ENDTRACK);
        return FALSE;
    case WM_MOUSEMOVE:
        // Mouse moves use signed coordinates, while the button messages below take LOWORD and
        // HIWORD.
        pOwner->OnInterfaceMouseMove(hDlg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return FALSE;
    case WM_LBUTTONDOWN:
        pOwner->OnInterfaceLButtonDown(hDlg, LOWORD(lParam), HIWORD(lParam));
        return FALSE;
    case WM_LBUTTONUP:
        pOwner->OnInterfaceLButtonUp(hDlg, LOWORD(lParam), HIWORD(lParam));
        return FALSE;
    case WM_RBUTTONUP:
        pOwner->OnInterfaceRButtonUp(hDlg, LOWORD(lParam), HIWORD(lParam));
        return FALSE;
    case WM_SETCURSOR:
        if (pOwner->SetPickCursor()) {
            // A dialog procedure returns a message's result through DWLP_MSGRESULT. TRUE there
            // tells Windows that the cursor is set, so the pick cursor is not replaced.
            SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        SetTextColor(hdc, RGB(255, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        // Answering with a brush is how a dialog colours these controls; the stock brush needs no
        // deletion.
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    default:
        return FALSE;
    }
}
