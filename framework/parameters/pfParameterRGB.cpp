/*
 * Implements the colour parameter: three components kept in 0..1 by Validate, each scripted as a
 * float under its own key, with undo records and per-component randomizing. SetValue refuses any
 * non-finite component and refreshes only on a change; Validate clamps and then stores through
 * SetValue, so an in-range colour costs no refresh. Script reads arrive one key at a time and
 * replace only the matching components.
 */
#include "pfParameterRGB.h"

#include "pfUndo.h"

#include <cmath>

namespace {

double ClampComponent(double v)
{
    // NaN and -infinity give 0; +infinity gives 1 in the next test.
    if (std::isnan(v) || v < 0.0)
        return 0.0;
    if (v > 1.0)
        return 1.0;
    return v;
}

}  // namespace

void pfParameterRGB::GetValue(double* pRed, double* pGreen, double* pBlue) const
{
    *pRed = m_fRed;
    *pGreen = m_fGreen;
    *pBlue = m_fBlue;
}

bool pfParameterRGB::SetValue(double fRed, double fGreen, double fBlue)
{
    if (!std::isfinite(fRed) || !std::isfinite(fGreen) || !std::isfinite(fBlue))
        return false;
    if (fRed == m_fRed && fGreen == m_fGreen && fBlue == m_fBlue)
        return false;
    m_fRed = fRed;
    m_fGreen = fGreen;
    m_fBlue = fBlue;
    UpdateUI();
    return ChangeResult(true);
}

void pfParameterRGB::Validate()
{
    const double fRed = ClampComponent(m_fRed);
    const double fGreen = ClampComponent(m_fGreen);
    const double fBlue = ClampComponent(m_fBlue);
    // Clamped values are always finite, so this branch and SetValue below store the same result.
    if (std::isnan(m_fRed) || std::isnan(m_fGreen) || std::isnan(m_fBlue)) {
        // Only reachable if a non-finite value slipped past the setter.
        m_fRed = fRed;
        m_fGreen = fGreen;
        m_fBlue = fBlue;
        UpdateUI();
        return;
    }
    // A component of 1.3 becomes 1.0 and SetValue stores and refreshes; an in-range colour
    // compares equal, and SetValue returns false without UpdateUI.
    SetValue(fRed, fGreen, fBlue);
}

void pfParameterRGB::WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token)
{
    WriteDescriptorProcs* pProcs = pfScriptWriteProcs(pFilterRecord);
    if (pProcs == nullptr || pProcs->putFloatProc == nullptr)
        return;
    // Each component goes under its own key; a zero key leaves it unscripted, and without
    // putFloatProc nothing is written.
    if (m_nKeyRed != 0)
        pProcs->putFloatProc(token, m_nKeyRed, &m_fRed);
    if (m_nKeyGreen != 0)
        pProcs->putFloatProc(token, m_nKeyGreen, &m_fGreen);
    if (m_nKeyBlue != 0)
        pProcs->putFloatProc(token, m_nKeyBlue, &m_fBlue);
}

void pfParameterRGB::ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token)
{
    ReadDescriptorProcs* pProcs = pfScriptReadProcs(pFilterRecord);
    if (key == 0 || pProcs == nullptr || pProcs->getFloatProc == nullptr)
        return;
    // Components whose key does not match keep their current value.
    double afValue[3] = {m_fRed, m_fGreen, m_fBlue};
    const DescriptorKeyID anKey[3] = {m_nKeyRed, m_nKeyGreen, m_nKeyBlue};
    bool bRead = false;
    for (int i = 0; i < 3; ++i) {
        if (anKey[i] != key)
            continue;
        double v = 0.0;
        if (pProcs->getFloatProc(token, &v) == noErr) {
            afValue[i] = v;
            bRead = true;
        }
    }
    if (bRead)
        SetValue(afValue[0], afValue[1], afValue[2]);
}

int32_t pfParameterRGB::GetKeyCount()
{
    return (m_nKeyRed != 0 ? 1 : 0) + (m_nKeyGreen != 0 ? 1 : 0) + (m_nKeyBlue != 0 ? 1 : 0);
}

void pfParameterRGB::GetKeys(DescriptorKeyID* pKeys)
{
    // Nonzero keys are packed in red, green, blue order, so the buffer needs GetKeyCount entries.
    if (m_nKeyRed != 0)
        *pKeys++ = m_nKeyRed;
    if (m_nKeyGreen != 0)
        *pKeys++ = m_nKeyGreen;
    if (m_nKeyBlue != 0)
        *pKeys++ = m_nKeyBlue;
}

std::unique_ptr<pfUndo> pfParameterRGB::CreateUndo()
{
    return std::make_unique<pfUndoParameterRGB>(this);
}

void pfParameterRGB::Randomize(double fAmount)
{
    if (!IsRandomizable())
        return;
    if (fAmount > 2.0)
        fAmount = 2.0;
    const double r1 = pfRandomDraw();
    const double r2 = pfRandomDraw();
    const double r3 = pfRandomDraw();
    // Each component moves by up to half the amount: red 0.2, draw 0.1 and amount 1 give 0.2 − 0.4
    // = −0.2 before MirrorIntoRange.
    double fRed = m_fRed + (r1 - 0.5) * fAmount;
    double fGreen = m_fGreen + (r2 - 0.5) * fAmount;
    double fBlue = m_fBlue + (r3 - 0.5) * fAmount;
    MirrorIntoRange(fRed, 1);
    MirrorIntoRange(fGreen, 1);
    MirrorIntoRange(fBlue, 1);
    SetValue(fRed, fGreen, fBlue);
    // Validate clamps whatever SetValue stored into 0..1 and runs even if SetValue refused the
    // values.
    Validate();
}
