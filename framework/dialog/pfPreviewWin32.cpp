/*
 * Runs the windowed front end of the plug-in dialog. Open creates the preview window and the panel
 * inside it, passing this object to both dialog procedures. Show binds the parameter controls to
 * the panel, then runs its own message loop. Whenever the queue empties, the idle step renders the
 * preview, falling back to coarser levels when a render goes stale. Zoom changes either rescale
 * the current host image or make a new host set-up and bitmap. The shared pfPreviewLoop change
 * flag and the pending-parameters flag decide when a render is needed. Open must come before Show,
 * and Show destroys both windows and returns the bitmap before it returns.
 */
#include "pfPreviewWin32.h"

#include "pfParameterPosition.h"
#include "pfParameterRGB.h"
#include "pfParameterUIWin32.h"
#include "pfPlatform.h"
#include "pfPreviewGeometry.h"
#include "pfUndoBuffer.h"

#include <commdlg.h>

#include <cmath>

namespace {

// Maps a colour byte to the 0..1 range. 255 gives 1.0 and 128 gives about 0.502.
constexpr double kByteToUnit = 0.00392156862745098;

// Shown by Open when either window cannot be created.
const char* const kWindowsFailedText =
    "The dialog of this filter could not be opened.\nThe host may not offer the controls it needs.";

// All four edges count as inside. For a rectangle from 10 to 20, x = 20 is a hit.
bool ContainsPoint(const RECT& rc, int32_t x, int32_t y)
{
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

// A control's rectangle in its dialog's client coordinates.
bool ControlRect(HWND hDialog, int32_t nControlId, RECT* pRect)
{
    // A null dialog or the id -1 gives false without calling GetDlgItem, and the caller's
    // rectangle is then left as it was.
    HWND hControl = hDialog != nullptr && nControlId != -1 ? GetDlgItem(hDialog, nControlId) : nullptr;
    if (hControl == nullptr || !GetWindowRect(hControl, pRect))
        return false;
    // The RECT is treated as two POINTs, top-left then bottom-right, so both corners are converted
    // from screen to dialog client coordinates at once.
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(pRect), 2);
    return true;
}

}  // namespace

// Returns the windowed front end, built on the loop object that the plug-in shares.
std::unique_ptr<pfPreview> pfCreatePreview(pfPreviewLoop& loop)
{
    return std::make_unique<pfPreviewWin32>(loop);
}

// Only stores the loop. No window, icon or cursor exists until Open.
pfPreviewWin32::pfPreviewWin32(pfPreviewLoop& loop) : m_Loop(loop) {}

// The bitmap went back to the host when the dialog ended; nothing here may
// reach the plug-in object, which is being destroyed.
pfPreviewWin32::~pfPreviewWin32()
{
    // Cursor and icons are loaded only when still null in Open and are kept across dialogs, so
    // they are freed here rather than in Show.
    if (m_Colour.m_hPickCursor != nullptr)
        DestroyCursor(m_Colour.m_hPickCursor);
    if (m_Windows.m_hIcon != nullptr)
        DestroyIcon(m_Windows.m_hIcon);
    if (m_Windows.m_hSmallIcon != nullptr)
        DestroyIcon(m_Windows.m_hSmallIcon);
}

