// A person in front of the probe's dialog: finds the panel and the preview
// window among the thread's windows and works their controls through real
// window messages, on the dialog's own thread. A script of steps runs one
// step per timer tick while the dialog's message loop (or the message pump
// of a preview render) dispatches; the last step closes the dialog, and a
// script that runs out of steps presses Cancel, so a failing test never
// leaves the dialog open.
#ifndef TESTS_WINDOWS_DIALOG_DIALOGDRIVER_H
#define TESTS_WINDOWS_DIALOG_DIALOGDRIVER_H

#include "TestHost.h"

#include <windows.h>

#include <commctrl.h>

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

    // Keyboard: focus the control, then keys or characters.
    void Focus(int nId) const;
    // Selects the edit's text and types over it, one character at a time.
    void Type(int nId, const std::string& strText) const;
    // Selects the edit's text and pastes over it: one change of the text.
    void Paste(int nId, const std::string& strText) const;
    // Moves the focus to a control that no binding owns (the OK button).
    void LeaveField() const;
    void Key(int nId, UINT nKey) const;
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
    void Add(std::function<void(Person&)> step) { m_lstSteps.push_back(Step{nullptr, std::move(step)}); }
    // A step that waits, a tick at a time, until the dialog is ready for it
    // (a render shown, a zoom settled): a slow machine needs more ticks. After
    // kMaxWaitTicks it runs anyway and its expectations tell what was missing.
    void AddWhen(std::function<bool(Person&)> ready, std::function<void(Person&)> step)
    {
        m_lstSteps.push_back(Step{std::move(ready), std::move(step)});
    }
    // Runs the host's filter with the script driving its dialog.
    OSErr Run(TestHost& host);
    size_t StepsDone() const { return m_nNext; }
    // Message boxes that appeared and were closed unread.
    int MessageBoxes() const { return m_nMessageBoxes; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    static constexpr UINT kTickMs = 100;
    static constexpr int kMaxWaitTicks = 150;

    struct Step {
        std::function<bool(Person&)> ready;
        std::function<void(Person&)> act;
    };
    std::vector<Step> m_lstSteps;
    size_t m_nNext = 0;
    int m_nWaited = 0;
    UINT_PTR m_nTimer = 0;
    int m_nMessageBoxes = 0;
    bool m_bBusy = false;
    static DialogScript* s_pCurrent;
};

// A screenshot of the whole display for the record (ImageMagick's import).
// Not an assertion: fonts and window decorations vary between machines.
void SaveScreenshot(const std::string& strPath);

#endif
