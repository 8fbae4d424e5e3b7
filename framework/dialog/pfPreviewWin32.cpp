#include "pfPreviewWin32.h"

#include "pfFilter.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"
#include "pfParameterUIWin32.h"
#include "pfPlatform.h"
#include "pfPreviewGeometry.h"

#include <commdlg.h>

#include <cmath>

bool g_bShowHandles = true;

namespace {

// The total factor of the last host set-up; -1 when none was made in this
// dialog.
int32_t g_nLastTotalFactor = -1;
// The custom colours of the system colour dialog, kept for the library's life.
COLORREF g_acrCustomColors[16] = {};

constexpr double kByteToUnit = 0.00392156862745098;

const char* const kWindowsFailedText =
    "The dialog of this filter could not be opened.\nThe host may not offer the controls it needs.";

bool ContainsPoint(const RECT& rc, int32_t x, int32_t y)
{
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

// A control's rectangle in its dialog's client coordinates.
bool ControlRect(HWND hDialog, int32_t nControlId, RECT* pRect)
{
    HWND hControl = hDialog != nullptr && nControlId != -1 ? GetDlgItem(hDialog, nControlId) : nullptr;
    if (hControl == nullptr || !GetWindowRect(hControl, pRect))
        return false;
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(pRect), 2);
    return true;
}

}  // namespace

std::unique_ptr<pfPreview> pfCreatePreview()
{
    return std::make_unique<pfPreviewWin32>();
}

pfPreviewWin32::pfPreviewWin32() = default;

// The bitmap went back to the host when the dialog ended; nothing here may
// reach the plug-in object, which is being destroyed.
pfPreviewWin32::~pfPreviewWin32()
{
    if (m_hPickCursor != nullptr)
        DestroyCursor(m_hPickCursor);
    if (m_hIcon != nullptr)
        DestroyIcon(m_hIcon);
    if (m_hSmallIcon != nullptr)
        DestroyIcon(m_hSmallIcon);
}

