// A person in front of the probe's dialog: finds the panel and the preview
// window among the thread's windows and works their controls through real
// window messages, on the dialog's own thread. A script of steps runs while
// the dialog's message loop (or the message pump of a preview render)
// dispatches its timer: a step runs once the dialog shows what it needs (a
// text, a finished render, a recorded value), however long a loaded machine
// takes, up to a deadline of minutes that fails naming what never came. The
// last step closes the dialog; a script that runs out of steps or gives up
// presses Cancel, so a failing test never leaves the dialog open.
#ifndef TESTS_WINDOWS_SUPPORT_DIALOGDRIVER_H
#define TESTS_WINDOWS_SUPPORT_DIALOGDRIVER_H

#include "Patience.h"
#include "TestHost.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct OpenDialog {
    HWND hPanel = nullptr;    // the interface dialog: it has the zoom text
    HWND hPreview = nullptr;  // the preview window: it has the image frame
    HWND hMessageBox = nullptr;  // any other dialog box of the thread
    bool IsOpen() const { return hPanel != nullptr && hPreview != nullptr; }
};

OpenDialog FindOpenDialog();

// An 8-bit RGB image in which neighbouring pixels differ, so that a render
// shown in full can be told from a coarser one (Person::ShowsFinishedRender).
TestImage Gradient(int32_t nWidth, int32_t nHeight);

class Person {
public:
    explicit Person(const OpenDialog& dialog) : m_Dialog(dialog) {}
    const OpenDialog& Dialog() const { return m_Dialog; }

    HWND Control(int nId) const { return GetDlgItem(m_Dialog.hPanel, nId); }
    std::string Text(int nId) const;
    int TrackbarPosition(int nId) const;
    int Selection(int nId) const;
    bool Checked(int nId) const;
    bool Enabled(int nId) const;
    std::string PreviewTitle() const;
    // What the preview window shows at a point of its client area.
    COLORREF PreviewPixel(int x, int y) const;
    // Whether the preview shows a finished full-quality render of an image in
    // which neighbouring pixels differ (a gradient), nWidth x nHeight screen
    // pixels large: centred between margins where it is smaller than the
    // frame and filling its place, one screen pixel to a rendered pixel. A
    // coarser render repeats its pixels, an image not yet drawn is black and
    // one shown at another zoom leaves margin in its place or covers the
    // margin. (x, y) is the point looked at, in fractions of the shown part:
    // away from the handles.
    bool ShowsFinishedRender(int nWidth, int nHeight, double x = 0.25, double y = 0.25) const;

    // Keyboard: focus the control, then keys or characters.
    void Focus(int nId) const;
    // Selects the edit's text and types over it, one character at a time.
    void Type(int nId, const std::string& strText) const;
    // Selects the edit's text and pastes over it: one change of the text.
    void Paste(int nId, const std::string& strText) const;
    // Moves the focus to a control that no binding owns (the OK button).
    void LeaveField() const;
    void Key(int nId, UINT nKey) const;
    // A key pressed on the keyboard: down and up through the system's input
    // queue, to whichever window has the keyboard, not to a control chosen
    // here.
    void PressKey(WORD nKey) const;
    // Which of the dialog's windows has the keyboard, in words.
    std::string KeyboardOwner() const;
    void Click(int nId) const;

    // The mouse on the panel, at a control's centre plus an offset.
    POINT CentreOf(int nId) const;
    void PanelMouse(UINT nMessage, POINT pt) const;
    // The mouse on the preview window, in its client coordinates.
    void PreviewMouse(UINT nMessage, int x, int y) const;
    RECT PreviewClient() const;
    // Drags a trackbar's thumb by nPixels in nSteps mouse moves.
    void DragTrackbar(int nId, int nPixels, int nSteps) const;

private:
    OpenDialog m_Dialog;
};

class DialogScript {
public:
    void Add(std::function<void(Person&)> step) { m_lstSteps.push_back(Step{{}, nullptr, std::move(step)}); }
    // A step that runs once the dialog is ready for it (a render shown, a
    // zoom settled, a value recorded): strAwaited names what it waits for in
    // the failure that ends a wait past the deadline.
    void AddWhen(std::string strAwaited, std::function<bool(Person&)> ready, std::function<void(Person&)> step)
    {
        m_lstSteps.push_back(Step{std::move(strAwaited), std::move(ready), std::move(step)});
    }
    void AddWhen(std::function<bool(Person&)> ready, std::function<void(Person&)> step)
    {
        AddWhen("the dialog to be ready for it", std::move(ready), std::move(step));
    }
    // Runs the host's filter with the script driving its dialog.
    OSErr Run(TestHost& host);
    size_t StepsDone() const { return m_nNext; }
    // Message boxes that appeared and were closed unread.
    int MessageBoxes() const { return m_nMessageBoxes; }

    // How long one step may wait: a loaded machine renders many times slower
    // than an idle one, and only a dialog that never gets there should fail.
    static constexpr uint64_t kDeadlineMs = std::chrono::milliseconds(kPatience).count();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    // The step's wait is over: its turn, or the deadline with a failure.
    bool WaitIsOver(Person& person);

    // How often the dialog is looked at; not a wait for anything.
    static constexpr UINT kTickMs = 50;

    struct Step {
        std::string strAwaited;
        std::function<bool(Person&)> ready;
        std::function<void(Person&)> act;
    };
    std::vector<Step> m_lstSteps;
    size_t m_nNext = 0;
    uint64_t m_nWaitStart = 0;  // when the current step (or the dialog) began to be awaited
    bool m_bGaveUp = false;
    UINT_PTR m_nTimer = 0;
    int m_nMessageBoxes = 0;
    bool m_bBusy = false;
    static DialogScript* s_pCurrent;
};

// A screenshot of the whole display for the record (ImageMagick's import).
// Not an assertion: fonts and window decorations vary between machines.
void SaveScreenshot(const std::string& strPath);

#endif
