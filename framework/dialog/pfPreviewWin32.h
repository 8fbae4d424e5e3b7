// The dialog front end of the plug-ins: a movable, resizable preview window
// and, owned by it, the panel (the interface dialog) with the plug-in's
// parameter controls. Show creates both, binds the controls, runs its own
// message loop and renders the preview whenever the dialog is idle and
// something changed; a render that becomes stale while the user works is
// abandoned and made again at a coarser level.
//
// The class spreads over several files: pfPreviewWin32.cpp (Show, the loop,
// zoom, the panel's controls and mouse), pfPreviewWindowWin32.cpp (the
// preview window), pfInterfaceDialogWin32.cpp (the panel's procedure) and
// pfPreviewSettingsWin32.cpp (presets and remembered settings).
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
// Position handles are drawn on the preview ("hide handle" shows its negation).
extern bool g_bShowHandles;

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

class pfPreviewWin32 : public pfPreview {
public:
    pfPreviewWin32();
    ~pfPreviewWin32() override;

    int16_t Show(pfFilter* pFilter, FilterRecord* pFilterRecord, std::list<pfParameterUI*>* pBindings) override;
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
    void ReadLastUsedSettings();
    void WriteLastUsedSettings();

    pfFilter* GetFilter() const { return m_pFilter; }
    HWND GetInterface() const { return m_hInterface; }
    HWND GetPreviewWindow() const { return m_hPreview; }
    int32_t GetScaleFactor() const { return m_nScaleFactor; }
    pfParameterUIAngleWin32* GetDraggedAngle() const { return m_pDraggedAngle; }

    std::string PresetPath;

private:
    void RunMessageLoop();
    void HandleMessage(MSG& msg);
    void IdleStep();
    void ReleaseBitmap();
    bool GetFrameRect(RECT* pFrame) const;
    void PushUndo(class pfParameter* pParameter);

    int32_t m_nScaleFactor = 1;
    int32_t m_nRequestedScaleFactor = 1;
    HWND m_hInterface = nullptr;
    HWND m_hPreview = nullptr;
    FilterRecord* m_pFilterRecord = nullptr;
    pfFilter* m_pFilter = nullptr;
    std::list<pfParameterUI*>* m_pBindings = nullptr;
    pfParameterPosition* m_pDraggedPosition = nullptr;
    pfParameterRGB* m_pPickedColor = nullptr;
    pfParameterUIAngleWin32* m_pDraggedAngle = nullptr;
    int32_t m_nBufferWidth = 0;
    int32_t m_nBufferHeight = 0;
    int32_t m_nPanStartViewX = 0;
    int32_t m_nPanStartViewY = 0;
    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    int32_t m_nPressX = 0;
    int32_t m_nPressY = 0;
    int32_t m_nPanStartMouseX = 0;
    int32_t m_nPanStartMouseY = 0;
    bool m_bDraggingHandle = false;
    bool m_bPanning = false;
    bool m_bHaveImage = false;
    double m_fScale = 1.0;
    int32_t m_nPreviewLevel = 0;
    char m_szPresetName[256] = {};
    unsigned char* m_pBitmap = nullptr;
    HCURSOR m_hPickCursor = nullptr;
    HCURSOR m_hDefaultCursor = nullptr;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    // A parameter changed since the last render began. A zoom that needs no
    // new host image must not swallow such a change.
    bool m_bParametersPending = false;
    // How the loop ended: the dialog's own OK or Cancel, or a quit message
    // of the host's, which counts as Cancel and is handed back.
    bool m_bEnded = false;
    bool m_bOk = false;
    bool m_bQuitTaken = false;
    int m_nQuitCode = 0;
};

#endif
