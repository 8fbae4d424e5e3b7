/*
 * Base binding with no controls: the virtual hooks do nothing, and the flag setters call Update
 * only on a real change.
 */
#include "pfParameterUI.h"

#include "pfParameter.h"

pfParameterUI::~pfParameterUI() = default;

void pfParameterUI::Init() {}

void pfParameterUI::Update() {}

void pfParameterUI::SetControlIds(const pfControlIds&) {}

bool pfParameterUI::Read()
{
    return false;
}

void pfParameterUI::SetParameter(pfParameter* p)
{
    if (p == nullptr || p == m_pParameter)
        return;
    p->m_pBinding = this;
    m_pParameter = p;
}

void pfParameterUI::SetVisible(bool bVisible)
{
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    // Update is virtual, so a derived binding redraws with the new flag already stored.
    Update();
}

void pfParameterUI::SetEnabled(bool bEnabled)
{
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    Update();
}
