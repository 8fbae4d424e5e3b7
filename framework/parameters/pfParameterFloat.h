// A real number with a minimum and a maximum, each enforced or free; also
// the type of every angle, in degrees. Its setter and Validate run the change
// callback on every call.
#ifndef FRAMEWORK_PFPARAMETERFLOAT_H
#define FRAMEWORK_PFPARAMETERFLOAT_H

#include "pfParameter.h"

class pfParameterFloat : public pfParameter {
public:
    double GetValue() const { return m_fValue; }
    // Stores and refreshes when different; never clamps; then the callback.
    // A non-finite value is refused: nothing is stored, no callback runs and
    // the result is false.
    bool SetValue(double fValue);
    double GetMin() const { return m_fMin; }
    double GetMax() const { return m_fMax; }
    bool ClampsToMin() const { return m_bEnforceMin; }
    bool ClampsToMax() const { return m_bEnforceMax; }
    // A non-finite bound is refused; the old bound and its flag stay.
    void SetMin(double fMin, bool bEnforce);
    void SetMax(double fMax, bool bEnforce);
    void SetKey(DescriptorKeyID key) { m_nKey = key; }

    // Clamps into the enforced bounds, then runs the callback whether or not
    // anything changed. A non-finite value (which the setters never let in)
    // would go to the maximum for +infinity and to the minimum otherwise.
    void Validate() override;
    void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) override;
    void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) override;
    int32_t GetKeyCount() override { return m_nKey != 0 ? 1 : 0; }
    void GetKeys(DescriptorKeyID* pKeys) override;
    std::unique_ptr<pfUndo> CreateUndo() override;
    // A value whose maximum lies below its minimum is kept (the callback and
    // Validate still run).
    void Randomize(double fAmount) override;

private:
    double m_fValue = 0.0;
    double m_fMin = 0.0;
    double m_fMax = 1.0;
    bool m_bEnforceMin = false;
    bool m_bEnforceMax = false;
    DescriptorKeyID m_nKey = 0;
};

#endif
