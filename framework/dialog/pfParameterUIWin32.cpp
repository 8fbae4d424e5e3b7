/*
 * Shows each parameter's value in the panel's controls and reads the user's changes back, with one
 * binding class per parameter kind. Update writes the value, applies the enabled and visible flags
 * and invalidates the controls so the dialog repaints them; the integer, float and angle bindings
 * leave a control that holds the focus as it is. Read takes the value from the control being used
 * and passes it through the parameter's setter, whose result tells whether anything changed. Edits
 * are parsed through ReadNumber and pfParseEditNumber, and trackbars are ranged and stepped
 * through pfTrackbarScale. Init sets any trackbar range first and then calls Update.
 */
#include "pfParameterUIWin32.h"

#include "pfEditNumber.h"
#include "pfParameterBool.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"
#include "pfTrackbarScale.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>

int32_t pfParameterUIPositionWin32::s_nImageWidth = 0;
int32_t pfParameterUIPositionWin32::s_nImageHeight = 0;

namespace {

// anPosition holds four positions sent in this order; only the second and fourth are sent with
// redraw.
void SetTrackbarSteps(HWND hDialog, int32_t nTrackbar, const pfTrackbarSteps& steps)
{
    // Neighbour without redraw, value with, other neighbour without, value
    // with: the thumb is repainted even when the value did not move.
    static const BOOL kRedraw[4] = {FALSE, TRUE, FALSE, TRUE};
    for (int i = 0; i < 4; ++i)
        SendDlgItemMessageA(hDialog, nTrackbar, TBM_SETPOS, kRedraw[i], static_cast<LPARAM>(steps.anPosition[i]));
}

// TBM_GETPOS answers with the thumb's position in the range set by SetTrackbarRange.
int32_t TrackbarPosition(HWND hDialog, int32_t nTrackbar)
{
    return static_cast<int32_t>(SendDlgItemMessageA(hDialog, nTrackbar, TBM_GETPOS, 0, 0));
}

// The minimum and maximum are set without redraw, then the page size, which is the step taken by a
// click beside the thumb.
void SetTrackbarRange(HWND hDialog, int32_t nTrackbar, const pfTrackbarRange& range)
{
    SendDlgItemMessageA(hDialog, nTrackbar, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(range.nMin));
    SendDlgItemMessageA(hDialog, nTrackbar, TBM_SETRANGEMAX, FALSE, static_cast<LPARAM>(range.nMax));
    SendDlgItemMessageA(hDialog, nTrackbar, TBM_SETPAGESIZE, 0, static_cast<LPARAM>(range.nPage));
}

}  // namespace

// GetWindowRect gives screen coordinates, so the rectangle's two corners are mapped into the
// dialog's client area. The dialog's own area is invalidated, not the control, so that the
// dialog's WM_PAINT draws it again; FALSE keeps the background from being erased first.
void InvalidateControl(HWND hDialog, int32_t nControlId)
{
    if (hDialog == nullptr || nControlId == -1)
        return;
    HWND hControl = GetDlgItem(hDialog, nControlId);
    RECT rc;
    if (hControl == nullptr || !GetWindowRect(hControl, &rc))
        return;
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    InvalidateRect(hDialog, &rc, FALSE);
}

// ---- The Windows base -------------------------------------------------------

void pfParameterUIWin32::OnKillFocus(int32_t) {}

// A missing id, a closed dialog or an id not in the dialog changes nothing.
void pfParameterUIWin32::ApplyState(int32_t nControlId) const
{
    if (m_hDialog == nullptr || nControlId == -1)
        return;
    HWND hControl = GetDlgItem(m_hDialog, nControlId);
    if (hControl == nullptr)
        return;
    EnableWindow(hControl, m_bEnabled ? TRUE : FALSE);
    ShowWindow(hControl, m_bVisible ? SW_SHOW : SW_HIDE);
}

