// The link between a parameter and its dialog controls, without any window
// code: the parameter it shows, and its visible and enabled flags. The
// platform bindings derive from it and override Init, Update and Read; the
// parameters call Update through pfParameter::UpdateUI after every change.
#ifndef FRAMEWORK_PFPARAMETERUI_H
#define FRAMEWORK_PFPARAMETERUI_H

class pfParameter;
struct pfControlIds;

class pfParameterUI {
public:
    pfParameterUI() = default;
    virtual ~pfParameterUI();
    pfParameterUI(const pfParameterUI&) = delete;
    pfParameterUI& operator=(const pfParameterUI&) = delete;

    // Sets the controls up when the dialog opens. The base does nothing.
    virtual void Init();
    // Shows the parameter's value and the flags. The base does nothing.
    virtual void Update();
    // Takes a changed control's value into the parameter; true when the
    // parameter changed in a way that affects the image. The base reads
    // nothing and returns false.
    virtual bool Read();

    // Takes the ids of the controls it shows (a table row's). The base has
    // no controls and ignores them.
    virtual void SetControlIds(const pfControlIds& ids);

    // Attaches this binding to p (and p to this binding) when p is not null
    // and differs from the current parameter; otherwise nothing.
    void SetParameter(pfParameter* p);
    pfParameter* GetParameter() const { return m_pParameter; }

    // Each setter stores the flag and calls Update only when it changes.
    void SetVisible(bool bVisible);
    bool IsVisible() const { return m_bVisible; }
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }

protected:
    pfParameter* m_pParameter = nullptr;
    bool m_bEnabled = true;
    bool m_bVisible = true;
};

#endif
