// The preview window of pfPreviewWin32: placement, sizing, painting the
// bitmap with its margins and position handles, the pointer position in the
// title, panning with the right button, dragging handles with the left and
// picking a colour from the preview.
#include "pfPreviewWin32.h"

#include "pfParameterPosition.h"
#include "pfParameterRGB.h"
#include "pfParameterUIWin32.h"
#include "pfPreviewBitmap.h"
#include "pfPreviewGeometry.h"

#include <windowsx.h>

#include <utility>
#include <vector>

namespace {

// The one window owner that the dialog procedure forwards to, set when the dialog is initialised;
// until then every message but WM_INITDIALOG returns FALSE and gets the dialog manager's default
// handling.
pfPreviewWin32* g_pPreviewWindowOwner = nullptr;

// The smallest width and height of the preview window's outer rectangle, in pixels, enforced by
// OnPreviewSize.
constexpr int32_t kMinimumWindowSide = 100;
// One over 255: it maps a 0–255 colour channel onto 0.0–1.0, so 255 becomes 1.0 and 0 stays 0.0.
constexpr double kByteToUnit = 0.00392156862745098;

pfFrameRect ToFrame(const RECT& rc)
{
    return pfFrameRect{rc.left, rc.top, rc.right, rc.bottom};
}

}  // namespace