// True only when this exact control holds the keyboard focus; with no dialog or an id of -1 no
// control counts as focused.
bool pfParameterUIWin32::HasFocus(int32_t nControlId) const
{
    if (m_hDialog == nullptr || nControlId == -1)
        return false;
    HWND hControl = GetDlgItem(m_hDialog, nControlId);
    return hControl != nullptr && GetFocus() == hControl;
}

bool pfParameterUIWin32::ReadNumber(int32_t nControlId, double* pValue) const
{
    if (m_hDialog == nullptr || nControlId == -1)
        return false;
    // One byte more than the field buffer: a text that fills it is too long
    // and is refused as a whole.
    char buffer[kEditTextCapacity + 1];
    // GetDlgItemTextA copies at most 50 characters plus the terminator and returns the count
    // copied. A 49-character text is parsed; a text of 50 or more arrives as 50 characters and
    // pfParseEditNumber refuses it, because its size reaches kEditTextCapacity.
    UINT nLength = GetDlgItemTextA(m_hDialog, nControlId, buffer, sizeof buffer);
    return pfParseEditNumber(std::string(buffer, nLength), pValue);
}

void pfParameterUIWin32::SetText(int32_t nControlId, const char* strText) const
{
    if (m_hDialog != nullptr && nControlId != -1)
        SetDlgItemTextA(m_hDialog, nControlId, strText);
}

void pfParameterUIWin32::Invalidate(int32_t nControlId) const
{
    InvalidateControl(m_hDialog, nControlId);
}

// ---- Position -------------------------------------------------------------

void pfParameterUIPositionWin32::Init()
{
    Update();
}

// fValue is a fraction of the image size and is shown in pixels: 0.25 of a width of 800 is written
// as "200". A typed "200" reads back as 200 / 800 = 0.25 and is left untouched, so the user's own
// spelling survives a refresh.
void pfParameterUIPositionWin32::ShowCoordinate(int32_t nControlId, double fValue, int32_t nSize) const
{
    if (nControlId == -1)
        return;
    // Text that already stands for the value stays as typed.
    double fTyped = 0.0;
    if (ReadNumber(nControlId, &fTyped) && fTyped / nSize == fValue)
        return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(pfSaturateToInt32(nSize * fValue)));
    SetText(nControlId, buffer);
}

void pfParameterUIPositionWin32::Update()
{
    // A parameter of another kind, or a closed dialog, leaves the text alone, but the flags are
    // still applied.
    auto* pPosition = dynamic_cast<pfParameterPosition*>(m_pParameter);
    if (pPosition != nullptr && m_hDialog != nullptr && m_nControlId != -1) {
        ShowCoordinate(m_nControlId, pPosition->GetX(), s_nImageWidth);
        ShowCoordinate(m_nSecondControlId, pPosition->GetY(), s_nImageHeight);
    }
    ApplyState(m_nControlId);
    ApplyState(m_nSecondControlId);
    ApplyState(m_nLabelId);
    Invalidate(m_nControlId);
    Invalidate(m_nSecondControlId);
}

bool pfParameterUIPositionWin32::Read()
{
    auto* pPosition = dynamic_cast<pfParameterPosition*>(m_pParameter);
    if (pPosition == nullptr || m_hDialog == nullptr)
        return false;
    double x = pPosition->GetX();
    double y = pPosition->GetY();
    double fTyped = 0.0;
    // Only the edit with the focus is read; the other coordinate keeps the parameter's current
    // value, and typed pixels become a fraction again by dividing by the image size.
    if (HasFocus(m_nControlId) && ReadNumber(m_nControlId, &fTyped))
        x = fTyped / s_nImageWidth;
    if (HasFocus(m_nSecondControlId) && ReadNumber(m_nSecondControlId, &fTyped))
        y = fTyped / s_nImageHeight;
    return pPosition->SetValue(x, y);
}

// ---- Bool -----------------------------------------------------------------

void pfParameterUIBoolWin32::Init()
{
    Update();
}

