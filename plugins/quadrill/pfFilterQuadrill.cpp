#include "pfFilterQuadrill.h"

#include "RunQuadrillEffect.h"
#include "pfFilterOfProcess.h"

template class pfFilterOf<pfFilterQuadrill, kQuadrillResources>;

namespace {

// The "abberative" entry of the mode list.
constexpr int32_t kAbberativeMode = 2;

}  // namespace

PF_PLUGIN_CONSTRUCTOR(pfFilterQuadrill)
{
    // The panel has no hide-handle box; 1082 names no control of it.
    m_InterfaceIds.nFixedPreview = IDC_QUADRILL_FIXED_PREVIEW;
    m_InterfaceIds.nReset = IDC_QUADRILL_RESET;

    // Before any value is set, so that every set of the mode reaches the
    // invert boxes.
    m_paramMode.SetChangeCallback(&pfFilterQuadrill::OnModeChanged, this);
    RegisterParameters(kQuadrillParameters, m_apParameters, m_apBindings);
}

void pfFilterQuadrill::OnModeChanged(pfParameter*, void* pContext)
{
    EnableWhileEntry(pContext, &pfFilterQuadrill::m_paramMode, kAbberativeMode, &pfFilterQuadrill::m_uiInvertX,
                     &pfFilterQuadrill::m_uiInvertY);
}
