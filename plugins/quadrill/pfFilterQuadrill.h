// Quadrill's plug-in object: its eleven parameters and their bindings to
// the panel (Quadrill.rc), declared and wired from the table in
// QuadrillParameters.h, and the invert boxes that only the "abberative" mode
// uses. Every render goes to RunQuadrillEffect for the format.
#ifndef PLUGINS_QUADRILL_PFFILTERQUADRILL_H
#define PLUGINS_QUADRILL_PFFILTERQUADRILL_H

#include "QuadrillParameters.h"
#include "pfFilterOf.h"
#include "pfParameterUIWin32.h"

class pfFilterQuadrill : public pfFilterOf<pfFilterQuadrill, kQuadrillResources> {
public:
    // The run function: RunQuadrillEffect.h.
    PF_PLUGIN_CLASS(pfFilterQuadrill)

    static void OnModeChanged(pfParameter* pChanged, void* pContext);

    // m_paramRadius, ... in table order, read by the run function;
    // everything else goes through the parameter collection.
    // Then the panel's bindings, m_uiRadius, ..., in table order.
    PF_TABLE_MEMBERS(QUADRILL_PARAMETERS, m_param)
};

#endif
