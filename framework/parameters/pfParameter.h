// One named, typed value of a plug-in: the base of the six parameter types,
// the change callback type, the folding helper and the random generator that
// randomize uses.
//
// Values change only through the setters, Validate and Randomize. Setters
// store without clamping; Validate clamps into the enforced bounds. A value
// that is not finite (NaN, infinity) is refused by every setter, so such a
// value never reaches the effect, a preset or the host's descriptor.
#ifndef FRAMEWORK_PFPARAMETER_H
#define FRAMEWORK_PFPARAMETER_H

#include "HostInterface.h"

#include <cstdint>
#include <memory>
#include <string>

class pfParameter;
class pfParameterUI;
class pfUndo;

// Called after changes as each type documents; the context is what was
// registered with the callback (the plug-in object, normally).
typedef void (*pfChangeCallback)(pfParameter* pChanged, void* pContext);

// Folds v into [0, n) as a triangle wave of period 2n; a result exactly n
// becomes n - 0.0001. With n <= 0 a negative v becomes -v and any other v
// stays. Huge values are folded without overflow; a non-finite v is left as
// it is (the setters then refuse it).
void MirrorIntoRange(double& v, int32_t n);

// Truncates toward zero into the int32 range: values beyond it saturate and
// NaN gives 0. Every double-to-integer conversion of a parameter value goes
// through this.
int32_t pfSaturateToInt32(double v);

// The process-wide generator of randomize: a linear congruential generator
// (state * 214013 + 2531011), whose draws are bits 16 to 30 of the new state.
void pfRandomSeed(uint32_t nSeed);
int32_t pfRandomNext();
// A draw scaled to [0, 1]: pfRandomNext() / 32767.
double pfRandomDraw();

class pfParameter {
public:
    pfParameter() = default;
    virtual ~pfParameter();
    pfParameter(const pfParameter&) = delete;
    pfParameter& operator=(const pfParameter&) = delete;

    void SetName(std::string strName) { m_strName = std::move(strName); }
    std::string GetName() const { return m_strName; }

    void SetChangeCallback(pfChangeCallback pCallback, void* pContext)
    {
        m_pChangeCallback = pCallback;
        m_pCallbackContext = pContext;
    }

    void SetPersistent(bool bPersistent) { m_bPersistent = bPersistent; }
    bool IsPersistent() const { return m_bPersistent; }
    void SetAffectsImage(bool bAffectsImage) { m_bAffectsImage = bAffectsImage; }
    bool AffectsImage() const { return m_bAffectsImage; }
    void SetRandomizable(bool bRandomizable) { m_bRandomizable = bRandomizable; }
    bool IsRandomizable() const { return m_bRandomizable; }

    // The binding attached by pfParameterUI::SetParameter, or null.
    pfParameterUI* GetBinding() const { return m_pBinding; }

    virtual void Validate() = 0;
    // Refreshes the attached binding's controls, if any.
    virtual void UpdateUI();
    virtual void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) = 0;
    virtual void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) = 0;
    // The number of non-zero scripting keys.
    virtual int32_t GetKeyCount() = 0;
    // Writes the non-zero keys from pKeys[0] on; room for GetKeyCount() keys.
    virtual void GetKeys(DescriptorKeyID* pKeys) = 0;
    // A record of the current value; the caller owns it.
    virtual std::unique_ptr<pfUndo> CreateUndo() = 0;
    virtual void Randomize(double fAmount) = 0;

protected:
    // The affects-image flag when bChanged, false otherwise: the setters' result.
    bool ChangeResult(bool bChanged) const { return bChanged && m_bAffectsImage; }
    void RunChangeCallback()
    {
        if (m_pChangeCallback != nullptr)
            m_pChangeCallback(this, m_pCallbackContext);
    }

private:
    friend class pfParameterUI;

    std::string m_strName;
    pfParameterUI* m_pBinding = nullptr;
    pfChangeCallback m_pChangeCallback = nullptr;
    bool m_bPersistent = true;
    bool m_bAffectsImage = true;
    bool m_bRandomizable = true;
    void* m_pCallbackContext = nullptr;
};

// The descriptor procedures of a record, or null when the record lacks them.
ReadDescriptorProcs* pfScriptReadProcs(FilterRecord* pFilterRecord);
WriteDescriptorProcs* pfScriptWriteProcs(FilterRecord* pFilterRecord);

// A parameter's one integer under its own key, for the types held as a
// whole number. Writing does nothing when the key is 0 or the host lacks the
// procedure. Reading fills *pValue only when key is the parameter's non-zero
// own key, the host has the procedure and reports no error; the result says
// whether it did.
void pfScriptWriteInteger(FilterRecord* pFilterRecord, PIWriteDescriptor token, DescriptorKeyID nOwnKey,
                          int32_t nValue);
bool pfScriptReadInteger(FilterRecord* pFilterRecord, PIReadDescriptor token, DescriptorKeyID nOwnKey,
                         DescriptorKeyID key, int32_t* pValue);

#endif
