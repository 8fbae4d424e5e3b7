// The Windows bindings: each ties one parameter to controls of the plug-in's
// panel, by control id. A binding shows the value and its enabled and
// visible flags, reads a control the user changed, and tells which control
// ids are its own. An id of -1 means no such control; every operation skips
// it.
//
// The declarations build everywhere, so that plug-in classes holding their
// bindings as members compile natively too; there the bindings have no
// window to touch (pfParameterUIStd.cpp).
#ifndef FRAMEWORK_PFPARAMETERUIWIN32_H
#define FRAMEWORK_PFPARAMETERUIWIN32_H

#include "pfAngleDial.h"
#include "pfParameterFloat.h"
#include "pfParameterTable.h"
#include "pfParameterUI.h"

#include <cstdint>
#include <list>
#include <tuple>

// As <windows.h> declares it.
struct HWND__;
typedef HWND__* HWND;

class pfParameterUIWin32 : public pfParameterUI {
public:
    void SetDialog(HWND hDialog) { m_hDialog = hDialog; }
    HWND GetDialog() const { return m_hDialog; }
    void SetLabelId(int32_t nId) { m_nLabelId = nId; }
    int32_t GetLabelId() const { return m_nLabelId; }
    void SetControlId(int32_t nId) { m_nControlId = nId; }
    int32_t GetControlId() const { return m_nControlId; }
    // The control and the label; each binding with more controls takes its
    // own ids too.
    void SetControlIds(const pfControlIds& ids) override
    {
        m_nControlId = ids.nControl;
        m_nLabelId = ids.nLabel;
    }

    virtual bool OwnsControl(int32_t nControlId) const = 0;
    // An edit of the binding lost the keyboard focus.
    virtual void OnKillFocus(int32_t nControlId);

protected:
    static bool Matches(int32_t nId, int32_t nControlId) { return nId != -1 && nId == nControlId; }
    // The state part of Update for one control: enabled and shown by the flags.
    void ApplyState(int32_t nControlId) const;
    bool HasFocus(int32_t nControlId) const;
    // The control's text when it is one finite number (pfEditNumber.h).
    bool ReadNumber(int32_t nControlId, double* pValue) const;
    void SetText(int32_t nControlId, const char* strText) const;
    void Invalidate(int32_t nControlId) const;

    HWND m_hDialog = nullptr;
    int32_t m_nLabelId = -1;
    int32_t m_nControlId = -1;
};

// A position: x and y edits in pixels of the whole image.
class pfParameterUIPositionWin32 : public pfParameterUIWin32 {
public:
    void SetSecondControlId(int32_t nId) { m_nSecondControlId = nId; }
    int32_t GetSecondControlId() const { return m_nSecondControlId; }
    void SetControlIds(const pfControlIds& ids) override
    {
        pfParameterUIWin32::SetControlIds(ids);
        m_nSecondControlId = ids.nSecond;
    }
    // The image size by which every position binding converts fractions to
    // pixels; 0 until the preview window first opens.
    static void SetImageSize(int32_t nWidth, int32_t nHeight)
    {
        s_nImageWidth = nWidth;
        s_nImageHeight = nHeight;
    }
    static int32_t GetImageWidth() { return s_nImageWidth; }
    static int32_t GetImageHeight() { return s_nImageHeight; }

    void Init() override;
    void Update() override;
    bool Read() override;
    bool OwnsControl(int32_t nControlId) const override
    {
        return Matches(m_nControlId, nControlId) || Matches(m_nSecondControlId, nControlId);
    }

private:
    void ShowCoordinate(int32_t nControlId, double fValue, int32_t nSize) const;

    int32_t m_nSecondControlId = -1;
    static int32_t s_nImageWidth;
    static int32_t s_nImageHeight;
};

// A check box, or a push button that always reads as unchecked.
class pfParameterUIBoolWin32 : public pfParameterUIWin32 {
public:
    void Init() override;
    void Update() override;
    bool Read() override;
    bool OwnsControl(int32_t nControlId) const override { return Matches(m_nControlId, nControlId); }
};

// An edit (the control id) and a trackbar (the second id).
class pfParameterUIIntWin32 : public pfParameterUIWin32 {
public:
    void SetSecondControlId(int32_t nId) { m_nSecondControlId = nId; }
    int32_t GetSecondControlId() const { return m_nSecondControlId; }
    void SetControlIds(const pfControlIds& ids) override
    {
        pfParameterUIWin32::SetControlIds(ids);
        m_nSecondControlId = ids.nSecond;
    }

    void Init() override;
    void Update() override;
    bool Read() override;
    bool OwnsControl(int32_t nControlId) const override
    {
        return Matches(m_nControlId, nControlId) || Matches(m_nSecondControlId, nControlId);
    }
    void OnKillFocus(int32_t nControlId) override;

private:
    bool ReadEdit();
    bool ReadTrackbar();

    int32_t m_nSecondControlId = -1;
};

