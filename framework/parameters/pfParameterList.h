// A choice among texts, held as a 1-based index. The entries are added before
// the value is set: a value outside 1..entry count is ignored.
#ifndef FRAMEWORK_PFPARAMETERLIST_H
#define FRAMEWORK_PFPARAMETERLIST_H

#include "pfParameter.h"

#include <string>
#include <vector>

class pfParameterList : public pfParameter {
public:
    int32_t GetValue() const { return m_nValue; }
    // Outside 1..entry count: ignored entirely (false, no callback).
    // Otherwise stores and refreshes when different, then the callback.
    bool SetValue(int32_t nValue);
    void SetKey(DescriptorKeyID key) { m_nKey = key; }
    void AddEntry(std::string strEntry) { m_lstEntries.push_back(std::move(strEntry)); }
    // The entry at the 0-based index; empty when out of range.
    std::string GetEntry(int32_t nIndex) const;
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_lstEntries.size()); }

    // Brings the value into 1..entry count and runs the callback; does
    // nothing at all while the list has no entries.
    void Validate() override;
    void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) override;
    void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) override;
    int32_t GetKeyCount() override { return m_nKey != 0 ? 1 : 0; }
    void GetKeys(DescriptorKeyID* pKeys) override;
    std::unique_ptr<pfUndo> CreateUndo() override;
    // An amount above 2 counts as 0: the value stays (the draw is still
    // taken, the callback and Validate still run).
    void Randomize(double fAmount) override;

private:
    int32_t m_nValue = 1;
    std::vector<std::string> m_lstEntries;
    DescriptorKeyID m_nKey = 0;
};

#endif