// Resets the outcome flags and every drag pointer, so a second dialog never acts on state left
// from the previous one.
int16_t pfPreviewWin32::Open(pfDialogPlugIn* pFilter, FilterRecord* pFilterRecord,
                             std::list<pfParameterUI*>* pBindings)
{
    m_Session.m_pFilter = pFilter;
    m_Session.m_pFilterRecord = pFilterRecord;
    m_Session.m_pBindings = pBindings;
    m_Session.m_bEnded = false;
    m_Session.m_bOk = false;
    m_View.m_pDraggedPosition = nullptr;
    m_Colour.m_pPickedColor = nullptr;
    m_Panel.m_pDraggedAngle = nullptr;
    m_View.m_bDraggingHandle = false;
    m_View.m_bPanning = false;
    m_Panel.g_bSliderTracking = false;
    // Setting -1 matches no total factor, so the first AssignScaleFactor of this dialog always
    // makes a new host set-up and bitmap.
    m_Zoom.g_nLastTotalFactor = -1;

    // The icon is set on our two windows, not on the dialog class that the
    // host's own dialogs share.
    if (m_Windows.m_hIcon == nullptr)
        m_Windows.m_hIcon = static_cast<HICON>(LoadImageA(g_hInstance, MAKEINTRESOURCEA(kIconId), IMAGE_ICON,
                                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    if (m_Windows.m_hSmallIcon == nullptr)
        m_Windows.m_hSmallIcon =
            static_cast<HICON>(LoadImageA(g_hInstance, MAKEINTRESOURCEA(kIconId), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    // With no platform data, the preview has no owner window.
    HWND hHost = nullptr;
    if (pFilterRecord->platformData != nullptr)
        hHost = reinterpret_cast<HWND>(pFilterRecord->platformData->hwnd);

    // Passing this as the creation parameter lets each dialog procedure find the object. The panel
    // is created with the preview as its parent, so it is attempted only when the preview exists.
    m_Windows.m_hPreview = CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(kPreviewDialogId), hHost, PreviewProcedure,
                                              reinterpret_cast<LPARAM>(this));
    if (m_Windows.m_hPreview != nullptr)
        m_Windows.m_hInterface = CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(kInterfaceDialogId),
                                                    m_Windows.m_hPreview, UIProcedure, reinterpret_cast<LPARAM>(this));
    if (m_Colour.m_hPickCursor == nullptr)
        m_Colour.m_hPickCursor =
            static_cast<HCURSOR>(LoadImageA(g_hInstance, MAKEINTRESOURCEA(kPickCursorId), IMAGE_CURSOR, 0, 0, 0));
    // The cursor of the preview's window class is remembered so that the end of colour picking can
    // restore it. An arrow is used when that class has none.
    if (m_Windows.m_hPreview != nullptr)
        m_Colour.m_hDefaultCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_Windows.m_hPreview, GCLP_HCURSOR));
    if (m_Colour.m_hDefaultCursor == nullptr)
        m_Colour.m_hDefaultCursor = LoadCursor(nullptr, IDC_ARROW);

    // Only the preview can exist here, since the panel is attempted only after it succeeds. The
    // bitmap and the loop are still released exactly as at the end of Show.
    if (m_Windows.m_hPreview == nullptr || m_Windows.m_hInterface == nullptr) {
        // A failure, not a cancel: the user is told and the host gets 1.
        if (m_Windows.m_hPreview != nullptr)
            DestroyWindow(m_Windows.m_hPreview);
        m_Windows.m_hPreview = nullptr;
        m_Windows.m_hInterface = nullptr;
        ReleaseBitmap();
        m_Loop.DialogEnded();
        ShowErrorMessage(kWindowsFailedText, pFilter->GetTitle());
        return errPlugInAlreadyReported;
    }
    // Each window gets both icon sizes through WM_SETICON.
    for (HWND hWnd : {m_Windows.m_hPreview, m_Windows.m_hInterface}) {
        SendMessageA(hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_Windows.m_hIcon));
        SendMessageA(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_Windows.m_hSmallIcon));
    }
    return noErr;
}

