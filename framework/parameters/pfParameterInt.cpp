/*
 * Implements the integer parameter: setting, clamping to enforced bounds, scripting under one key,
 * undo records and randomizing. Randomize offsets the current value by a draw scaled by the bound
 * width and the amount, then passes the result through SetValue and Validate, so only enforced
 * bounds are imposed afterwards.
 */
#include "pfParameterInt.h"

#include "pfUndo.h"

#include <cmath>

bool pfParameterInt::SetValue(int32_t nValue)
{
    // An equal value returns false before UpdateUI or ChangeResult, so repeated sets cause no
    // refresh.
    if (nValue == m_nValue)
        return false;
    m_nValue = nValue;
    UpdateUI();
    return ChangeResult(true);
}

void pfParameterInt::Validate()
{
    int32_t v = m_nValue;
    if (m_bEnforceMin && v < m_nMin)
        v = m_nMin;
    if (m_bEnforceMax && v > m_nMax)
        v = m_nMax;
    if (v != m_nValue) {
        m_nValue = v;
        UpdateUI();
    }
}

void pfParameterInt::WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token)
{
    pfScriptWriteInteger(pFilterRecord, token, m_nKey, m_nValue);
}

void pfParameterInt::ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token)
{
    int32_t value = 0;
    if (pfScriptReadInteger(pFilterRecord, token, m_nKey, key, &value))
        SetValue(value);
}

void pfParameterInt::GetKeys(DescriptorKeyID* pKeys)
{
    if (m_nKey != 0)
        pKeys[0] = m_nKey;
}

std::unique_ptr<pfUndo> pfParameterInt::CreateUndo()
{
    return std::make_unique<pfUndoParameterInt>(this);
}

void pfParameterInt::Randomize(double fAmount)
{
    if (!IsRandomizable())
        return;
    const double r = pfRandomDraw();
    // The width in 64 bits: a range spanning most of int32 must not overflow.
    const int64_t nWidth = static_cast<int64_t>(m_nMax) - static_cast<int64_t>(m_nMin);
    int32_t nNew = m_nValue;
    if (nWidth >= 0) {
        // t is measured from the minimum: value 5 in 0..10, draw 0.75 and amount 0.2 give 5 + 0.25
        // × 10 × 0.2 = 5.5.
        double t = m_nValue + (r - 0.5) * static_cast<double>(nWidth) * fAmount - m_nMin;
        MirrorIntoRange(t, pfSaturateToInt32(static_cast<double>(nWidth)));
        // A non-finite t, from an infinite or NaN amount, keeps the current value.
        if (std::isfinite(t))
            nNew = pfSaturateToInt32(m_nMin + t + 0.5);
    }
    // Validate runs even when nothing changed and pulls the result into any enforced bound.
    SetValue(nNew);
    Validate();
}
