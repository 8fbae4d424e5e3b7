/*
 * Builds Tessaro's plug-in object: instantiates its filter base here and registers the table's
 * parameters with their panel bindings.
 */
#include "pfFilterTessaro.h"

#include "RunTessaroEffect.h"
#include "pfFilterOfProcess.h"

template class pfFilterOf<pfFilterTessaro, kTessaroResources>;

PF_PLUGIN_CONSTRUCTOR(pfFilterTessaro)
{
    RegisterParameters(kTessaroParameters, m_apParameters, m_apBindings);
}
