// A switch. Its setter runs the change callback on every call, also when the
// value does not change: a push button bound to a Bool that always reads
// false reaches its callback this way.
#ifndef FRAMEWORK_PFPARAMETERBOOL_H
#define FRAMEWORK_PFPARAMETERBOOL_H

#include "pfParameter.h"

class pfParameterBool : public pfParameter {
public:
    bool GetValue() const { return m_bValue; }
    // Stores and refreshes when different; then the callback, always.
    bool SetValue(bool bValue);
    void SetKey(DescriptorKeyID key) { m_nKey = key; }

    void Validate() override {}
    void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) override;
    void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) override;
    int32_t GetKeyCount() override { return m_nKey != 0 ? 1 : 0; }
    void GetKeys(DescriptorKeyID* pKeys) override;
    std::unique_ptr<pfUndo> CreateUndo() override;
    // The parity of one draw; the amount is not used.
    void Randomize(double fAmount) override;

private:
    bool m_bValue = false;
    DescriptorKeyID m_nKey = 0;
};

#endif