int16_t pfPreviewWin32::Show(pfFilter* pFilter, FilterRecord* pFilterRecord, std::list<pfParameterUI*>* pBindings)
{
    m_pFilter = pFilter;
    m_pFilterRecord = pFilterRecord;
    m_pBindings = pBindings;
    m_bEnded = false;
    m_bOk = false;
    m_pDraggedPosition = nullptr;
    m_pPickedColor = nullptr;
    m_pDraggedAngle = nullptr;
    m_bDraggingHandle = false;
    m_bPanning = false;
    g_nLastTotalFactor = -1;

    // The icon is set on our two windows, not on the dialog class that the
    // host's own dialogs share.
    if (m_hIcon == nullptr)
        m_hIcon = static_cast<HICON>(LoadImageA(g_hInstance, MAKEINTRESOURCEA(kIconId), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    if (m_hSmallIcon == nullptr)
        m_hSmallIcon = static_cast<HICON>(LoadImageA(g_hInstance, MAKEINTRESOURCEA(kIconId), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    HWND hHost = nullptr;
    if (pFilterRecord->platformData != nullptr)
        hHost = reinterpret_cast<HWND>(pFilterRecord->platformData->hwnd);

    m_hPreview = CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(kPreviewDialogId), hHost, PreviewProcedure,
                                    reinterpret_cast<LPARAM>(this));
    if (m_hPreview != nullptr)
        m_hInterface = CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(kInterfaceDialogId), m_hPreview, UIProcedure,
                                          reinterpret_cast<LPARAM>(this));
    if (m_hPickCursor == nullptr)
        m_hPickCursor = static_cast<HCURSOR>(LoadImageA(g_hInstance, MAKEINTRESOURCEA(kPickCursorId), IMAGE_CURSOR,
                                                        0, 0, 0));
    if (m_hPreview != nullptr)
        m_hDefaultCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_hPreview, GCLP_HCURSOR));
    if (m_hDefaultCursor == nullptr)
        m_hDefaultCursor = LoadCursor(nullptr, IDC_ARROW);

    if (m_hPreview == nullptr || m_hInterface == nullptr) {
        // A failure, not a cancel: the user is told and the host gets 1.
        if (m_hPreview != nullptr)
            DestroyWindow(m_hPreview);
        m_hPreview = nullptr;
        m_hInterface = nullptr;
        ReleaseBitmap();
        g_dwPreviewStart = 0;
        ShowErrorMessage(kWindowsFailedText, pFilter->GetTitle());
        return errPlugInAlreadyReported;
    }
    for (HWND hWnd : {m_hPreview, m_hInterface}) {
        SendMessageA(hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessageA(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    }

    FitToFrame();
    for (pfParameterUI* pBinding : *m_pBindings) {
        if (auto* pWin32 = dynamic_cast<pfParameterUIWin32*>(pBinding))
            pWin32->SetDialog(m_hInterface);
        pBinding->Init();
    }
    m_pFilter->GetUndoBuffer().SetEnabled(true);
    UpdateSettingsList();
    UpdateUndoButtons();
    // The panel is the dialog box that the keyboard is for: it becomes the
    // active window with the focus on its first control, and the preview
    // comes up beside it without taking the activation, so that Return and
    // Escape work the panel from the start.
    ShowWindow(m_hInterface, SW_SHOW);
    ShowWindow(m_hPreview, SW_SHOWNA);
    AssignScaleFactor(m_nRequestedScaleFactor);
    m_pFilter->InitInterface(pFilterRecord);
    g_bPreviewChanged = 1;

    RunMessageLoop();

    SetParent(m_hPreview, nullptr);
    DestroyWindow(m_hInterface);
    DestroyWindow(m_hPreview);
    m_hInterface = nullptr;
    m_hPreview = nullptr;
    // Closed, the bindings must not touch the windows when scripting or
    // validation change values.
    for (pfParameterUI* pBinding : *m_pBindings)
        if (auto* pWin32 = dynamic_cast<pfParameterUIWin32*>(pBinding))
            pWin32->SetDialog(nullptr);
    m_pDraggedPosition = nullptr;
    m_pPickedColor = nullptr;
    m_pDraggedAngle = nullptr;
    // The bitmap is a host buffer: it goes back before the host call ends.
    ReleaseBitmap();
    g_dwPreviewStart = 0;
    g_nLastTotalFactor = -1;

    if (m_bEnded && m_bOk) {
        WriteLastUsedSettings();
        return noErr;
    }
    // A quit message that the dialog did not post is the host's: the dialog
    // ends as cancelled and the host's loop still gets its message.
    if (!m_bEnded && m_bQuitTaken)
        PostQuitMessage(m_nQuitCode);
    return userCanceledErr;
}

void pfPreviewWin32::EndInterface(bool bOk)
{
    m_bEnded = true;
    m_bOk = bOk;
    PostQuitMessage(bOk ? 1 : 0);
}

void pfPreviewWin32::HandleMessage(MSG& msg)
{
    if (m_hInterface != nullptr && IsDialogMessageA(m_hInterface, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void pfPreviewWin32::RunMessageLoop()
{
    m_bQuitTaken = false;
    MSG msg;
    for (;;) {
        BOOL nGot = GetMessageA(&msg, nullptr, 0, 0);
        if (nGot != 0 && nGot != -1) {
            HandleMessage(msg);
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                nGot = GetMessageA(&msg, nullptr, 0, 0);
                if (nGot == 0 || nGot == -1)
                    break;
                HandleMessage(msg);
            }
        }
        if (nGot == 0) {
            m_bQuitTaken = true;
            m_nQuitCode = static_cast<int>(msg.wParam);
            return;
        }
        if (nGot == -1)
            return;
        IdleStep();
    }
}

void pfPreviewWin32::IdleStep()
{
    if (!g_bPreviewChanged && m_nRequestedScaleFactor == m_nScaleFactor)
        return;
    if (m_nRequestedScaleFactor != m_nScaleFactor)
        AssignScaleFactor(m_nRequestedScaleFactor);
    const int32_t nLargest = pfLargestFactor(m_pFilterRecord->imageSize.h, m_pFilterRecord->imageSize.v);
    for (;;) {
        if (m_nPreviewLevel == 0 && !g_bPreviewChanged)
            return;
        // Without a bitmap there is nothing to show a render in.
        if (m_pBitmap == nullptr)
            return;
        g_dwPreviewStart = GetTickCount();
        if (g_dwPreviewStart == 0)
            g_dwPreviewStart = 1;  // 0 means "no preview running" to Progress
        g_bPreviewChanged = 0;
        m_bParametersPending = false;
        m_pFilter->SetPreviewLevel(m_nPreviewLevel);
        const int16_t nStatus = m_pFilter->Render(m_pFilterRecord);
        m_pFilter->Progress(0, 1);
        if (nStatus == userCanceledErr) {
            // Stale: once more, coarser, as long as the image keeps a pixel.
            if (pfComputeZoom(m_nRequestedScaleFactor, m_nPreviewLevel).nTotalFactor < nLargest)
                ++m_nPreviewLevel;
            AssignScaleFactor(m_nRequestedScaleFactor);
            g_bPreviewChanged = 1;
            continue;
        }
        if (nStatus != noErr)
            return;
        DrawToPreview();
        InvalidateFrame();
        UpdateWindow(m_hPreview);
        if (g_bPreviewChanged)
            continue;
        if (m_nPreviewLevel > 0) {
            g_bPreviewChanged = 1;
            m_nPreviewLevel = 0;
            AssignScaleFactor(m_nRequestedScaleFactor);
            g_bPreviewChanged = 1;
            continue;
        }
        return;
    }
}

void pfPreviewWin32::ReleaseBitmap()
{
    if (m_pBitmap != nullptr && m_pFilter != nullptr)
        m_pFilter->Free(m_pBitmap);
    m_pBitmap = nullptr;
    m_bHaveImage = false;
    m_nBufferWidth = 0;
    m_nBufferHeight = 0;
}

bool pfPreviewWin32::GetFrameRect(RECT* pFrame) const
{
    return ControlRect(m_hPreview, kPreviewFrameId, pFrame);
}

void pfPreviewWin32::ParametersChanged()
{
    g_bPreviewChanged = 1;
    m_bParametersPending = true;
    UpdateUndoButtons();
}

void pfPreviewWin32::UpdateUndoButtons()
{
    if (m_hInterface == nullptr || m_pFilter == nullptr)
        return;
    EnableWindow(GetDlgItem(m_hInterface, kUndoId), m_pFilter->GetUndoBuffer().CanUndo() ? TRUE : FALSE);
    EnableWindow(GetDlgItem(m_hInterface, kRedoId), m_pFilter->GetUndoBuffer().CanRedo() ? TRUE : FALSE);
}

// ---- Zoom -----------------------------------------------------------------

void pfPreviewWin32::FitToFrame()
{
    RECT frame{0, 0, 1, 1};
    GetFrameRect(&frame);
    const int32_t nFactor = pfFitToFrameFactor(m_pFilterRecord->imageSize.h, m_pFilterRecord->imageSize.v,
                                               frame.right - frame.left, frame.bottom - frame.top);
    m_nRequestedScaleFactor = nFactor;
    if (nFactor != m_nScaleFactor)
        g_bPreviewChanged = 1;
    AssignScaleFactor(nFactor);
}

void pfPreviewWin32::RequestScaleFactor(int32_t nFactor)
{
    m_nRequestedScaleFactor = nFactor;
    if (nFactor != m_nScaleFactor)
        g_bPreviewChanged = 1;
}

void pfPreviewWin32::ZoomIn()
{
    RequestScaleFactor(m_nScaleFactor - 1);
}

void pfPreviewWin32::ZoomOut()
{
    if (pfCanZoomOut(m_nScaleFactor, m_pFilterRecord->imageSize.h, m_pFilterRecord->imageSize.v))
        RequestScaleFactor(m_nScaleFactor + 1);
}

int16_t pfPreviewWin32::AssignScaleFactor(int32_t nFactor)
{
    m_nScaleFactor = nFactor;
    const double fOldScale = m_fScale;
    const pfZoom zoom = pfComputeZoom(nFactor, m_nPreviewLevel);
    m_fScale = zoom.fScale;
    if (m_hInterface != nullptr)
        SetDlgItemTextA(m_hInterface, kZoomTextId, pfFormatZoomText(zoom.fPercent).c_str());

    RECT frame{0, 0, 0, 0};
    GetFrameRect(&frame);
    const int32_t fw = frame.right - frame.left;
    const int32_t fh = frame.bottom - frame.top;
    const Rect& out = m_pFilterRecord->outRect;
    const int32_t nOldWidth = int32_t(out.right) - out.left;
    const int32_t nOldHeight = int32_t(out.bottom) - out.top;
    const int32_t cx = pfViewCentre(nOldWidth, fOldScale, fw, m_nViewX);
    const int32_t cy = pfViewCentre(nOldHeight, fOldScale, fh, m_nViewY);

    if (zoom.nTotalFactor == g_nLastTotalFactor) {
        // The host's image stays; only its scale on screen changes.
        g_bPreviewChanged = m_bParametersPending ? 1 : 0;
        m_nViewX = pfViewOffsetSameImage(cx, fw, m_fScale);
        m_nViewY = pfViewOffsetSameImage(cy, fh, m_fScale);
        InvalidateFrame();
        if (m_hPreview != nullptr)
            UpdateWindow(m_hPreview);
        return noErr;
    }
    g_nLastTotalFactor = zoom.nTotalFactor;
    ReleaseBitmap();
    if (pfFilter::SetupFilterRecord(m_pFilterRecord, static_cast<uint32_t>(zoom.nTotalFactor)) != noErr)
        return noErr;
    m_nViewX = pfViewOffsetNewImage(nOldWidth, int32_t(out.right) - out.left, cx, fw, m_fScale);
    m_nViewY = pfViewOffsetNewImage(nOldHeight, int32_t(out.bottom) - out.top, cy, fh, m_fScale);
    const Rect& in = m_pFilterRecord->inRect;
    const pfPreviewBuffer buffer = pfComputePreviewBuffer(int32_t(in.right) - in.left, int32_t(in.bottom) - in.top);
    m_pBitmap = static_cast<unsigned char*>(m_pFilter->Allocate(buffer.nBytes));
    if (m_pBitmap != nullptr) {
        m_nBufferWidth = buffer.nWidth;
        m_nBufferHeight = buffer.nHeight;
        m_bHaveImage = false;
        ParametersChanged();
    }
    return noErr;
}

// ---- The panel's controls --------------------------------------------------

void pfPreviewWin32::PushUndo(pfParameter* pParameter)
{
    if (pParameter == nullptr)
        return;
    pfUndoBuffer& undo = m_pFilter->GetUndoBuffer();
    std::unique_ptr<pfUndo> pRecord = pParameter->CreateUndo();
    if (pRecord == nullptr)
        return;
    undo.Push(std::move(pRecord));
    undo.NextGroup();
    UpdateUndoButtons();
}

bool pfPreviewWin32::OnControlChanged(int32_t nControlId, bool bRecordUndo)
{
    pfParameterUIWin32* pBinding = FindBindingForControl(nControlId, *m_pBindings);
    if (pBinding == nullptr)
        return false;
    pfParameter* pParameter = pBinding->GetParameter();
    std::unique_ptr<pfUndo> pRecord;
    if (pParameter != nullptr && bRecordUndo && pParameter->AffectsImage())
        pRecord = pParameter->CreateUndo();
    if (!pBinding->Read())
        return false;
    ParametersChanged();
    if (pRecord != nullptr) {
        m_pFilter->GetUndoBuffer().Push(std::move(pRecord));
        m_pFilter->GetUndoBuffer().NextGroup();
        UpdateUndoButtons();
    }
    return true;
}

void pfPreviewWin32::OnControlKillFocus(int32_t nControlId)
{
    if (pfParameterUIWin32* pBinding = FindBindingForControl(nControlId, *m_pBindings))
        pBinding->OnKillFocus(nControlId);
}

pfParameterRGB* pfPreviewWin32::FindColorParameterAt(HWND, int32_t x, int32_t y)
{
    for (pfParameterUI* p : *m_pBindings) {
        auto* pBinding = dynamic_cast<pfParameterUIRGBWin32*>(p);
        RECT rc;
        if (pBinding != nullptr && ControlRect(pBinding->GetDialog(), pBinding->GetControlId(), &rc) &&
            ContainsPoint(rc, x, y))
            return dynamic_cast<pfParameterRGB*>(pBinding->GetParameter());
    }
    return nullptr;
}

pfParameterUIAngleWin32* pfPreviewWin32::FindAngleBindingAt(HWND, int32_t x, int32_t y)
{
    for (pfParameterUI* p : *m_pBindings) {
        auto* pBinding = dynamic_cast<pfParameterUIAngleWin32*>(p);
        RECT rc;
        if (pBinding != nullptr && ControlRect(pBinding->GetDialog(), pBinding->GetControlId(), &rc) &&
            ContainsPoint(rc, x, y))
            return pBinding;
    }
    return nullptr;
}

void pfPreviewWin32::OnInterfaceLButtonDown(HWND hDlg, int32_t x, int32_t y)
{
    if (pfParameterRGB* pColor = FindColorParameterAt(hDlg, x, y)) {
        double r = 0.0, g = 0.0, b = 0.0;
        pColor->GetValue(&r, &g, &b);
        EnableWindow(m_hPreview, FALSE);
        EnableWindow(m_hInterface, FALSE);
        if (m_pFilter->RequestColor(m_pFilterRecord, &r, &g, &b)) {
            PushUndo(pColor);
            const bool bChanged = pColor->SetValue(r, g, b);
            pColor->UpdateUI();
            if (bChanged)
                ParametersChanged();
        }
        EnableWindow(m_hPreview, TRUE);
        EnableWindow(m_hInterface, TRUE);
    }

    m_pDraggedAngle = FindAngleBindingAt(hDlg, x, y);
    if (m_pDraggedAngle != nullptr) {
        SetFocus(nullptr);
        RECT rc{0, 0, 0, 0};
        ControlRect(m_pDraggedAngle->GetDialog(), m_pDraggedAngle->GetControlId(), &rc);
        const int32_t cx = rc.left + (rc.right - rc.left) / 2;
        const int32_t cy = rc.top + (rc.bottom - rc.top) / 2;
        PushUndo(m_pDraggedAngle->GetParameter());
        const bool bChanged = m_pDraggedAngle->SetAngleFromOffset(x - cx, y - cy);
        m_pDraggedAngle->Update();
        SetCapture(m_hInterface);
        if (bChanged)
            ParametersChanged();
    }
}

void pfPreviewWin32::OnInterfaceMouseMove(HWND, int32_t x, int32_t y)
{
    if (m_pDraggedAngle == nullptr)
        return;
    RECT rc{0, 0, 0, 0};
    ControlRect(m_pDraggedAngle->GetDialog(), m_pDraggedAngle->GetControlId(), &rc);
    const int32_t cx = rc.left + (rc.right - rc.left) / 2;
    const int32_t cy = rc.top + (rc.bottom - rc.top) / 2;
    const bool bChanged = m_pDraggedAngle->SetAngleFromOffset(x - cx, y - cy);
    m_pDraggedAngle->Update();
    if (bChanged)
        ParametersChanged();
}

void pfPreviewWin32::OnInterfaceLButtonUp(HWND, int32_t, int32_t)
{
    if (m_pDraggedAngle != nullptr) {
        m_pDraggedAngle = nullptr;
        if (GetCapture() == m_hInterface)
            ReleaseCapture();
    }
    if (m_pPickedColor != nullptr) {
        m_pPickedColor = nullptr;
        SetCursor(m_hDefaultCursor);
    }
}

void pfPreviewWin32::OnInterfaceRButtonUp(HWND hDlg, int32_t x, int32_t y)
{
    m_pPickedColor = FindColorParameterAt(hDlg, x, y);
    if (m_pPickedColor == nullptr) {
        SetCursor(m_hDefaultCursor);
        return;
    }
    // One undo group covers the whole picking.
    PushUndo(m_pPickedColor);
    SetCursor(m_hPickCursor);
}

bool pfPreviewWin32::SetPickCursor()
{
    if (m_pPickedColor == nullptr || m_hPickCursor == nullptr)
        return false;
    SetCursor(m_hPickCursor);
    return true;
}

void pfPreviewWin32::PaintColorSwatches(HDC hdc)
{
    const bool bGrey = m_pFilterRecord->imageMode == plugInModeGrayScale ||
                       m_pFilterRecord->imageMode == plugInModeGray16;
    for (pfParameterUI* p : *m_pBindings) {
        auto* pBinding = dynamic_cast<pfParameterUIRGBWin32*>(p);
        if (pBinding == nullptr || !pBinding->IsVisible())
            continue;
        auto* pColor = dynamic_cast<pfParameterRGB*>(pBinding->GetParameter());
        RECT rc;
        if (pColor == nullptr || !ControlRect(pBinding->GetDialog(), pBinding->GetControlId(), &rc))
            continue;
        double r = 0.0, g = 0.0, b = 0.0;
        pColor->GetValue(&r, &g, &b);
        if (bGrey) {
            const double grey = 0.292687786 * r + 0.552149646 * g + 0.155162568 * b;
            pColor->SetValue(grey, grey, grey);
            r = g = b = grey;
        }
        FrameRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&rc, -1, -1);
        HBRUSH hBrush = CreateSolidBrush(RGB(int(255 * r), int(255 * g), int(255 * b)));
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }
}

void pfPreviewWin32::PaintAngleDials(HDC hdc)
{
    for (pfParameterUI* p : *m_pBindings) {
        auto* pBinding = dynamic_cast<pfParameterUIAngleWin32*>(p);
        if (pBinding == nullptr || !pBinding->IsVisible())
            continue;
        auto* pAngle = dynamic_cast<pfParameterFloat*>(pBinding->GetParameter());
        RECT rc;
        if (pAngle == nullptr || !ControlRect(pBinding->GetDialog(), pBinding->GetControlId(), &rc))
            continue;
        const int32_t w = rc.right - rc.left;
        const int32_t h = rc.bottom - rc.top;
        const int32_t cx = rc.left + w / 2;
        const int32_t cy = rc.top + h / 2;
        const int32_t nRadius = (w < h ? w : h) / 2;
        HGDIOBJ hOld = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        Ellipse(hdc, rc.left, rc.top, rc.right, rc.bottom);
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        Ellipse(hdc, cx - 5, cy - 5, cx + 5, cy + 5);
        int32_t tx = 0, ty = 0;
        pfDialTip(cx, cy, nRadius, pAngle->GetValue(), &tx, &ty);
        for (int32_t y = cy - 2; y <= cy + 2; ++y)
            for (int32_t x = cx - 2; x <= cx + 2; ++x) {
                MoveToEx(hdc, x, y, nullptr);
                LineTo(hdc, tx, ty);
            }
        SelectObject(hdc, hOld);
    }
}

bool pfPreviewWin32::AlternativeColorSelection(FilterRecord*, double* fRed, double* fGreen, double* fBlue)
{
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = m_hInterface;
    cc.rgbResult = RGB(static_cast<int>(*fRed * 255.0), static_cast<int>(*fGreen * 255.0),
                       static_cast<int>(*fBlue * 255.0));
    cc.lpCustColors = g_acrCustomColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorA(&cc))
        return false;
    *fRed = GetRValue(cc.rgbResult) * kByteToUnit;
    *fGreen = GetGValue(cc.rgbResult) * kByteToUnit;
    *fBlue = GetBValue(cc.rgbResult) * kByteToUnit;
    return true;
}
