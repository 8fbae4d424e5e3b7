// The dialog front end of the plug-ins: a movable, resizable preview window
// and, owned by it, the panel (the interface dialog) with the plug-in's
// parameter controls. Open creates both, Show binds the controls, runs its
// own message loop and renders the preview whenever the dialog is idle and
// something changed; a render that becomes stale while the user works is
// abandoned and made again at a coarser level.
//
// The class spreads over several files: pfPreviewWin32.cpp (Open and Show,
// the loop, zoom, the panel's controls and mouse), pfPreviewWindowWin32.cpp
// (the preview window), pfInterfaceDialogWin32.cpp (the panel's procedure) and
// pfPreviewSettingsWin32.cpp (presets and remembered settings). It reaches
// the plug-in only through pfDialogPlugIn, and keeps its state in one small
// group per part of the dialog.
#ifndef FRAMEWORK_PFPREVIEWWIN32_H
#define FRAMEWORK_PFPREVIEWWIN32_H

#include "pfPreview.h"

#include <windows.h>

#include <cstdint>
#include <list>
#include <string>

class pfParameterPosition;
class pfParameterRGB;
class pfParameterUIAngleWin32;

// The library's module: dialogs, icons and cursors are loaded from it.
extern HINSTANCE g_hInstance;

// Resources of the framework, the same in every plug-in.
enum : int32_t {
    kInterfaceDialogId = 101,
    kPickCursorId = 102,
    kPreviewDialogId = 105,
    kAboutDialogId = 111,
    kIconId = 116,
};

// Controls of the panel that the front end handles by id, the same in every
// plug-in (pfInterfaceIds has those that differ).
enum : int32_t {
    kPresetListId = 1001,
    kSavePresetId = 1002,
    kDeletePresetId = 1003,
    kUndoId = 1004,
    kZoomInId = 1005,
    kZoomOutId = 1006,
    kZoomTextId = 1007,
    kRedoId = 1010,
    kOpenPresetsId = 1015,
    kPreviewFrameId = 1022,
    kAboutTextId = 1083,
};

INT_PTR CALLBACK UIProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PreviewProcedure(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam);

// What Show works on and how its loop ended.
struct pfDialogSession {
    pfDialogPlugIn* m_pFilter = nullptr;
    FilterRecord* m_pFilterRecord = nullptr;
    std::list<pfParameterUI*>* m_pBindings = nullptr;
    // The dialog's own OK or Cancel, or a quit message of the host's, which
    // counts as Cancel and is handed back.
    bool m_bEnded = false;
    bool m_bOk = false;
    bool m_bQuitTaken = false;
    int m_nQuitCode = 0;
};

// The two windows and the icon they show.
struct pfDialogWindows {
    HWND m_hInterface = nullptr;
    HWND m_hPreview = nullptr;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
};

// The zoom and the level of the next preview render.
struct pfZoomState {
    int32_t m_nScaleFactor = 1;
    int32_t m_nRequestedScaleFactor = 1;
    int32_t m_nPreviewLevel = 0;
    // Display scale: bitmap pixels per screen pixel.
    double m_fScale = 1.0;
    // The total factor of the last host set-up; -1 when none was made in
    // this dialog.
    int32_t g_nLastTotalFactor = -1;
    // A parameter changed since the last render began. A zoom that needs no
    // new host image must not swallow such a change.
    bool m_bParametersPending = false;
};

// The preview bitmap: a host buffer, bottom row first.
struct pfBitmapState {
    unsigned char* m_pBitmap = nullptr;
    int32_t m_nBufferWidth = 0;
    int32_t m_nBufferHeight = 0;
    bool m_bHaveImage = false;
};

// The view on the preview window and the mouse on it: the offset, panning
// with the right button, dragging a position handle with the left.
struct pfPreviewViewState {
    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    int32_t m_nPanStartViewX = 0;
    int32_t m_nPanStartViewY = 0;
    int32_t m_nPanStartMouseX = 0;
    int32_t m_nPanStartMouseY = 0;
    int32_t m_nPressX = 0;
    int32_t m_nPressY = 0;
    bool m_bPanning = false;
    bool m_bDraggingHandle = false;
    pfParameterPosition* m_pDraggedPosition = nullptr;
    // Position handles are drawn ("hide handle" shows its negation); an
    // option that outlives the dialog.
    bool g_bShowHandles = true;
};

// Colours: picking one from the preview with the eyedropper, and the system
// colour dialog's custom colours, kept for the plug-in's life.
struct pfColourState {
    pfParameterRGB* m_pPickedColor = nullptr;
    HCURSOR m_hPickCursor = nullptr;
    HCURSOR m_hDefaultCursor = nullptr;
    COLORREF g_acrCustomColors[16] = {};
};

// The panel's own controls: the dial being turned, the trackbar drag under
// way (its undo entry recorded) and the name in the preset-name box.
struct pfPanelState {
    pfParameterUIAngleWin32* m_pDraggedAngle = nullptr;
    bool g_bSliderTracking = false;
    char m_szPresetName[256] = {};
};