// The order matters. FitToFrame sets up the host and the bitmap before the bindings are
// initialised, and the loop is marked last so that the first idle step renders.
int16_t pfPreviewWin32::Show()
{
    FitToFrame();
    // Each binding receives the panel's handle before Init, so Init can reach its control.
    for (pfParameterUI* pBinding : *m_Session.m_pBindings) {
        if (auto* pWin32 = dynamic_cast<pfParameterUIWin32*>(pBinding))
            pWin32->SetDialog(m_Windows.m_hInterface);
        pBinding->Init();
    }
    // Undo is enabled before the dialog starts, so changes made from here on can record undo
    // entries.
    m_Session.m_pFilter->GetUndoBuffer().SetEnabled(true);
    UpdateSettingsList();
    UpdateUndoButtons();
    // The panel is the dialog box that the keyboard is for: it becomes the
    // active window with the focus on its first control, and the preview
    // comes up beside it without taking the activation, so that Return and
    // Escape work the panel from the start.
    ShowWindow(m_Windows.m_hInterface, SW_SHOW);
    ShowWindow(m_Windows.m_hPreview, SW_SHOWNA);
    // The total factor matches the one FitToFrame just set up, so this only recomputes the display
    // scale and view offset and keeps the bitmap.
    AssignScaleFactor(m_Zoom.m_nRequestedScaleFactor);
    m_Session.m_pFilter->InitInterface(m_Session.m_pFilterRecord);
    // Forces the first render, whatever the zoom calls left in the changed flag.
    m_Loop.MarkChanged();

    // Returns only after a quit message is taken from the queue or GetMessage fails.
    RunMessageLoop();

    // The preview is detached from the host window, then the panel it contains is destroyed before
    // it.
    SetParent(m_Windows.m_hPreview, nullptr);
    DestroyWindow(m_Windows.m_hInterface);
    DestroyWindow(m_Windows.m_hPreview);
    m_Windows.m_hInterface = nullptr;
    m_Windows.m_hPreview = nullptr;
    // Closed, the bindings must not touch the windows when scripting or
    // validation change values.
    for (pfParameterUI* pBinding : *m_Session.m_pBindings)
        if (auto* pWin32 = dynamic_cast<pfParameterUIWin32*>(pBinding))
            pWin32->SetDialog(nullptr);
    // These point at bindings and parameters that outlive the windows, so they are cleared before
    // any later event could use them.
    m_View.m_pDraggedPosition = nullptr;
    m_Colour.m_pPickedColor = nullptr;
    m_Panel.m_pDraggedAngle = nullptr;
    // The bitmap is a host buffer: it goes back before the host call ends.
    ReleaseBitmap();
    // Tells the loop the dialog has ended, right after the bitmap is returned.
    m_Loop.DialogEnded();
    // The next dialog then starts with a fresh host set-up.
    m_Zoom.g_nLastTotalFactor = -1;

    // Only OK through EndInterface saves the last-used settings and succeeds. Cancel, a failed
    // GetMessage and a host quit all return userCanceledErr.
    if (m_Session.m_bEnded && m_Session.m_bOk) {
        WriteLastUsedSettings();
        return noErr;
    }
    // A quit message that the dialog did not post is the host's: the dialog
    // ends as cancelled and the host's loop still gets its message.
    if (!m_Session.m_bEnded && m_Session.m_bQuitTaken)
        PostQuitMessage(m_Session.m_nQuitCode);
    return userCanceledErr;
}

// The option outlives the dialog. The preview is redrawn at once so handles appear or vanish
// without a render.
void pfPreviewWin32::ToggleHandles()
{
    m_View.g_bShowHandles = !m_View.g_bShowHandles;
    PaintPreview();
    InvalidateFrame();
}

// m_bEnded is what tells this quit apart from the host's. The quit code itself is not read by
// Show.
void pfPreviewWin32::EndInterface(bool bOk)
{
    m_Session.m_bEnded = true;
    m_Session.m_bOk = bOk;
    PostQuitMessage(bOk ? 1 : 0);
}

