/*
 * Implements the real-valued parameter. Setters refuse non-finite input, and Validate clamps only
 * the bounds marked as enforced. Randomize moves the value by a random share of the min-to-max
 * width, mirrors it back into that span and then validates.
 */
#include "pfParameterFloat.h"

#include "pfUndo.h"

#include <cmath>

bool pfParameterFloat::SetValue(double fValue)
{
    // The refusal comes before the callback, so a rejected value triggers nothing.
    if (!std::isfinite(fValue))
        return false;
    bool bChanged = fValue != m_fValue;
    if (bChanged) {
        m_fValue = fValue;
        UpdateUI();
    }
    RunChangeCallback();
    return ChangeResult(bChanged);
}

void pfParameterFloat::SetMin(double fMin, bool bEnforce)
{
    if (!std::isfinite(fMin))
        return;
    m_fMin = fMin;
    m_bEnforceMin = bEnforce;
}

void pfParameterFloat::SetMax(double fMax, bool bEnforce)
{
    if (!std::isfinite(fMax))
        return;
    m_fMax = fMax;
    m_bEnforceMax = bEnforce;
}

void pfParameterFloat::Validate()
{
    double v = m_fValue;
    // NaN fails the test v > 0, so NaN goes to the minimum just like negative infinity.
    if (!std::isfinite(v))
        v = v > 0.0 ? m_fMax : m_fMin;
    if (m_bEnforceMin && v < m_fMin)
        v = m_fMin;
    if (m_bEnforceMax && v > m_fMax)
        v = m_fMax;
    if (v != m_fValue || std::isnan(m_fValue)) {
        m_fValue = v;
        UpdateUI();
    }
    RunChangeCallback();
}

void pfParameterFloat::WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token)
{
    WriteDescriptorProcs* pProcs = pfScriptWriteProcs(pFilterRecord);
    if (m_nKey == 0 || pProcs == nullptr || pProcs->putFloatProc == nullptr)
        return;
    // The host is given the address of the stored value.
    pProcs->putFloatProc(token, m_nKey, &m_fValue);
}

void pfParameterFloat::ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token)
{
    ReadDescriptorProcs* pProcs = pfScriptReadProcs(pFilterRecord);
    if (m_nKey == 0 || m_nKey != key || pProcs == nullptr || pProcs->getFloatProc == nullptr)
        return;
    double value = 0.0;
    if (pProcs->getFloatProc(token, &value) == noErr)
        SetValue(value);
}

void pfParameterFloat::GetKeys(DescriptorKeyID* pKeys)
{
    if (m_nKey != 0)
        pKeys[0] = m_nKey;
}

std::unique_ptr<pfUndo> pfParameterFloat::CreateUndo()
{
    return std::make_unique<pfUndoParameterFloat>(this);
}

void pfParameterFloat::Randomize(double fAmount)
{
    if (!IsRandomizable())
        return;
    const double r = pfRandomDraw();
    const double fWidth = m_fMax - m_fMin;
    double fNew = m_fValue;
    if (fWidth >= 0.0) {
        // Worked example with min 0, max 100, value 90, amount 1, draw 1: t = 140, folded with
        // period 100 to 60, giving 60.
        double t = m_fValue + (r - 0.5) * fWidth * fAmount - m_fMin;
        // The fold's period is the width truncated to a whole number.
        MirrorIntoRange(t, pfSaturateToInt32(fWidth));
        fNew = t + m_fMin;
    }
    SetValue(fNew);
    // Both SetValue and Validate run the callback, so one randomize runs it twice.
    Validate();
}