void pfParameterUIBoolWin32::Update()
{
    auto* pBool = dynamic_cast<pfParameterBool*>(m_pParameter);
    // The check mark is written whether or not the box has the focus.
    if (pBool != nullptr && m_hDialog != nullptr && m_nControlId != -1)
        SendDlgItemMessageA(m_hDialog, m_nControlId, BM_SETCHECK, pBool->GetValue() ? BST_CHECKED : BST_UNCHECKED,
                            0);
    ApplyState(m_nControlId);
    ApplyState(m_nLabelId);
    Invalidate(m_nControlId);
}

bool pfParameterUIBoolWin32::Read()
{
    auto* pBool = dynamic_cast<pfParameterBool*>(m_pParameter);
    // Clicking a check box gives it the focus, so a box that is not focused is taken as unchanged.
    if (pBool == nullptr || !HasFocus(m_nControlId))
        return false;
    LRESULT nState = SendDlgItemMessageA(m_hDialog, m_nControlId, BM_GETCHECK, 0, 0);
    // The third state of a three-state box has no bool value and is ignored.
    if (nState == BST_INDETERMINATE)
        return false;
    return pBool->SetValue(nState == BST_CHECKED);
}

// ---- Int ------------------------------------------------------------------

void pfParameterUIIntWin32::Init()
{
    auto* pInt = dynamic_cast<pfParameterInt*>(m_pParameter);
    if (pInt == nullptr || m_hDialog == nullptr)
        return;
    // The range comes from the parameter's minimum and maximum and is set only when there is a
    // trackbar.
    if (m_nSecondControlId != -1)
        SetTrackbarRange(m_hDialog, m_nSecondControlId, pfIntTrackbarRange(pInt->GetMin(), pInt->GetMax()));
    Update();
}

void pfParameterUIIntWin32::Update()
{
    auto* pInt = dynamic_cast<pfParameterInt*>(m_pParameter);
    if (pInt != nullptr && m_hDialog != nullptr) {
        // The control the user holds is skipped, so a drag or half-typed text is not overwritten
        // by the refresh that the change itself causes.
        if (m_nSecondControlId != -1 && !HasFocus(m_nSecondControlId))
            SetTrackbarSteps(m_hDialog, m_nSecondControlId, pfIntTrackbarSteps(pInt->GetValue()));
        if (m_nControlId != -1 && !HasFocus(m_nControlId))
            SetDlgItemInt(m_hDialog, m_nControlId, static_cast<UINT>(pInt->GetValue()), TRUE);
    }
    ApplyState(m_nControlId);
    ApplyState(m_nSecondControlId);
    ApplyState(m_nLabelId);
    Invalidate(m_nControlId);
    Invalidate(m_nSecondControlId);
}

bool pfParameterUIIntWin32::ReadEdit()
{
    auto* pInt = dynamic_cast<pfParameterInt*>(m_pParameter);
    double fTyped = 0.0;
    if (pInt == nullptr || !ReadNumber(m_nControlId, &fTyped))
        return false;
    // The typed number passes through pfSaturateToInt32 before the setter; the change reported is
    // the setter's result, taken before Validate runs.
    bool bChanged = pInt->SetValue(pfSaturateToInt32(fTyped));
    pInt->Validate();
    return bChanged;
}

bool pfParameterUIIntWin32::ReadTrackbar()
{
    auto* pInt = dynamic_cast<pfParameterInt*>(m_pParameter);
    if (pInt == nullptr || m_hDialog == nullptr || m_nSecondControlId == -1)
        return false;
    bool bChanged = pInt->SetValue(TrackbarPosition(m_hDialog, m_nSecondControlId));
    pInt->Validate();
    return bChanged;
}

// The edit is read before the trackbar; when neither control has the focus, nothing is read.
bool pfParameterUIIntWin32::Read()
{
    if (HasFocus(m_nControlId))
        return ReadEdit();
    if (HasFocus(m_nSecondControlId))
        return ReadTrackbar();
    return false;
}

// By the time this runs the edit has lost the focus, so the Update that follows rewrites it in the
// parameter's own form: a typed "007" comes back as "7".
void pfParameterUIIntWin32::OnKillFocus(int32_t nControlId)
{
    if (!Matches(m_nControlId, nControlId))
        return;
    ReadEdit();
    Update();
}

