#include "pfFilterVortane.h"

#include "RunVortaneEffect.h"
#include "pfFilterOfProcess.h"

template class pfFilterOf<pfFilterVortane, kVortaneResources>;

namespace {

// The "abberative" entry of the mode list.
constexpr int32_t kAbberativeMode = 2;

}  // namespace

PF_PLUGIN_CONSTRUCTOR(pfFilterVortane)
{
    m_InterfaceIds = {IDC_VORTANE_FIXED_PREVIEW, IDC_VORTANE_HIDE_HANDLE, IDC_VORTANE_RESET};

    // Before any value is set, so that the mode's binding follows from the start.
    m_paramMode.SetChangeCallback(&pfFilterVortane::OnModeChanged, this);
    RegisterParameters(kVortaneParameters, m_apParameters, m_apBindings);
}

void pfFilterVortane::OnModeChanged(pfParameter*, void* pContext)
{
    EnableWhileEntry(pContext, &pfFilterVortane::m_paramMode, kAbberativeMode, &pfFilterVortane::m_uiInvertGradient);
}
