/*
 * Implements the switch: its setter, scripting under one boolean key through the record's
 * descriptor procedures, and randomizing by the parity of one shared draw.
 */
#include "pfParameterBool.h"

#include "pfUndo.h"

bool pfParameterBool::SetValue(bool bValue)
{
    bool bChanged = bValue != m_bValue;
    if (bChanged) {
        m_bValue = bValue;
        UpdateUI();
    }
    // The callback sits outside the change test, so a call with an unchanged value still reaches
    // it.
    RunChangeCallback();
    return ChangeResult(bChanged);
}

void pfParameterBool::WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token)
{
    WriteDescriptorProcs* pProcs = pfScriptWriteProcs(pFilterRecord);
    if (m_nKey == 0 || pProcs == nullptr || pProcs->putBooleanProc == nullptr)
        return;
    pProcs->putBooleanProc(token, m_nKey, m_bValue ? 1 : 0);
}

void pfParameterBool::ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token)
{
    ReadDescriptorProcs* pProcs = pfScriptReadProcs(pFilterRecord);
    if (m_nKey == 0 || m_nKey != key || pProcs == nullptr || pProcs->getBooleanProc == nullptr)
        return;
    Boolean value = 0;
    // A failed read leaves the value as it was. A successful one goes through SetValue, so the
    // binding and callback run.
    if (pProcs->getBooleanProc(token, &value) == noErr)
        SetValue(value != 0);
}

void pfParameterBool::GetKeys(DescriptorKeyID* pKeys)
{
    if (m_nKey != 0)
        pKeys[0] = m_nKey;
}

std::unique_ptr<pfUndo> pfParameterBool::CreateUndo()
{
    return std::make_unique<pfUndoParameterBool>(this);
}

void pfParameterBool::Randomize(double)
{
    if (!IsRandomizable())
        return;
    // Validate is empty for this type, so the draw's parity is the final value.
    SetValue(pfRandomNext() % 2 == 0);
    Validate();
}