// Dialog procedure of the preview window: it decodes each message's pointer coordinates and hands
// them to the matching owner method. Returning FALSE lets the dialog manager do its default work
// after the owner has had the message.
INT_PTR CALLBACK PreviewProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_INITDIALOG) {
        // The creator passes its pfPreviewWin32 as the dialog's init parameter; it is kept for all
        // later messages.
        g_pPreviewWindowOwner = reinterpret_cast<pfPreviewWin32*>(lParam);
        g_pPreviewWindowOwner->OnPreviewInit(hDlg);
        return TRUE;
    }
    pfPreviewWin32* pOwner = g_pPreviewWindowOwner;
    if (pOwner == nullptr)
        return FALSE;
    switch (nMessage) {
    case WM_DESTROY:
        pOwner->OnPreviewDestroy(hDlg);
        break;
    case WM_SIZE:
        pOwner->OnPreviewSize(hDlg);
        break;
    case WM_PAINT:
        pOwner->PaintPreview();
        break;
    case WM_MOUSEMOVE:
        pOwner->OnPreviewMouseMove(hDlg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_LBUTTONDOWN:
        pOwner->OnPreviewLButtonDown(hDlg, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_LBUTTONUP:
        pOwner->OnPreviewLButtonUp(hDlg);
        break;
    case WM_RBUTTONDOWN:
        pOwner->OnPreviewRButtonDown(hDlg, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_RBUTTONUP:
        pOwner->OnPreviewRButtonUp(hDlg);
        break;
    case WM_SETCURSOR:
        if (pOwner->SetPickCursor()) {
            // DWLP_MSGRESULT TRUE tells the system the cursor is set, so it does not put the class
            // cursor back over the pick cursor.
            SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        break;
    default:
        break;
    }
    (void)wParam;
    return FALSE;
}

void pfPreviewWin32::OnPreviewInit(HWND hWnd)
{
    m_Windows.m_hPreview = hWnd;
    // Gives the position controls the whole image's width and height.
    pfParameterUIPositionWin32::SetImageSize(m_Session.m_pFilterRecord->wholeSize.h,
                                             m_Session.m_pFilterRecord->wholeSize.v);
    LoadPreviewPlacement(hWnd);
}

void pfPreviewWin32::OnPreviewDestroy(HWND hWnd)
{
    StorePreviewPlacement(hWnd);
}

// Keeps the window at least kMinimumWindowSide on each side and stretches the preview frame over
// the client area. It then repaints the frame without erasing it.
void pfPreviewWin32::OnPreviewSize(HWND hWnd)
{
    RECT rc;
    if (!GetWindowRect(hWnd, &rc))
        return;
    const int32_t w = rc.right - rc.left;
    const int32_t h = rc.bottom - rc.top;
    // E.g. a 60×300 window is moved to 100×300; the move's own WM_SIZE then finds it large enough
    // and lays out the frame.
    if (w < kMinimumWindowSide || h < kMinimumWindowSide) {
        MoveWindow(hWnd, rc.left, rc.top, w < kMinimumWindowSide ? kMinimumWindowSide : w,
                   h < kMinimumWindowSide ? kMinimumWindowSide : h, TRUE);
        return;  // the move sends its own WM_SIZE
    }
    // The frame fills the client area from its top-left corner.
    RECT client;
    GetClientRect(hWnd, &client);
    if (HWND hFrame = GetDlgItem(hWnd, kPreviewFrameId))
        MoveWindow(hFrame, 0, 0, client.right, client.bottom, FALSE);
    InvalidateFrame();
}

// Does nothing before the window exists or when the frame rectangle can't be read. FALSE skips
// erasing, since PaintPreview covers the whole frame.
void pfPreviewWin32::InvalidateFrame()
{
    RECT frame;
    if (m_Windows.m_hPreview != nullptr && GetFrameRect(&frame))
        InvalidateRect(m_Windows.m_hPreview, &frame, FALSE);
}

// Turns a client-area point into image coordinates. It uses the current zoom scale and view origin
// and the size of the host's input rectangle; an unreadable frame maps as an empty rectangle at
// the origin.
void pfPreviewWin32::MapPreviewPoint(int32_t x, int32_t y, double* fx, double* fy)
{
    RECT frame{0, 0, 0, 0};
    GetFrameRect(&frame);
    const Rect& in = m_Session.m_pFilterRecord->inRect;
    pfMapPreviewPoint(ToFrame(frame), m_Zoom.m_fScale, int32_t(in.right) - in.left, int32_t(in.bottom) - in.top,
                      m_View.m_nViewX, m_View.m_nViewY, x, y, fx, fy);
}

// Returns the position parameter whose point lies nearest to (fx, fy), or nullptr when no binding
// has one.
pfParameterPosition* pfPreviewWin32::FindPositionParameterAt(double fx, double fy)
{
    // The two vectors run in parallel, so an index into lstPoints picks the same parameter in
    // lstCandidates.
    std::vector<pfParameterPosition*> lstCandidates;
    std::vector<std::pair<double, double>> lstPoints;
    for (pfParameterUI* p : *m_Session.m_pBindings) {
        if (dynamic_cast<pfParameterUIPositionWin32*>(p) == nullptr)
            continue;
        if (auto* pPosition = dynamic_cast<pfParameterPosition*>(p->GetParameter())) {
            lstCandidates.push_back(pPosition);
            lstPoints.emplace_back(pPosition->GetX(), pPosition->GetY());
        }
    }
    const int32_t nIndex = pfNearestPoint(lstPoints, fx, fy);
    return nIndex < 0 ? nullptr : lstCandidates[size_t(nIndex)];
}

// Copies the host's rendered result into the preview bitmap; only a successful copy marks the
// bitmap as showing an image and repaints it.
void pfPreviewWin32::DrawToPreview()
{
    if (m_Bitmap.m_pBitmap == nullptr)
        return;
    if (pfDrawToPreview(*m_Session.m_pFilterRecord, m_Bitmap.m_pBitmap, m_Bitmap.m_nBufferWidth,
                        m_Bitmap.m_nBufferHeight)) {
        m_Bitmap.m_bHaveImage = true;
        InvalidateFrame();
    }
}

// Paints the bitmap, or black before any image, into the laid-out destination rectangle, greys the
// margins around it and then draws a handle at each position parameter.
void pfPreviewWin32::PaintPreview()
{
    if (m_Windows.m_hPreview == nullptr)
        return;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_Windows.m_hPreview, &ps);
    const Rect& out = m_Session.m_pFilterRecord->outRect;
    const int32_t W = int32_t(out.right) - out.left;
    const int32_t H = int32_t(out.bottom) - out.top;
    RECT frame{0, 0, 0, 0};
    GetFrameRect(&frame);
    const pfPreviewLayout l = pfLayoutPreview(ToFrame(frame), W, H, m_Zoom.m_fScale, m_View.m_nViewX, m_View.m_nViewY);
    // The layout may clamp the view origin, for instance after a resize or zoom; storing it keeps
    // later panning and point mapping in step with what is drawn.
    m_View.m_nViewX = l.nViewX;
    m_View.m_nViewY = l.nViewY;

    RECT dest{l.nDestLeft, l.nDestTop, l.nDestLeft + l.nDestWidth, l.nDestTop + l.nDestHeight};
    if (m_Bitmap.m_bHaveImage && m_Bitmap.m_pBitmap != nullptr) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_Bitmap.m_nBufferWidth;
        // A positive height makes a bottom-up DIB, so the source Y passed to StretchDIBits counts
        // from the bitmap's bottom row.
        info.bmiHeader.biHeight = m_Bitmap.m_nBufferHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        // COLORONCOLOR drops rows and columns when shrinking instead of blending them, so pixels
        // are copied as they are.
        SetStretchBltMode(hdc, COLORONCOLOR);
        StretchDIBits(hdc, dest.left, dest.top, l.nDestWidth, l.nDestHeight, m_View.m_nViewX, m_View.m_nViewY,
                      l.nSourceWidth, l.nSourceHeight, m_Bitmap.m_pBitmap, &info, DIB_RGB_COLORS, SRCCOPY);
    } else {
        FillRect(hdc, &dest, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    HBRUSH hMargin = CreateSolidBrush(RGB(187, 187, 187));
    const RECT margins[4] = {
        {frame.left, frame.top, frame.right, dest.top},
        {frame.left, dest.bottom, frame.right, frame.bottom + 200},
        {frame.left, frame.top, dest.left, frame.bottom + 200},
        {dest.right, frame.top, frame.right, frame.bottom + 200},
    };
    for (const RECT& rc : margins)
        if (rc.right > rc.left && rc.bottom > rc.top)
            FillRect(hdc, &rc, hMargin);
    DeleteObject(hMargin);

    // Each handle is five nested squares, half-sides 1, 3, 5, 7 and 9, shading from light to dark
    // grey. A black square of half-side 11 with both diagonals surrounds them.
    if (m_View.g_bShowHandles) {
        HGDIOBJ hOldPen = nullptr;
        for (pfParameterUI* p : *m_Session.m_pBindings) {
            if (dynamic_cast<pfParameterUIPositionWin32*>(p) == nullptr)
                continue;
            auto* pPosition = dynamic_cast<pfParameterPosition*>(p->GetParameter());
            if (pPosition == nullptr)
                continue;
            int32_t hx = 0, hy = 0;
            pfHandleCentre(l, m_Zoom.m_fScale, pPosition->GetX(), pPosition->GetY(), &hx, &hy);
            auto square = [&](int32_t r) {
                MoveToEx(hdc, hx - r, hy - r, nullptr);
                LineTo(hdc, hx - r, hy + r);
                MoveToEx(hdc, hx - r, hy - r, nullptr);
                LineTo(hdc, hx + r, hy - r);
                MoveToEx(hdc, hx + r, hy + r, nullptr);
                LineTo(hdc, hx + r, hy - r);
                MoveToEx(hdc, hx + r, hy + r, nullptr);
                LineTo(hdc, hx - r, hy + r);
            };
            static const int32_t kGreys[5] = {238, 187, 153, 102, 51};
            for (int32_t i = 0; i < 5; ++i) {
                HPEN hPen = CreatePen(PS_SOLID, 1, RGB(kGreys[i], kGreys[i], kGreys[i]));
                HGDIOBJ hPrevious = SelectObject(hdc, hPen);
                // The DC's own pen is captured from the first selection only; every pen is
                // deselected before it is deleted, so the DC never keeps a deleted pen.
                if (hOldPen == nullptr)
                    hOldPen = hPrevious;
                square(1 + 2 * i);
                SelectObject(hdc, hOldPen);
                DeleteObject(hPen);
            }
            HPEN hBlack = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            HGDIOBJ hPrevious = SelectObject(hdc, hBlack);
            if (hOldPen == nullptr)
                hOldPen = hPrevious;
            square(11);
            MoveToEx(hdc, hx - 11, hy - 11, nullptr);
            LineTo(hdc, hx + 11, hy + 11);
            MoveToEx(hdc, hx + 11, hy - 11, nullptr);
            LineTo(hdc, hx - 11, hy + 11);
            SelectObject(hdc, hOldPen);
            DeleteObject(hBlack);
        }
    }
    EndPaint(m_Windows.m_hPreview, &ps);
}

// Shows the pointer's image position in the title, then handles whichever of panning, handle
// dragging and colour picking is under way.
void pfPreviewWin32::OnPreviewMouseMove(HWND hWnd, int32_t x, int32_t y)
{
    double fx = 0.0, fy = 0.0;
    MapPreviewPoint(x, y, &fx, &fy);
    const Rect& out = m_Session.m_pFilterRecord->outRect;
    // The title shows the total reduction of the zoom scale and preview level.
    const int32_t nFactor = pfComputeZoom(m_Zoom.m_nScaleFactor, m_Zoom.m_nPreviewLevel).nTotalFactor;
    SetWindowTextA(
        hWnd, pfPointerTitle(fx, fy, int32_t(out.right) - out.left, int32_t(out.bottom) - out.top, nFactor).c_str());

    if (m_View.m_bPanning) {
        // Dragging moves the image with the pointer. E.g. at scale 2, a pointer moved 10 pixels
        // right lowers the view X by 20 image pixels.
        m_View.m_nViewX = pfSaturateToInt32(m_View.m_nPanStartViewX - (x - m_View.m_nPanStartMouseX) * m_Zoom.m_fScale);
        // The sign is turned for Y because the bottom-up bitmap's source Y counts upwards. Moving
        // the pointer down raises the view Y, so the image still follows the pointer.
        m_View.m_nViewY = pfSaturateToInt32(m_View.m_nPanStartViewY - (m_View.m_nPanStartMouseY - y) * m_Zoom.m_fScale);
        InvalidateFrame();
    }
    if (m_View.m_bDraggingHandle && m_View.m_pDraggedPosition != nullptr) {
        MapPreviewPoint(x, y, &fx, &fy);
        // The handle jumps to the pointer's image position rather than moving by an offset from
        // the press.
        m_View.m_pDraggedPosition->SetValue(fx, fy);
        m_View.m_pDraggedPosition->UpdateUI();
        ParametersChanged();
    }
    if (m_Colour.m_pPickedColor != nullptr) {
        // What the window shows under the pointer.
        HDC hdc = GetDC(hWnd);
        const COLORREF colour = GetPixel(hdc, x, y);
        ReleaseDC(hWnd, hdc);
        // CLR_INVALID, for a point outside the clipping region, picks nothing; the change is only
        // propagated when SetValue reports true.
        if (colour != CLR_INVALID &&
            m_Colour.m_pPickedColor->SetValue(GetRValue(colour) * kByteToUnit, GetGValue(colour) * kByteToUnit,
                                              GetBValue(colour) * kByteToUnit)) {
            m_Colour.m_pPickedColor->UpdateUI();
            ParametersChanged();
        }
    }
}

// Starts a handle drag: it captures the mouse, then moves the position parameter nearest the press
// to the press point.
void pfPreviewWin32::OnPreviewLButtonDown(HWND hWnd, int32_t x, int32_t y)
{
    RECT frame;
    // Outside the frame a press moves nothing.
    if (!GetFrameRect(&frame) || !ToFrame(frame).Contains(x, y))
        return;
    m_View.m_nPressX = x;
    m_View.m_nPressY = y;
    m_View.m_bDraggingHandle = true;
    // The capture keeps the button-up message coming here even when the pointer leaves the window,
    // so the drag or pick state is always ended.
    SetCapture(hWnd);
    // Without a host set-up there is no image to place the point in. A
    // render still under way is no reason: while a stale preview is made
    // again coarser no image is drawn, and a press lost then would leave
    // the next undo to take back an older change.
    if (m_Colour.m_pPickedColor != nullptr || m_Bitmap.m_pBitmap == nullptr)
        return;
    double fx = 0.0, fy = 0.0;
    MapPreviewPoint(m_View.m_nPressX, m_View.m_nPressY, &fx, &fy);
    m_View.m_pDraggedPosition = FindPositionParameterAt(fx, fy);
    if (m_View.m_pDraggedPosition == nullptr)
        return;
    // The undo entry is taken before the first change, so one undo takes the whole drag back to
    // where the handle stood at the press.
    PushUndo(m_View.m_pDraggedPosition);
    m_View.m_pDraggedPosition->SetValue(fx, fy);
    m_View.m_pDraggedPosition->UpdateUI();
    ParametersChanged();
}

// Ends any drag and any colour pick; a pick also puts the default cursor back and propagates the
// picked colour once more.
void pfPreviewWin32::OnPreviewLButtonUp(HWND hWnd)
{
    m_View.m_pDraggedPosition = nullptr;
    m_View.m_bDraggingHandle = false;
    if (GetCapture() == hWnd)
        ReleaseCapture();
    if (m_Colour.m_pPickedColor != nullptr) {
        m_Colour.m_pPickedColor = nullptr;
        SetCursor(m_Colour.m_hDefaultCursor);
        ParametersChanged();
    }
}

// Starts panning from a press inside the frame. It records the pointer and the view origin that
// OnPreviewMouseMove offsets from.
void pfPreviewWin32::OnPreviewRButtonDown(HWND hWnd, int32_t x, int32_t y)
{
    RECT frame;
    if (!GetFrameRect(&frame) || !ToFrame(frame).Contains(x, y))
        return;
    m_View.m_nPanStartMouseX = x;
    m_View.m_nPanStartMouseY = y;
    m_View.m_nPanStartViewX = m_View.m_nViewX;
    m_View.m_nPanStartViewY = m_View.m_nViewY;
    m_View.m_bPanning = true;
    SetCapture(hWnd);
}

void pfPreviewWin32::OnPreviewRButtonUp(HWND hWnd)
{
    m_View.m_bPanning = false;
    if (GetCapture() == hWnd)
        ReleaseCapture();
    // Repaints once more at the end of the pan, drawing the final view origin.
    InvalidateFrame();
}
