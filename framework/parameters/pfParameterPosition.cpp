/*
 * Implements the position parameter: a setter that refuses non-finite coordinates, a Validate that
 * repairs only non-finite ones, float scripting with a separate key per axis, and randomizing with
 * an independent draw per axis. The host hands script values one key at a time, so each ReadScript
 * call changes only the axes whose key matches and keeps the other from the current value.
 */
#include "pfParameterPosition.h"

#include "pfUndo.h"

#include <cmath>

bool pfParameterPosition::SetValue(double fX, double fY)
{
    if (!std::isfinite(fX) || !std::isfinite(fY))
        return false;
    if (fX == m_fX && fY == m_fY)
        return false;
    m_fX = fX;
    m_fY = fY;
    UpdateUI();
    return ChangeResult(true);
}

namespace {

// A coordinate that is not finite goes back to the image's near edge.
double FiniteCoordinate(double v)
{
    if (std::isfinite(v))
        return v;
    // NaN fails the comparison and so also goes to 0; +infinity goes to 1.
    return v > 0.0 ? 1.0 : 0.0;
}

}  // namespace

void pfParameterPosition::Validate()
{
    // Positions have no bounds; only a non-finite coordinate is repaired.
    const double fX = FiniteCoordinate(m_fX);
    const double fY = FiniteCoordinate(m_fY);
    // The fields are written directly because SetValue would refuse the non-finite values being
    // replaced.
    if (fX != m_fX || fY != m_fY || std::isnan(m_fX) || std::isnan(m_fY)) {
        m_fX = fX;
        m_fY = fY;
        UpdateUI();
    }
}

void pfParameterPosition::WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token)
{
    WriteDescriptorProcs* pProcs = pfScriptWriteProcs(pFilterRecord);
    if (pProcs == nullptr || pProcs->putFloatProc == nullptr)
        return;
    // A zero key leaves that axis out of the script; without putFloatProc nothing is written at
    // all.
    if (m_nKeyX != 0)
        pProcs->putFloatProc(token, m_nKeyX, &m_fX);
    if (m_nKeyY != 0)
        pProcs->putFloatProc(token, m_nKeyY, &m_fY);
}

void pfParameterPosition::ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token)
{
    ReadDescriptorProcs* pProcs = pfScriptReadProcs(pFilterRecord);
    if (key == 0 || pProcs == nullptr || pProcs->getFloatProc == nullptr)
        return;
    // Both start from the current value, so a key for only one axis keeps the other unchanged.
    double fX = m_fX;
    double fY = m_fY;
    bool bRead = false;
    if (m_nKeyX == key) {
        double v = 0.0;
        if (pProcs->getFloatProc(token, &v) == noErr) {
            fX = v;
            bRead = true;
        }
    }
    if (m_nKeyY == key) {
        double v = 0.0;
        if (pProcs->getFloatProc(token, &v) == noErr) {
            fY = v;
            bRead = true;
        }
    }
    // A failed read leaves bRead false and nothing changes; a non-finite value read here is
    // refused by SetValue.
    if (bRead)
        SetValue(fX, fY);
}

int32_t pfParameterPosition::GetKeyCount()
{
    return (m_nKeyX != 0 ? 1 : 0) + (m_nKeyY != 0 ? 1 : 0);
}

void pfParameterPosition::GetKeys(DescriptorKeyID* pKeys)
{
    // Nonzero keys are packed in x, y order, so the caller's buffer needs GetKeyCount entries.
    if (m_nKeyX != 0)
        *pKeys++ = m_nKeyX;
    if (m_nKeyY != 0)
        *pKeys++ = m_nKeyY;
}

std::unique_ptr<pfUndo> pfParameterPosition::CreateUndo()
{
    return std::make_unique<pfUndoParameterPosition>(this);
}

void pfParameterPosition::Randomize(double fAmount)
{
    if (!IsRandomizable())
        return;
    const double r1 = pfRandomDraw();
    const double r2 = pfRandomDraw();
    // Each axis moves by up to half the amount: x 0.5, draw 0.9 and amount 0.4 give 0.5 + 0.4 ×
    // 0.4 = 0.66.
    double fX = m_fX + (r1 - 0.5) * fAmount;
    double fY = m_fY + (r2 - 0.5) * fAmount;
    MirrorIntoRange(fX, 1);
    MirrorIntoRange(fY, 1);
    SetValue(fX, fY);
    Validate();
}