// ---- Float ----------------------------------------------------------------

void pfParameterUIFloatWin32::Init()
{
    auto* pFloat = dynamic_cast<pfParameterFloat*>(m_pParameter);
    if (pFloat == nullptr || m_hDialog == nullptr)
        return;
    if (m_nSecondControlId != -1)
        SetTrackbarRange(m_hDialog, m_nSecondControlId, pfFloatTrackbarRange(pFloat->GetMin(), pFloat->GetMax()));
    Update();
}

void pfParameterUIFloatWin32::Update()
{
    auto* pFloat = dynamic_cast<pfParameterFloat*>(m_pParameter);
    if (pFloat != nullptr && m_hDialog != nullptr) {
        if (m_nSecondControlId != -1 && !HasFocus(m_nSecondControlId))
            SetTrackbarSteps(m_hDialog, m_nSecondControlId, pfFloatTrackbarSteps(pFloat->GetValue()));
        if (m_nControlId != -1 && !HasFocus(m_nControlId))
            SetText(m_nControlId, pfFormatGeneral(pFloat->GetValue()).c_str());
    }
    ApplyState(m_nControlId);
    ApplyState(m_nSecondControlId);
    ApplyState(m_nLabelId);
    Invalidate(m_nControlId);
    Invalidate(m_nSecondControlId);
}

bool pfParameterUIFloatWin32::ReadEdit()
{
    auto* pFloat = dynamic_cast<pfParameterFloat*>(m_pParameter);
    double fTyped = 0.0;
    if (pFloat == nullptr || !ReadNumber(m_nControlId, &fTyped))
        return false;
    // A value outside the range is pulled to the bound only on the sides where the parameter
    // clamps; on other sides it goes to the setter as typed.
    if (fTyped < pFloat->GetMin() && pFloat->ClampsToMin())
        fTyped = pFloat->GetMin();
    if (fTyped > pFloat->GetMax() && pFloat->ClampsToMax())
        fTyped = pFloat->GetMax();
    bool bChanged = pFloat->SetValue(fTyped);
    pFloat->Validate();
    return bChanged;
}

bool pfParameterUIFloatWin32::ReadTrackbar()
{
    auto* pFloat = dynamic_cast<pfParameterFloat*>(m_pParameter);
    if (pFloat == nullptr || m_hDialog == nullptr || m_nSecondControlId == -1)
        return false;
    // The position is converted by pfFloatFromTrackbar, the counterpart of the steps that Update
    // sets.
    bool bChanged = pFloat->SetValue(pfFloatFromTrackbar(TrackbarPosition(m_hDialog, m_nSecondControlId)));
    pFloat->Validate();
    return bChanged;
}

bool pfParameterUIFloatWin32::Read()
{
    if (HasFocus(m_nControlId))
        return ReadEdit();
    if (HasFocus(m_nSecondControlId))
        return ReadTrackbar();
    return false;
}

void pfParameterUIFloatWin32::OnKillFocus(int32_t nControlId)
{
    if (!Matches(m_nControlId, nControlId))
        return;
    ReadEdit();
    Update();
}

// ---- List -----------------------------------------------------------------

void pfParameterUIListWin32::Init()
{
    Update();
}

void pfParameterUIListWin32::Update()
{
    auto* pList = dynamic_cast<pfParameterList*>(m_pParameter);
    if (pList != nullptr && m_hDialog != nullptr && m_nControlId != -1) {
        // The list is refilled in full on each Update, entry by entry in the parameter's order.
        // The selection is value - 1 because the value counts from 1.
        SendDlgItemMessageA(m_hDialog, m_nControlId, CB_RESETCONTENT, 0, 0);
        for (int32_t i = 0; i < pList->GetEntryCount(); ++i) {
            std::string strEntry = pList->GetEntry(i);
            SendDlgItemMessageA(m_hDialog, m_nControlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strEntry.c_str()));
        }
        SendDlgItemMessageA(m_hDialog, m_nControlId, CB_SETCURSEL, static_cast<WPARAM>(pList->GetValue() - 1), 0);
    }
    ApplyState(m_nControlId);
    ApplyState(m_nLabelId);
    Invalidate(m_nControlId);
}

