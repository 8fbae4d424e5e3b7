/*
 * Records one parameter's value for undo. Each constructor reads the parameter's current value
 * into the record, and each Swap writes the recorded value back while keeping the value it
 * replaces, so repeated Swaps alternate between the same two values. A record made with a null
 * parameter keeps its member defaults, and its Swap does nothing.
 */
#include "pfUndo.h"

#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"

pfUndo::~pfUndo() = default;

pfUndoParameterBool::pfUndoParameterBool(pfParameterBool* pParameter) : m_pParameter(pParameter)
{
    if (m_pParameter != nullptr)
        m_bValue = m_pParameter->GetValue();
}

void pfUndoParameterBool::Swap()
{
    if (m_pParameter == nullptr)
        return;
    // The current value must be read before SetValue overwrites it. Example: the record holds true
    // and the user has since set false. Swap sets true and keeps false, and the next Swap sets
    // false again.
    const bool bCurrent = m_pParameter->GetValue();
    m_pParameter->SetValue(m_bValue);
    m_bValue = bCurrent;
    m_pParameter->UpdateUI();
}

pfUndoParameterInt::pfUndoParameterInt(pfParameterInt* pParameter) : m_pParameter(pParameter)
{
    if (m_pParameter != nullptr)
        m_nValue = m_pParameter->GetValue();
}

void pfUndoParameterInt::Swap()
{
    if (m_pParameter == nullptr)
        return;
    const int32_t nCurrent = m_pParameter->GetValue();
    m_pParameter->SetValue(m_nValue);
    m_nValue = nCurrent;
    m_pParameter->UpdateUI();
}

pfUndoParameterFloat::pfUndoParameterFloat(pfParameterFloat* pParameter) : m_pParameter(pParameter)
{
    if (m_pParameter != nullptr)
        m_fValue = m_pParameter->GetValue();
}

void pfUndoParameterFloat::Swap()
{
    if (m_pParameter == nullptr)
        return;
    const double fCurrent = m_pParameter->GetValue();
    m_pParameter->SetValue(m_fValue);
    m_fValue = fCurrent;
    m_pParameter->UpdateUI();
}

pfUndoParameterList::pfUndoParameterList(pfParameterList* pParameter) : m_pParameter(pParameter)
{
    // Without a parameter the list record keeps its member default of 1, not 0.
    if (m_pParameter != nullptr)
        m_nValue = m_pParameter->GetValue();
}

void pfUndoParameterList::Swap()
{
    if (m_pParameter == nullptr)
        return;
    const int32_t nCurrent = m_pParameter->GetValue();
    m_pParameter->SetValue(m_nValue);
    m_nValue = nCurrent;
    m_pParameter->UpdateUI();
}

pfUndoParameterRGB::pfUndoParameterRGB(pfParameterRGB* pParameter) : m_pParameter(pParameter)
{
    if (m_pParameter != nullptr)
        m_pParameter->GetValue(&m_fRed, &m_fGreen, &m_fBlue);
}

void pfUndoParameterRGB::Swap()
{
    if (m_pParameter == nullptr)
        return;
    // All three current channels are read into locals before SetValue, because the recorded
    // channels are still needed for that call and are only replaced after it.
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
        // X and Y are read separately here, but Swap sets the pair back in one call.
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