class pfPreviewWin32 : public pfPreview {
public:
    explicit pfPreviewWin32(pfPreviewLoop& loop);
    ~pfPreviewWin32() override;

    int16_t Open(pfDialogPlugIn* pFilter, FilterRecord* pFilterRecord, std::list<pfParameterUI*>* pBindings) override;
    void ReadLastUsedSettings() override;
    int16_t Show() override;
    void ParametersChanged() override;
    bool AlternativeColorSelection(FilterRecord* pFilterRecord, double* fRed, double* fGreen, double* fBlue) override;
    // Chooses the zoom at which the whole image fits the frame and applies it.
    virtual void FitToFrame();

    // Applies a zoom factor: the zoom text, the display scale and, when the
    // total factor changes, a new host set-up and bitmap. Always 0.
    int16_t AssignScaleFactor(int32_t nFactor);
    // Asks for a factor; the idle step applies it.
    void RequestScaleFactor(int32_t nFactor);
    // The "+" and "-" buttons; "-" stops before a side of the image would
    // drop below one pixel.
    void ZoomIn();
    void ZoomOut();
    void UpdateUndoButtons();

    // The panel's controls and mouse (pfInterfaceDialogWin32.cpp calls these).
    bool OnControlChanged(int32_t nControlId, bool bRecordUndo);
    void OnControlKillFocus(int32_t nControlId);
    // A trackbar scrolled: one undo entry for each drag.
    void OnSliderScroll(int32_t nControlId, bool bEndTrack);
    void OnInterfaceLButtonDown(HWND hDlg, int32_t x, int32_t y);
    void OnInterfaceLButtonUp(HWND hDlg, int32_t x, int32_t y);
    void OnInterfaceRButtonUp(HWND hDlg, int32_t x, int32_t y);
    // While a dial is dragged: turns it toward the pointer.
    void OnInterfaceMouseMove(HWND hDlg, int32_t x, int32_t y);
    pfParameterRGB* FindColorParameterAt(HWND hDlg, int32_t x, int32_t y);
    pfParameterUIAngleWin32* FindAngleBindingAt(HWND hDlg, int32_t x, int32_t y);
    void PaintColorSwatches(HDC hdc);
    void PaintAngleDials(HDC hdc);
    // The eyedropper over both windows while a colour is being picked.
    bool SetPickCursor();
    // The two options of the panel's check boxes.
    void ToggleLivePreview() { m_Loop.ToggleLivePreview(); }
    void ToggleHandles();
    // OK and Cancel: ends the loop with the outcome.
    void EndInterface(bool bOk);

    // The preview window (pfPreviewWindowWin32.cpp).
    void OnPreviewInit(HWND hWnd);
    void OnPreviewDestroy(HWND hWnd);
    void OnPreviewSize(HWND hWnd);
    void OnPreviewMouseMove(HWND hWnd, int32_t x, int32_t y);
    void OnPreviewLButtonDown(HWND hWnd, int32_t x, int32_t y);
    void OnPreviewLButtonUp(HWND hWnd);
    void OnPreviewRButtonDown(HWND hWnd, int32_t x, int32_t y);
    void OnPreviewRButtonUp(HWND hWnd);
    void PaintPreview();
    void InvalidateFrame();
    void MapPreviewPoint(int32_t x, int32_t y, double* fx, double* fy);
    pfParameterPosition* FindPositionParameterAt(double fx, double fy);
    void DrawToPreview();

    // Presets and remembered settings (pfPreviewSettingsWin32.cpp).
    void UpdateSettingsList();
    void OnSelectSetting();
    void OnSaveSetting();
    void OnDeleteSetting();
    void OnChangeSettingFile();
    void LoadInterfaceSettings(HWND hDlg);
    void StoreInterfaceSettings(HWND hDlg);
    void LoadPreviewPlacement(HWND hWnd);
    void StorePreviewPlacement(HWND hWnd);
    void WriteLastUsedSettings();

    pfDialogPlugIn* GetFilter() const { return m_Session.m_pFilter; }
    HWND GetInterface() const { return m_Windows.m_hInterface; }
    HWND GetPreviewWindow() const { return m_Windows.m_hPreview; }
    int32_t GetScaleFactor() const { return m_Zoom.m_nScaleFactor; }
    pfParameterUIAngleWin32* GetDraggedAngle() const { return m_Panel.m_pDraggedAngle; }

    std::string PresetPath;

private:
    void RunMessageLoop();
    void HandleMessage(MSG& msg);
    void IdleStep();
    void ReleaseBitmap();
    bool GetFrameRect(RECT* pFrame) const;
    void PushUndo(class pfParameter* pParameter);

    // The plug-in object's, shared with its Progress.
    pfPreviewLoop& m_Loop;
    pfDialogSession m_Session;
    pfDialogWindows m_Windows;
    pfZoomState m_Zoom;
    pfBitmapState m_Bitmap;
    pfPreviewViewState m_View;
    pfColourState m_Colour;
    pfPanelState m_Panel;
};

#endif
