#include "pfFilterTilmera.h"

#include "RunTilmeraEffect.h"
#include "pfFilterOfProcess.h"

template class pfFilterOf<pfFilterTilmera, kTilmeraResources>;

PF_PLUGIN_CONSTRUCTOR(pfFilterTilmera)
{
    // This panel's options sit at other ids than the framework assumes.
    m_InterfaceIds = {IDC_TILMERA_FIXED_PREVIEW, IDC_TILMERA_HIDE_HANDLE, IDC_TILMERA_RESET};
    RegisterParameters(kTilmeraParameters, m_apParameters, m_apBindings);
}
