/*
 * Drives a plug-in's dialog as a user would, on the dialog's own thread. FindOpenDialog sorts the
 * calling thread's visible windows into panel, preview and stray message box. Person reads and
 * works their controls, mostly by sending window messages, and for PressKey through system input.
 * DialogScript::Run publishes the script through the static s_pCurrent, arms a thread timer and
 * then blocks in the host's filter. Each Tick is dispatched by whatever message loop the dialog is
 * running; it finds the dialog again and runs at most one step, so steps run strictly in order,
 * each once its ready test passes. SaveScreenshot records the display through an external Unix
 * command.
 */
#include "DialogDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

// Non-null only while Run is inside the filter; Tick is a plain timer callback with no context of
// its own and reaches the script only through this pointer.
DialogScript* DialogScript::s_pCurrent = nullptr;

namespace {

// Called for each top-level window of the thread, and hidden windows are skipped. A window with a
// child of id 1007 becomes the panel, otherwise one with a child of id 1022 becomes the preview,
// otherwise a window of the standard dialog class "#32770" becomes the message box. A later match
// overwrites an earlier one of the same kind. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectDialogWindows(HWND hWnd, LPARAM lParam)
{
    auto* pDialog = reinterpret_cast<OpenDialog*>(lParam);
    if (!IsWindowVisible(hWnd))
        return TRUE;
    char className[16] = {};
    GetClassNameA(hWnd, className, sizeof className);
    if (GetDlgItem(hWnd, 1007) != nullptr)
        pDialog->hPanel = hWnd;
    else if (GetDlgItem(hWnd, 1022) != nullptr)
        pDialog->hPreview = hWnd;
    else if (std::string(className) == "#32770")
        pDialog->hMessageBox = hWnd;
    return TRUE;
}

// Packs x into the low word and y into the high word of a mouse message's lParam. The WORD casts
// keep the low 16 bits, so -1 is sent as 0xFFFF.
LPARAM MousePoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

}  // namespace

TestImage Gradient(int32_t nWidth, int32_t nHeight)
{
    TestImage image(nWidth, nHeight, 3, false, 8);
    // Each channel is (3x + 2y + 60p) mod 256. At x = 1, y = 2 the channels are 7, 67 and 127. One
    // pixel to the right adds 3 and one down adds 2 (mod 256), so neighbours never share a value
    // in any channel.
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x)
            for (int32_t p = 0; p < 3; ++p)
                image.Set(x, y, p, uint16_t((x * 3 + y * 2 + p * 60) % 256));
    return image;
}

