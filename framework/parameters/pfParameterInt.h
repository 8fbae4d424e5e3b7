// A whole number with a minimum and a maximum, each enforced or free. A free
// bound is still the dialog's trackbar range and the randomize range, but a
// value beyond it stays.
#ifndef FRAMEWORK_PFPARAMETERINT_H
#define FRAMEWORK_PFPARAMETERINT_H

#include "pfParameter.h"

class pfParameterInt : public pfParameter {
public:
    int32_t GetValue() const { return m_nValue; }
    // Stores and refreshes when different; never clamps; no callback.
    bool SetValue(int32_t nValue);
    int32_t GetMin() const { return m_nMin; }
    int32_t GetMax() const { return m_nMax; }
    bool ClampsToMin() const { return m_bEnforceMin; }
    bool ClampsToMax() const { return m_bEnforceMax; }
    void SetMin(int32_t nMin, bool bEnforce)
    {
        m_nMin = nMin;
        m_bEnforceMin = bEnforce;
    }
    void SetMax(int32_t nMax, bool bEnforce)
    {
        m_nMax = nMax;
        m_bEnforceMax = bEnforce;
    }
    void SetKey(DescriptorKeyID key) { m_nKey = key; }

    // Clamps into the enforced bounds (the maximum wins when both are
    // enforced and it lies below the minimum); no callback.
    void Validate() override;
    void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) override;
    void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) override;
    int32_t GetKeyCount() override { return m_nKey != 0 ? 1 : 0; }
    void GetKeys(DescriptorKeyID* pKeys) override;
    std::unique_ptr<pfUndo> CreateUndo() override;
    // A value whose maximum lies below its minimum is left as it is.
    void Randomize(double fAmount) override;

private:
    int32_t m_nValue = 0;
    int32_t m_nMin = 0;
    int32_t m_nMax = 1;
    bool m_bEnforceMin = false;
    bool m_bEnforceMax = false;
    DescriptorKeyID m_nKey = 0;
};

#endif
