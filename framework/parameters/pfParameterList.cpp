#include "pfParameterList.h"

#include "pfUndo.h"

#include <cmath>

bool pfParameterList::SetValue(int32_t nValue)
{
    if (nValue < 1 || nValue > GetEntryCount())
        return false;
    bool bChanged = nValue != m_nValue;
    if (bChanged) {
        m_nValue = nValue;
        UpdateUI();
    }
    RunChangeCallback();
    return ChangeResult(bChanged);
}

std::string pfParameterList::GetEntry(int32_t nIndex) const
{
    if (nIndex < 0 || nIndex >= GetEntryCount())
        return std::string();
    return m_lstEntries[static_cast<size_t>(nIndex)];
}

void pfParameterList::Validate()
{
    const int32_t nCount = GetEntryCount();
    if (nCount == 0)
        return;
    int32_t v = m_nValue;
    if (v < 1)
        v = 1;
    if (v > nCount)
        v = nCount;
    if (v != m_nValue) {
        m_nValue = v;
        UpdateUI();
    }
    RunChangeCallback();
}

void pfParameterList::WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token)
{
    pfScriptWriteInteger(pFilterRecord, token, m_nKey, m_nValue);
}

void pfParameterList::ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token)
{
    int32_t value = 0;
    if (pfScriptReadInteger(pFilterRecord, token, m_nKey, key, &value)) {
        SetValue(value);
        return;
    }
    // A dictionary may declare a list as a double, and a script written from
    // it records the entry's number that way; a whole number within the
    // entries is that entry, anything else leaves the list as it is.
    ReadDescriptorProcs* pProcs = pfScriptReadProcs(pFilterRecord);
    if (m_nKey == 0 || m_nKey != key || pProcs == nullptr || pProcs->getFloatProc == nullptr)
        return;
    double fValue = 0.0;
    if (pProcs->getFloatProc(token, &fValue) != noErr)
        return;
    if (fValue >= 1.0 && fValue <= GetEntryCount() && fValue == std::floor(fValue))
        SetValue(static_cast<int32_t>(fValue));
}

void pfParameterList::GetKeys(DescriptorKeyID* pKeys)
{
    if (m_nKey != 0)
        pKeys[0] = m_nKey;
}

std::unique_ptr<pfUndo> pfParameterList::CreateUndo()
{
    return std::make_unique<pfUndoParameterList>(this);
}

void pfParameterList::Randomize(double fAmount)
{
    if (!IsRandomizable())
        return;
    const double r = pfRandomDraw();
    const int32_t nCount = GetEntryCount();
    // Larger amounts are typed by users (the amount's maximum is free). An
    // amount of 2 already spreads the draw over every entry, so more is 2,
    // as for colours.
    const double fUsed = fAmount > 2.0 ? 2.0 : fAmount;
    double t = m_nValue + (r - 0.5) * nCount * fUsed - 1.0;
    MirrorIntoRange(t, nCount);
    if (std::isfinite(t)) {
        const int32_t nNew = pfSaturateToInt32(t + 1.0 + 0.5);
        if (nNew >= 1 && nNew <= nCount)
            SetValue(nNew);
    }
    Validate();
}