OpenDialog FindOpenDialog()
{
    OpenDialog dialog;
    // EnumThreadWindows sees only the calling thread's windows, so this must run on the dialog's
    // thread, as Tick does; a field stays null when no window of that kind is found.
    EnumThreadWindows(GetCurrentThreadId(), CollectDialogWindows, reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

std::string Person::Text(int nId) const
{
    char buffer[256] = {};
    // Reads from a child of the panel; text past 255 characters is cut off by the buffer size.
    GetDlgItemTextA(m_Dialog.hPanel, nId, buffer, sizeof buffer);
    return buffer;
}

int Person::TrackbarPosition(int nId) const
{
    return static_cast<int>(SendMessageA(Control(nId), TBM_GETPOS, 0, 0));
}

int Person::Selection(int nId) const
{
    // CB_GETCURSEL gives CB_ERR (-1) when no item is selected.
    return static_cast<int>(SendMessageA(Control(nId), CB_GETCURSEL, 0, 0));
}

bool Person::Checked(int nId) const
{
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    return SendMessageA(Control(nId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Person::Enabled(int nId) const
{
    return IsWindowEnabled(Control(nId)) != FALSE;
}

std::string Person::PreviewTitle() const
{
    char buffer[256] = {};
    GetWindowTextA(m_Dialog.hPreview, buffer, sizeof buffer);
    return buffer;
}

COLORREF Person::PreviewPixel(int x, int y) const
{
    // Reads through the preview's client DC, so (x, y) are client coordinates and the colour is
    // what is drawn there now. The DC is released before returning.
    HDC hdc = GetDC(m_Dialog.hPreview);
    const COLORREF colour = GetPixel(hdc, x, y);
    ReleaseDC(m_Dialog.hPreview, hdc);
    return colour;
}

bool Person::ShowsFinishedRender(int nWidth, int nHeight, double x, double y) const
{
    // The image is clipped to the client area and centred. With a 400 x 300 client and a 200 x 100
    // image, left = 100 and top = 100. The grey margin must then show at (99, 100) and (300, 100),
    // while the image's corners at (100, 100) and (299, 199) must not be margin grey.
    const RECT client = PreviewClient();
    const int nShownWidth = std::min<int>(nWidth, client.right);
    const int nShownHeight = std::min<int>(nHeight, client.bottom);
    const int left = (client.right - nShownWidth) / 2;
    const int top = (client.bottom - nShownHeight) / 2;
    const COLORREF kMargin = RGB(187, 187, 187);
    // A side is checked for margin only when there is room for one; an image as wide as the frame
    // skips the left and right test.
    if (left > 0 && (PreviewPixel(left - 1, top) != kMargin || PreviewPixel(left + nShownWidth, top) != kMargin))
        return false;
    if (top > 0 && (PreviewPixel(left, top - 1) != kMargin || PreviewPixel(left, top + nShownHeight) != kMargin))
        return false;
    // The image fills its place: a smaller one would leave margin inside it.
    if (PreviewPixel(left, top) == kMargin || PreviewPixel(left + nShownWidth - 1, top + nShownHeight - 1) == kMargin)
        return false;
    // The default fractions on a 200 x 100 image at the offset above give (150, 125). A
    // half-resolution render shows each pixel twice, so among three pixels in a row one adjacent
    // pair would match. A full render differs at both pairs, across and down.
    const int px = left + static_cast<int>(x * nShownWidth);
    const int py = top + static_cast<int>(y * nShownHeight);
    const COLORREF centre = PreviewPixel(px, py);
    return centre != PreviewPixel(px + 1, py) && PreviewPixel(px + 1, py) != PreviewPixel(px + 2, py) &&
           centre != PreviewPixel(px, py + 1) && PreviewPixel(px, py + 1) != PreviewPixel(px, py + 2);
}

void Person::Focus(int nId) const
{
    SetFocus(Control(nId));
}

void Person::Type(int nId, const std::string& strText) const
{
    HWND hEdit = Control(nId);
    // Selecting all with EM_SETSEL (0, -1) makes the first character replace the old text. The
    // edit then handles each WM_CHAR as typed input, one change per character; the cast through
    // unsigned char keeps bytes above 127 from turning into negative WPARAMs.
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    for (char c : strText)
        SendMessageA(hEdit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

void Person::Paste(int nId, const std::string& strText) const
{
    HWND hEdit = Control(nId);
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    // EM_REPLACESEL with TRUE makes the replacement undoable, and the whole text arrives as one
    // change.
    SendMessageA(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(strText.c_str()));
}

void Person::LeaveField() const
{
    // Taking the focus away is what makes the edit that had it lose focus and handle that.
    SetFocus(Control(IDOK));
}

void Person::Key(int nId, UINT nKey) const
{
    HWND hControl = Control(nId);
    SetFocus(hControl);
    // Sent straight to the control with lParam 0 (no repeat count or scan code), bypassing the
    // message loop, so no WM_CHAR is translated from it.
    SendMessageA(hControl, WM_KEYDOWN, nKey, 0);
    SendMessageA(hControl, WM_KEYUP, nKey, 0);
}

void Person::PressKey(WORD nKey) const
{
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = nKey;
        // Both events carry the scan code mapped from the virtual key, as a physical key press
        // would.
        key.ki.wScan = static_cast<WORD>(MapVirtualKeyA(nKey, MAPVK_VK_TO_VSC));
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // SendInput returns how many events it inserted, so anything short of both is reported.
    EXPECT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u) << "the key was not taken by the system";
}

std::string Person::KeyboardOwner() const
{
    // GetFocus sees only this thread's focus. The answer reads, for example, "the preview window,
    // the panel not in front".
    HWND hFocus = GetFocus();
    std::string strWhere = "nothing";
    if (hFocus != nullptr && (hFocus == m_Dialog.hPanel || IsChild(m_Dialog.hPanel, hFocus)))
        strWhere = "the panel (control " + std::to_string(GetDlgCtrlID(hFocus)) + ")";
    else if (hFocus != nullptr && (hFocus == m_Dialog.hPreview || IsChild(m_Dialog.hPreview, hFocus)))
        strWhere = "the preview window";
    else if (hFocus != nullptr)
        strWhere = "another window";
    return strWhere + (GetForegroundWindow() == m_Dialog.hPanel ? ", the panel in front" : ", the panel not in front");
}

void Person::Click(int nId) const
{
    SendMessageA(Control(nId), BM_CLICK, 0, 0);
}

POINT Person::CentreOf(int nId) const
{
    RECT rc{};
    GetWindowRect(Control(nId), &rc);
    // GetWindowRect gives screen coordinates, and MapWindowPoints from null (the screen) turns
    // both corners into panel client coordinates. For example, screen (110, 220)-(150, 240) with
    // the panel's client origin at (100, 200) gives (10, 20)-(50, 40), whose centre is (30, 30).
    MapWindowPoints(nullptr, m_Dialog.hPanel, reinterpret_cast<POINT*>(&rc), 2);
    return POINT{rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2};
}

void Person::PanelMouse(UINT nMessage, POINT pt) const
{
    // Down and move carry MK_LBUTTON, so moves between a down and an up read as a drag; every
    // other message says no button is held.
    WPARAM nButtons = nMessage == WM_LBUTTONDOWN || nMessage == WM_MOUSEMOVE ? MK_LBUTTON : 0;
    SendMessageA(m_Dialog.hPanel, nMessage, nButtons, MousePoint(pt.x, pt.y));
}

void Person::PreviewMouse(UINT nMessage, int x, int y) const
{
    SendMessageA(m_Dialog.hPreview, nMessage, 0, MousePoint(x, y));
}

RECT Person::PreviewClient() const
{
    RECT rc{};
    GetClientRect(m_Dialog.hPreview, &rc);
    return rc;
}

void Person::DragTrackbar(int nId, int nPixels, int nSteps) const
{
    HWND hTrack = Control(nId);
    RECT thumb{};
    SendMessageA(hTrack, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The press lands on the thumb's centre in trackbar client coordinates. With nPixels 30 and
    // nSteps 3, the moves go to x + 10, x + 20 and x + 30, and the release lands at x + 30.
    const int x = thumb.left + (thumb.right - thumb.left) / 2;
    const int y = thumb.top + (thumb.bottom - thumb.top) / 2;
    SendMessageA(hTrack, WM_LBUTTONDOWN, MK_LBUTTON, MousePoint(x, y));
    for (int i = 1; i <= nSteps; ++i)
        SendMessageA(hTrack, WM_MOUSEMOVE, MK_LBUTTON, MousePoint(x + nPixels * i / nSteps, y));
    SendMessageA(hTrack, WM_LBUTTONUP, 0, MousePoint(x + nPixels, y));
}

OSErr DialogScript::Run(TestHost& host)
{
    // Resetting the position, give-up flag and wait start lets the same script object be run
    // again.
    s_pCurrent = this;
    m_nNext = 0;
    m_bGaveUp = false;
    m_nWaitStart = GetTickCount64();
    // A timer with no window is dispatched by whatever message loop runs on this thread, which is
    // how steps run while RunFilter blocks. The id SetTimer returns is the one to kill.
    m_nTimer = SetTimer(nullptr, 0, kTickMs, &DialogScript::Tick);
    OSErr nStatus = host.RunFilter();
    KillTimer(nullptr, m_nTimer);
    // Clearing the pointer before returning stops any later tick from touching the script or
    // re-arming itself.
    s_pCurrent = nullptr;
    return nStatus;
}

bool DialogScript::WaitIsOver(Person& person)
{
    const Step& step = m_lstSteps[m_nNext];
    // A step without a ready test runs at once. Otherwise the deadline is measured from
    // m_nWaitStart. Once it is passed, the failure names the 1-based step and what it awaited, and
    // m_bGaveUp makes the next tick press Cancel.
    if (!step.ready || step.ready(person))
        return true;
    if (GetTickCount64() - m_nWaitStart >= kDeadlineMs) {
        ADD_FAILURE() << "step " << m_nNext + 1 << " waited " << kDeadlineMs / 1000 << " s for "
                      << step.strAwaited << " in vain; the dialog is cancelled";
        m_bGaveUp = true;
    }
    return false;
}

void CALLBACK DialogScript::Tick(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    // One shot at a time: the next tick is armed only after this step, so
    // the dialog's loop always gets to its idle step in between.
    KillTimer(nullptr, nTimer);
    DialogScript* pScript = s_pCurrent;
    // A tick that arrives while a step is still acting (a step may pump messages) just drops out;
    // the outer tick re-arms the timer when it finishes.
    if (pScript == nullptr || pScript->m_bBusy)
        return;
    OpenDialog dialog = FindOpenDialog();
    const bool bStepsLeft = !pScript->m_bGaveUp && pScript->m_nNext < pScript->m_lstSteps.size();
    // Only when the panel or the preview is missing: a message box beside an open dialog is left
    // to the steps.
    if (!dialog.IsOpen() && dialog.hMessageBox != nullptr) {
        // A message box nobody expected: close it rather than wait forever.
        ++pScript->m_nMessageBoxes;
        PostMessageA(dialog.hMessageBox, WM_COMMAND, IDOK, 0);
    } else if (dialog.IsOpen()) {
        pScript->m_bBusy = true;
        Person person(dialog);
        if (!bStepsLeft) {
            person.Click(IDCANCEL);  // a script that did not close the dialog, or gave up
        } else if (pScript->WaitIsOver(person)) {
            const Step& step = pScript->m_lstSteps[pScript->m_nNext];
            // The step is counted before it acts, so StepsDone includes a step whose action ends
            // the dialog.
            ++pScript->m_nNext;
            step.act(person);
            // The next step's deadline starts after this action, so a long action does not eat
            // into the next wait.
            pScript->m_nWaitStart = GetTickCount64();
        }
        pScript->m_bBusy = false;
    } else if (bStepsLeft && GetTickCount64() - pScript->m_nWaitStart >= kDeadlineMs) {
        ADD_FAILURE() << "step " << pScript->m_nNext + 1 << " waited " << kDeadlineMs / 1000
                      << " s for the dialog to open in vain";
        pScript->m_bGaveUp = true;
    }
    // Re-armed only while this script is still current, so once Run has returned the timer dies
    // with its last tick.
    if (s_pCurrent == pScript)
        pScript->m_nTimer = SetTimer(nullptr, 0, kTickMs, &DialogScript::Tick);
}

void SaveScreenshot(const std::string& strPath)
{
    // A Unix program, started through the shell; Wine runs it beside us.
    std::string strCommand = "/bin/sh -c \"import -window root 'png:" + strPath + ".part' && mv '" + strPath +
                             ".part' '" + strPath + "'\"";
    // Removing any earlier file first keeps the wait below from seeing a stale screenshot.
    std::remove(strPath.c_str());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into its command line, so it gets a writable, zero-terminated copy.
    std::vector<char> command(strCommand.begin(), strCommand.end());
    command.push_back('\0');
    // If the process cannot be started, no screenshot is taken and nothing is reported.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return;
    WaitForSingleObject(pi.hProcess, static_cast<DWORD>(DialogScript::kDeadlineMs));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The handle of a Unix process may be signalled early; the file is
    // renamed into place only when complete.
    const uint64_t nStart = GetTickCount64();
    // The file is polled every 50 ms for up to the same deadline again.
    while (GetFileAttributesA(strPath.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetTickCount64() - nStart < DialogScript::kDeadlineMs)
        Sleep(50);
}