bool pfParameterUIListWin32::Read()
{
    auto* pList = dynamic_cast<pfParameterList*>(m_pParameter);
    if (pList == nullptr || m_hDialog == nullptr || m_nControlId == -1)
        return false;
    // No selection (CB_ERR) gives 0, which the setter ignores.
    LRESULT nSelection = SendDlgItemMessageA(m_hDialog, m_nControlId, CB_GETCURSEL, 0, 0);
    // The list is read without looking at the focus.
    return pList->SetValue(static_cast<int32_t>(nSelection) + 1);
}

// ---- RGB ------------------------------------------------------------------

void pfParameterUIRGBWin32::Update()
{
    // The swatch itself is never enabled or hidden here; only the label follows the flags, and the
    // swatch area is invalidated so the panel paints it again.
    ApplyState(m_nLabelId);
    Invalidate(m_nControlId);
}

// ---- Angle ----------------------------------------------------------------

void pfParameterUIAngleWin32::Init()
{
    Update();
}

void pfParameterUIAngleWin32::Update()
{
    auto* pAngle = dynamic_cast<pfParameterFloat*>(m_pParameter);
    if (pAngle != nullptr && m_hDialog != nullptr) {
        int32_t nTurns = 0;
        double fDegrees = 0.0;
        // The value is split into turns and degrees within a turn: 400 shows as 1 and "40.00", and
        // -30 shows as -1 and "330.00".
        pfSplitTurns(pAngle->GetValue(), &nTurns, &fDegrees);
        if (m_nSecondControlId != -1 && !HasFocus(m_nSecondControlId))
            SetDlgItemInt(m_hDialog, m_nSecondControlId, static_cast<UINT>(nTurns), TRUE);
        if (m_nThirdControlId != -1 && !HasFocus(m_nThirdControlId))
            SetText(m_nThirdControlId, pfFormatFixed2(fDegrees).c_str());
    }
    // The dial is painted by the panel, which consults the visible flag.
    ApplyState(m_nThirdControlId);
    // The dial's own id only receives Invalidate below; whether it is drawn is left to the panel.
    ApplyState(m_nSecondControlId);
    ApplyState(m_nLabelId);
    Invalidate(m_nSecondControlId);
    Invalidate(m_nThirdControlId);
    Invalidate(m_nControlId);
}

bool pfParameterUIAngleWin32::Read()
{
    auto* pAngle = dynamic_cast<pfParameterFloat*>(m_pParameter);
    // The two edits are read together whenever either one holds the focus.
    if (pAngle == nullptr || !(HasFocus(m_nSecondControlId) || HasFocus(m_nThirdControlId)))
        return false;
    double fDegrees = 0.0;
    // An unreadable edit counts as 0. Turns "1" with degrees "40" give 1 * 360 + 40 = 400, and an
    // empty turns edit with "90" gives 90.
    if (!ReadNumber(m_nThirdControlId, &fDegrees))
        fDegrees = 0.0;
    double fTurns = 0.0;
    const int32_t nTurns = ReadNumber(m_nSecondControlId, &fTurns) ? pfSaturateToInt32(fTurns) : 0;
    // The refresh that the setter causes must not rewrite the turns while
    // the user types them.
    const int32_t nTurnsEdit = m_nSecondControlId;
    m_nSecondControlId = -1;
    bool bChanged = pAngle->SetValue(nTurns * 360.0 + fDegrees);
    // The id is restored right after the setter, so that OwnsControl and later refreshes see the
    // turns edit again.
    m_nSecondControlId = nTurnsEdit;
    pAngle->Validate();
    return bChanged;
}

// The id is not checked: this runs for any of the binding's edits, and the Update that follows
// writes both edits in split form.
void pfParameterUIAngleWin32::OnKillFocus(int32_t)
{
    Read();
    Update();
}
