/*
 * Implements the undo records for each parameter kind: a record copies the parameter's value when
 * it is built, and each Swap writes the saved value back while keeping the one it replaced. The
 * single-value template is defined and explicitly instantiated here for the four types the header
 * declares extern.
 */
#include "pfUndo.h"

#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"

pfUndo::~pfUndo() = default;

template <class P, class V, int nUnset>
pfUndoParameterValue<P, V, nUnset>::pfUndoParameterValue(P* pParameter) : m_pParameter(pParameter)
{
    // Without a parameter the record keeps its default value, and Swap does nothing.
    if (m_pParameter != nullptr)
        m_value = m_pParameter->GetValue();
}

template <class P, class V, int nUnset>
void pfUndoParameterValue<P, V, nUnset>::Swap()
{
    if (m_pParameter == nullptr)
        return;
    // Reading the current value before SetValue is what lets the next Swap redo: undo and redo
    // alternate on the same record.
    const V current = m_pParameter->GetValue();
    m_pParameter->SetValue(m_value);
    m_value = current;
    m_pParameter->UpdateUI();
}

// These four must match the extern declarations in pfUndo.h; any other combination has no
// definition to link against.
template class pfUndoParameterValue<pfParameterBool, bool>;
template class pfUndoParameterValue<pfParameterInt, int32_t>;
template class pfUndoParameterValue<pfParameterFloat, double>;
template class pfUndoParameterValue<pfParameterList, int32_t, 1>;

pfUndoParameterRGB::pfUndoParameterRGB(pfParameterRGB* pParameter) : m_pParameter(pParameter)
{
    if (m_pParameter != nullptr)
        m_pParameter->GetValue(&m_fRed, &m_fGreen, &m_fBlue);
}

void pfUndoParameterRGB::Swap()
{
    if (m_pParameter == nullptr)
        return;
    double fRed = 0.0;
    double fGreen = 0.0;
    double fBlue = 0.0;
    m_pParameter->GetValue(&fRed, &fGreen, &fBlue);
    m_pParameter->SetValue(m_fRed, m_fGreen, m_fBlue);
    m_fRed = fRed;
    m_fGreen = fGreen;
    m_fBlue = fBlue;
    m_pParameter->UpdateUI();
}

pfUndoParameterPosition::pfUndoParameterPosition(pfParameterPosition* pParameter) : m_pParameter(pParameter)
{
    if (m_pParameter != nullptr) {
        m_fX = m_pParameter->GetX();
        m_fY = m_pParameter->GetY();
    }
}

void pfUndoParameterPosition::Swap()
{
    if (m_pParameter == nullptr)
        return;
    const double fX = m_pParameter->GetX();
    const double fY = m_pParameter->GetY();
    m_pParameter->SetValue(m_fX, m_fY);
    m_fX = fX;
    m_fY = fY;
}