// IsDialogMessageA gives the panel its keyboard handling, such as Tab, Return and Escape. Messages
// it does not take, including those for the preview, are dispatched normally.
void pfPreviewWin32::HandleMessage(MSG& msg)
{
    if (m_Windows.m_hInterface != nullptr && IsDialogMessageA(m_Windows.m_hInterface, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

// Blocks in GetMessage, handles everything already queued, and then runs one idle step. Rendering
// therefore happens only once the queue is empty.
void pfPreviewWin32::RunMessageLoop()
{
    m_Session.m_bQuitTaken = false;
    MSG msg;
    for (;;) {
        BOOL nGot = GetMessageA(&msg, nullptr, 0, 0);
        if (nGot != 0 && nGot != -1) {
            HandleMessage(msg);
            // Peeking without removing lets the loop leave the burst when the queue empties,
            // instead of blocking in GetMessage before the idle step.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                nGot = GetMessageA(&msg, nullptr, 0, 0);
                if (nGot == 0 || nGot == -1)
                    break;
                HandleMessage(msg);
            }
        }
        // A return of 0 means WM_QUIT was removed from the queue. Its wParam is kept so Show can
        // post it again if it was the host's.
        if (nGot == 0) {
            m_Session.m_bQuitTaken = true;
            m_Session.m_nQuitCode = static_cast<int>(msg.wParam);
            return;
        }
        // On a GetMessage error the quit flag stays false, so Show returns cancel without posting
        // a quit.
        if (nGot == -1)
            return;
        IdleStep();
    }
}

// Renders until the preview is current. A render the plug-in cancels as stale is retried one level
// coarser. After any success at a coarser level, the loop goes back to level 0 for full detail.
// For example, a stale level 0 render leads to a level 1 render, then a level 0 render.
void pfPreviewWin32::IdleStep()
{
    if (!m_Loop.Changed() && m_Zoom.m_nRequestedScaleFactor == m_Zoom.m_nScaleFactor)
        return;
    if (m_Zoom.m_nRequestedScaleFactor != m_Zoom.m_nScaleFactor)
        AssignScaleFactor(m_Zoom.m_nRequestedScaleFactor);
    const int32_t nLargest =
        pfLargestFactor(m_Session.m_pFilterRecord->imageSize.h, m_Session.m_pFilterRecord->imageSize.v);
    for (;;) {
        // At a coarser level the loop only arrives here after marking a change, so this stops only
        // at level 0 with nothing new.
        if (m_Zoom.m_nPreviewLevel == 0 && !m_Loop.Changed())
            return;
        // Without a bitmap there is nothing to show a render in.
        if (m_Bitmap.m_pBitmap == nullptr)
            return;
        m_Loop.RenderStarted(GetTickCount());
        // Cleared before the render, so a parameter change during the render sets it again and a
        // later zoom keeps that change.
        m_Zoom.m_bParametersPending = false;
        const int16_t nStatus = m_Session.m_pFilter->RenderPreview(m_Session.m_pFilterRecord, m_Zoom.m_nPreviewLevel);
        if (nStatus == userCanceledErr) {
            // Stale: once more, coarser, as long as the image keeps a pixel.
            if (pfComputeZoom(m_Zoom.m_nRequestedScaleFactor, m_Zoom.m_nPreviewLevel).nTotalFactor < nLargest)
                ++m_Zoom.m_nPreviewLevel;
            AssignScaleFactor(m_Zoom.m_nRequestedScaleFactor);
            m_Loop.MarkChanged();
            continue;
        }
        // Any other error stops the idle step without drawing.
        if (nStatus != noErr)
            return;
        DrawToPreview();
        InvalidateFrame();
        UpdateWindow(m_Windows.m_hPreview);
        // Parameters changed during the render, so it is made again at the same level.
        if (m_Loop.Changed())
            continue;
        // AssignScaleFactor may set the changed flag back to the pending state when the total
        // factor stays the same. Marking again afterwards keeps the level 0 check at the top of
        // the loop from stopping before the full-detail render.
        if (m_Zoom.m_nPreviewLevel > 0) {
            m_Loop.MarkChanged();
            m_Zoom.m_nPreviewLevel = 0;
            AssignScaleFactor(m_Zoom.m_nRequestedScaleFactor);
            m_Loop.MarkChanged();
            continue;
        }
        return;
    }
}

// Frees through the plug-in only when both the bitmap and the plug-in exist. The fields are reset
// in every case, so repeated calls only reset them.
void pfPreviewWin32::ReleaseBitmap()
{
    if (m_Bitmap.m_pBitmap != nullptr && m_Session.m_pFilter != nullptr)
        m_Session.m_pFilter->Free(m_Bitmap.m_pBitmap);
    m_Bitmap.m_pBitmap = nullptr;
    m_Bitmap.m_bHaveImage = false;
    m_Bitmap.m_nBufferWidth = 0;
    m_Bitmap.m_nBufferHeight = 0;
}

// The frame control in the preview's client coordinates. Without a preview window this returns
// false and leaves the rectangle as the caller set it.
bool pfPreviewWin32::GetFrameRect(RECT* pFrame) const
{
    return ControlRect(m_Windows.m_hPreview, kPreviewFrameId, pFrame);
}

// The pending flag keeps a later same-image zoom from clearing this change.
void pfPreviewWin32::ParametersChanged()
{
    m_Loop.MarkChanged();
    m_Zoom.m_bParametersPending = true;
    UpdateUndoButtons();
}

// Does nothing once the panel is closed or before Open.
void pfPreviewWin32::UpdateUndoButtons()
{
    if (m_Windows.m_hInterface == nullptr || m_Session.m_pFilter == nullptr)
        return;
    EnableWindow(GetDlgItem(m_Windows.m_hInterface, kUndoId),
                 m_Session.m_pFilter->GetUndoBuffer().CanUndo() ? TRUE : FALSE);
    EnableWindow(GetDlgItem(m_Windows.m_hInterface, kRedoId),
                 m_Session.m_pFilter->GetUndoBuffer().CanRedo() ? TRUE : FALSE);
}

// ---- Zoom -----------------------------------------------------------------

void pfPreviewWin32::FitToFrame()
{
    // Without a frame control this 1x1 rectangle stays, so the fit is computed for a one-pixel
    // frame.
    RECT frame{0, 0, 1, 1};
    GetFrameRect(&frame);
    const int32_t nFactor =
        pfFitToFrameFactor(m_Session.m_pFilterRecord->imageSize.h, m_Session.m_pFilterRecord->imageSize.v,
                           frame.right - frame.left, frame.bottom - frame.top);
    // Unlike RequestScaleFactor, the factor is applied at once instead of in the idle step.
    m_Zoom.m_nRequestedScaleFactor = nFactor;
    if (nFactor != m_Zoom.m_nScaleFactor)
        m_Loop.MarkChanged();
    AssignScaleFactor(nFactor);
}

// Only records the wish. IdleStep calls AssignScaleFactor when it differs from the current factor.
void pfPreviewWin32::RequestScaleFactor(int32_t nFactor)
{
    m_Zoom.m_nRequestedScaleFactor = nFactor;
    if (nFactor != m_Zoom.m_nScaleFactor)
        m_Loop.MarkChanged();
}

void pfPreviewWin32::ZoomIn()
{
    // A lower factor zooms in.
    RequestScaleFactor(m_Zoom.m_nScaleFactor - 1);
}

void pfPreviewWin32::ZoomOut()
{
    // A higher factor shrinks the image further. pfCanZoomOut decides from the image size whether
    // one more step is allowed.
    if (pfCanZoomOut(m_Zoom.m_nScaleFactor, m_Session.m_pFilterRecord->imageSize.h,
                     m_Session.m_pFilterRecord->imageSize.v))
        RequestScaleFactor(m_Zoom.m_nScaleFactor + 1);
}

// The view centre is taken in the old image and at the old scale before anything changes. It is
// then kept either on the same host image or on the new one that SetUpPreview describes.
int16_t pfPreviewWin32::AssignScaleFactor(int32_t nFactor)
{
    m_Zoom.m_nScaleFactor = nFactor;
    const double fOldScale = m_Zoom.m_fScale;
    const pfZoom zoom = pfComputeZoom(nFactor, m_Zoom.m_nPreviewLevel);
    m_Zoom.m_fScale = zoom.fScale;
    if (m_Windows.m_hInterface != nullptr)
        SetDlgItemTextA(m_Windows.m_hInterface, kZoomTextId, pfFormatZoomText(zoom.fPercent).c_str());

    RECT frame{0, 0, 0, 0};
    GetFrameRect(&frame);
    const int32_t fw = frame.right - frame.left;
    const int32_t fh = frame.bottom - frame.top;
    const Rect& out = m_Session.m_pFilterRecord->outRect;
    const int32_t nOldWidth = int32_t(out.right) - out.left;
    const int32_t nOldHeight = int32_t(out.bottom) - out.top;
    // Taken before SetUpPreview, which may rewrite outRect, so the old width and height are still
    // the ones the view was based on.
    const int32_t cx = pfViewCentre(nOldWidth, fOldScale, fw, m_View.m_nViewX);
    const int32_t cy = pfViewCentre(nOldHeight, fOldScale, fh, m_View.m_nViewY);

    if (zoom.nTotalFactor == m_Zoom.g_nLastTotalFactor) {
        // The host's image stays; only its scale on screen changes.
        m_Loop.SetChanged(m_Zoom.m_bParametersPending);
        m_View.m_nViewX = pfViewOffsetSameImage(cx, fw, m_Zoom.m_fScale);
        m_View.m_nViewY = pfViewOffsetSameImage(cy, fh, m_Zoom.m_fScale);
        InvalidateFrame();
        if (m_Windows.m_hPreview != nullptr)
            UpdateWindow(m_Windows.m_hPreview);
        return noErr;
    }
    // Later calls with the same total factor keep this host image.
    m_Zoom.g_nLastTotalFactor = zoom.nTotalFactor;
    ReleaseBitmap();
    // On failure there is no bitmap, and IdleStep then returns without rendering.
    if (m_Session.m_pFilter->SetUpPreview(m_Session.m_pFilterRecord, static_cast<uint32_t>(zoom.nTotalFactor)) != noErr)
        return noErr;
    m_View.m_nViewX = pfViewOffsetNewImage(nOldWidth, int32_t(out.right) - out.left, cx, fw, m_Zoom.m_fScale);
    m_View.m_nViewY = pfViewOffsetNewImage(nOldHeight, int32_t(out.bottom) - out.top, cy, fh, m_Zoom.m_fScale);
    const Rect& in = m_Session.m_pFilterRecord->inRect;
    // The buffer is sized from the host's new inRect.
    const pfPreviewBuffer buffer = pfComputePreviewBuffer(int32_t(in.right) - in.left, int32_t(in.bottom) - in.top);
    m_Bitmap.m_pBitmap = static_cast<unsigned char*>(m_Session.m_pFilter->Allocate(buffer.nBytes));
    if (m_Bitmap.m_pBitmap != nullptr) {
        m_Bitmap.m_nBufferWidth = buffer.nWidth;
        m_Bitmap.m_nBufferHeight = buffer.nHeight;
        m_Bitmap.m_bHaveImage = false;
        // Marks both the change and the pending flag, so the new, empty bitmap gets a render.
        ParametersChanged();
    }
    return noErr;
}

// ---- The panel's controls --------------------------------------------------

void pfPreviewWin32::PushUndo(pfParameter* pParameter)
{
    // A null parameter, or one that yields no undo record, leaves the undo buffer as it is.
    if (pParameter == nullptr)
        return;
    pfUndoBuffer& undo = m_Session.m_pFilter->GetUndoBuffer();
    std::unique_ptr<pfUndo> pRecord = pParameter->CreateUndo();
    if (pRecord == nullptr)
        return;
    // NextGroup after each push makes every entry its own undo step.
    undo.Push(std::move(pRecord));
    undo.NextGroup();
    UpdateUndoButtons();
}

// The undo record is taken before Read, so it holds the value from before the edit. If Read fails,
// the record is dropped and nothing is marked changed. The return value tells whether a binding
// handled the control.
bool pfPreviewWin32::OnControlChanged(int32_t nControlId, bool bRecordUndo)
{
    pfParameterUIWin32* pBinding = FindBindingForControl(nControlId, *m_Session.m_pBindings);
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
        m_Session.m_pFilter->GetUndoBuffer().Push(std::move(pRecord));
        m_Session.m_pFilter->GetUndoBuffer().NextGroup();
        UpdateUndoButtons();
    }
    return true;
}

// Only the first scroll message of a drag records undo, and the end of the drag rearms it. For
// example, thumb moves A, B, C followed by an end record one entry holding the value before A.
void pfPreviewWin32::OnSliderScroll(int32_t nControlId, bool bEndTrack)
{
    bool bRecordUndo = false;
    if (bEndTrack) {
        m_Panel.g_bSliderTracking = false;
    } else if (!m_Panel.g_bSliderTracking) {
        m_Panel.g_bSliderTracking = true;
        bRecordUndo = true;
    }
    if (!OnControlChanged(nControlId, bRecordUndo))
        m_Panel.g_bSliderTracking = false;  // the next scroll message records again
}

void pfPreviewWin32::OnControlKillFocus(int32_t nControlId)
{
    // Lets the binding that owns the control react to losing focus.
    if (pfParameterUIWin32* pBinding = FindBindingForControl(nControlId, *m_Session.m_pBindings))
        pBinding->OnKillFocus(nControlId);
}

// The point, in panel coordinates, is tested against each RGB binding's control in that binding's
// dialog. The first hit in binding order wins.
pfParameterRGB* pfPreviewWin32::FindColorParameterAt(HWND, int32_t x, int32_t y)
{
    for (pfParameterUI* p : *m_Session.m_pBindings) {
        auto* pBinding = dynamic_cast<pfParameterUIRGBWin32*>(p);
        RECT rc;
        if (pBinding != nullptr && ControlRect(pBinding->GetDialog(), pBinding->GetControlId(), &rc) &&
            ContainsPoint(rc, x, y))
            return dynamic_cast<pfParameterRGB*>(pBinding->GetParameter());
    }
    return nullptr;
}

// Same hit test as for colours, for angle dials. It returns the binding because dragging needs its
// control.
pfParameterUIAngleWin32* pfPreviewWin32::FindAngleBindingAt(HWND, int32_t x, int32_t y)
{
    for (pfParameterUI* p : *m_Session.m_pBindings) {
        auto* pBinding = dynamic_cast<pfParameterUIAngleWin32*>(p);
        RECT rc;
        if (pBinding != nullptr && ControlRect(pBinding->GetDialog(), pBinding->GetControlId(), &rc) &&
            ContainsPoint(rc, x, y))
            return pBinding;
    }
    return nullptr;
}

// A click on a swatch asks the plug-in for a colour with both windows disabled. Undo is pushed
// only when a colour is chosen, and before SetValue so it holds the old value. A click on a dial
// starts a drag. For a dial from 100 to 160 in x and 40 to 100 in y, a click at (150, 70) gives
// the offset (20, 0) from its centre (130, 70).
void pfPreviewWin32::OnInterfaceLButtonDown(HWND hDlg, int32_t x, int32_t y)
{
    if (pfParameterRGB* pColor = FindColorParameterAt(hDlg, x, y)) {
        double r = 0.0, g = 0.0, b = 0.0;
        pColor->GetValue(&r, &g, &b);
        EnableWindow(m_Windows.m_hPreview, FALSE);
        EnableWindow(m_Windows.m_hInterface, FALSE);
        if (m_Session.m_pFilter->RequestColor(m_Session.m_pFilterRecord, &r, &g, &b)) {
            PushUndo(pColor);
            const bool bChanged = pColor->SetValue(r, g, b);
            pColor->UpdateUI();
            if (bChanged)
                ParametersChanged();
        }
        EnableWindow(m_Windows.m_hPreview, TRUE);
        EnableWindow(m_Windows.m_hInterface, TRUE);
    }

    m_Panel.m_pDraggedAngle = FindAngleBindingAt(hDlg, x, y);
    if (m_Panel.m_pDraggedAngle != nullptr) {
        SetFocus(nullptr);
        RECT rc{0, 0, 0, 0};
        ControlRect(m_Panel.m_pDraggedAngle->GetDialog(), m_Panel.m_pDraggedAngle->GetControlId(), &rc);
        const int32_t cx = rc.left + (rc.right - rc.left) / 2;
        const int32_t cy = rc.top + (rc.bottom - rc.top) / 2;
        PushUndo(m_Panel.m_pDraggedAngle->GetParameter());
        const bool bChanged = m_Panel.m_pDraggedAngle->SetAngleFromOffset(x - cx, y - cy);
        m_Panel.m_pDraggedAngle->Update();
        // Capture keeps mouse moves and the button release coming to the panel when the pointer
        // leaves the dial.
        SetCapture(m_Windows.m_hInterface);
        if (bChanged)
            ParametersChanged();
    }
}

// Acts only while a dial drag from the left button is under way.
void pfPreviewWin32::OnInterfaceMouseMove(HWND, int32_t x, int32_t y)
{
    if (m_Panel.m_pDraggedAngle == nullptr)
        return;
    RECT rc{0, 0, 0, 0};
    ControlRect(m_Panel.m_pDraggedAngle->GetDialog(), m_Panel.m_pDraggedAngle->GetControlId(), &rc);
    const int32_t cx = rc.left + (rc.right - rc.left) / 2;
    const int32_t cy = rc.top + (rc.bottom - rc.top) / 2;
    const bool bChanged = m_Panel.m_pDraggedAngle->SetAngleFromOffset(x - cx, y - cy);
    m_Panel.m_pDraggedAngle->Update();
    if (bChanged)
        ParametersChanged();
}

// Ends a dial drag, releasing capture only if the panel holds it. It also ends colour picking,
// which the right button started.
void pfPreviewWin32::OnInterfaceLButtonUp(HWND, int32_t, int32_t)
{
    if (m_Panel.m_pDraggedAngle != nullptr) {
        m_Panel.m_pDraggedAngle = nullptr;
        if (GetCapture() == m_Windows.m_hInterface)
            ReleaseCapture();
    }
    if (m_Colour.m_pPickedColor != nullptr) {
        m_Colour.m_pPickedColor = nullptr;
        SetCursor(m_Colour.m_hDefaultCursor);
    }
}

// A right click over a swatch starts picking, and m_pPickedColor stays set until the next left
// button release on the panel.
void pfPreviewWin32::OnInterfaceRButtonUp(HWND hDlg, int32_t x, int32_t y)
{
    m_Colour.m_pPickedColor = FindColorParameterAt(hDlg, x, y);
    if (m_Colour.m_pPickedColor == nullptr) {
        SetCursor(m_Colour.m_hDefaultCursor);
        return;
    }
    // One undo group covers the whole picking.
    PushUndo(m_Colour.m_pPickedColor);
    SetCursor(m_Colour.m_hPickCursor);
}

// False tells the caller to keep its normal cursor: either nothing is being picked or the
// eyedropper failed to load.
bool pfPreviewWin32::SetPickCursor()
{
    if (m_Colour.m_pPickedColor == nullptr || m_Colour.m_hPickCursor == nullptr)
        return false;
    SetCursor(m_Colour.m_hPickCursor);
    return true;
}

// In grey modes each colour is converted and written back into its parameter. The weights sum to
// 1, so equal components stay unchanged. For example, red (1, 0, 0) becomes about 0.293, which is
// drawn as 74.
void pfPreviewWin32::PaintColorSwatches(HDC hdc)
{
    const bool bGrey = m_Session.m_pFilterRecord->imageMode == plugInModeGrayScale ||
                       m_Session.m_pFilterRecord->imageMode == plugInModeGray16;
    for (pfParameterUI* p : *m_Session.m_pBindings) {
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
        // The conversion truncates, so 0.5 becomes 127.
        HBRUSH hBrush = CreateSolidBrush(RGB(int(255 * r), int(255 * g), int(255 * b)));
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }
}

// Each dial is a white disc filling its control, a black dot 10 pixels wide at the centre, and a
// pointer to the tip for the current value. The radius is half the shorter side, so a 60 by 40
// control gives 20. The pointer is 25 lines drawn from a 5 by 5 block around the centre, which
// makes it thick.
void pfPreviewWin32::PaintAngleDials(HDC hdc)
{
    for (pfParameterUI* p : *m_Session.m_pBindings) {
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
        // hOld is the brush the device context had on entry, and it is restored after the dial.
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

// The system colour dialog opens owned by the panel. Its custom colours persist in m_Colour across
// calls. On cancel, false is returned and the values are left alone. A value of 0.5 starts as 127
// and comes back as about 0.498.
bool pfPreviewWin32::AlternativeColorSelection(FilterRecord*, double* fRed, double* fGreen, double* fBlue)
{
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = m_Windows.m_hInterface;
    cc.rgbResult = RGB(static_cast<int>(*fRed * 255.0), static_cast<int>(*fGreen * 255.0),
                       static_cast<int>(*fBlue * 255.0));
    cc.lpCustColors = m_Colour.g_acrCustomColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorA(&cc))
        return false;
    *fRed = GetRValue(cc.rgbResult) * kByteToUnit;
    *fGreen = GetGValue(cc.rgbResult) * kByteToUnit;
    *fBlue = GetBValue(cc.rgbResult) * kByteToUnit;
    return true;
}