// As the integer binding, the trackbar in hundredths.
class pfParameterUIFloatWin32 : public pfParameterUIWin32 {
public:
    void SetSecondControlId(int32_t nId) { m_nSecondControlId = nId; }
    int32_t GetSecondControlId() const { return m_nSecondControlId; }
    void SetControlIds(const pfControlIds& ids) override
    {
        pfParameterUIWin32::SetControlIds(ids);
        m_nSecondControlId = ids.nSecond;
    }

    void Init() override;
    void Update() override;
    bool Read() override;
    bool OwnsControl(int32_t nControlId) const override
    {
        return Matches(m_nControlId, nControlId) || Matches(m_nSecondControlId, nControlId);
    }
    void OnKillFocus(int32_t nControlId) override;

private:
    bool ReadEdit();
    bool ReadTrackbar();

    int32_t m_nSecondControlId = -1;
};

// A drop-down list of the parameter's entries.
class pfParameterUIListWin32 : public pfParameterUIWin32 {
public:
    void Init() override;
    void Update() override;
    bool Read() override;
    bool OwnsControl(int32_t nControlId) const override { return Matches(m_nControlId, nControlId); }
};

// A colour swatch that the panel paints; colours change by picking, never
// through Read.
class pfParameterUIRGBWin32 : public pfParameterUIWin32 {
public:
    // Opening shows the label as the binding's state says: a panel opened on
    // a group that hides the colour would otherwise show its label.
    void Init() override { Update(); }
    void Update() override;
    bool OwnsControl(int32_t nControlId) const override { return Matches(m_nControlId, nControlId); }
};

// An angle in degrees: a dial that the panel paints (the control id), a
// whole-turns edit (the second id) and a degrees edit (the third).
class pfParameterUIAngleWin32 : public pfParameterUIWin32 {
public:
    void SetSecondControlId(int32_t nId) { m_nSecondControlId = nId; }
    int32_t GetSecondControlId() const { return m_nSecondControlId; }
    void SetThirdControlId(int32_t nId) { m_nThirdControlId = nId; }
    int32_t GetThirdControlId() const { return m_nThirdControlId; }
    void SetControlIds(const pfControlIds& ids) override
    {
        pfParameterUIWin32::SetControlIds(ids);
        m_nSecondControlId = ids.nSecond;
        m_nThirdControlId = ids.nThird;
    }

    void Init() override;
    void Update() override;
    bool Read() override;
    bool OwnsControl(int32_t nControlId) const override
    {
        return Matches(m_nControlId, nControlId) || Matches(m_nSecondControlId, nControlId) ||
               Matches(m_nThirdControlId, nControlId);
    }
    void OnKillFocus(int32_t nControlId) override;

    // Turns the dial toward a mouse offset from its centre (pfAngleDial.h);
    // the setter's result, false at the centre or without a parameter.
    bool SetAngleFromOffset(int32_t dx, int32_t dy)
    {
        auto* pAngle = dynamic_cast<pfParameterFloat*>(m_pParameter);
        double fNew = 0.0;
        if (pAngle == nullptr || !pfAngleFromOffset(pAngle->GetValue(), dx, dy, &fNew))
            return false;
        return pAngle->SetValue(fNew);
    }

private:
    int32_t m_nSecondControlId = -1;
    int32_t m_nThirdControlId = -1;
};

// The first binding, in list order, that owns the control; null for a
// control that no binding owns (a label, the zoom text).
inline pfParameterUIWin32* FindBindingForControl(int32_t nControlId, const std::list<pfParameterUI*>& lstBindings)
{
    for (pfParameterUI* pBinding : lstBindings) {
        auto* pWin32 = dynamic_cast<pfParameterUIWin32*>(pBinding);
        if (pWin32 != nullptr && pWin32->OwnsControl(nControlId))
            return pWin32;
    }
    return nullptr;
}

// The binding at the 0-based index; null outside the list.
inline pfParameterUI* GetBindingAt(const std::list<pfParameterUI*>& lstBindings, int32_t nIndex)
{
    if (nIndex < 0)
        return nullptr;
    for (pfParameterUI* pBinding : lstBindings)
        if (nIndex-- == 0)
            return pBinding;
    return nullptr;
}

// The binding class of each kind, in the enumeration's order (None has
// none), so that a plug-in declares its bindings from its table's list:
// PF_BINDING_MEMBER(P, id, row) declares P<id> of the row's binding
// (pfParameterWiring.h).
template <pfBindingKind K>
using pfBindingOf = std::tuple_element_t<
    static_cast<size_t>(K), std::tuple<void, pfParameterUIPositionWin32, pfParameterUIBoolWin32, pfParameterUIIntWin32,
                                       pfParameterUIFloatWin32, pfParameterUIAngleWin32, pfParameterUIRGBWin32,
                                       pfParameterUIListWin32>>;

#define PF_BINDING_MEMBER(P, id, row) pfBindingOf<(row).nBinding> P##id;

// Makes the dialog repaint the control's rectangle (swatches and dials are
// painted by the dialog, not by the controls).
void InvalidateControl(HWND hDialog, int32_t nControlId);

#endif
