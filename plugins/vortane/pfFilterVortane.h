// Vortane's plug-in object: its 22 parameters and their bindings to the
// panel (Vortane.rc), declared and wired from the table in
// VortaneParameters.h, and the invert box that only the "abberative" mode
// uses. Every render goes to RunVortaneEffect for the format.
#ifndef PLUGINS_VORTANE_PFFILTERVORTANE_H
#define PLUGINS_VORTANE_PFFILTERVORTANE_H

#include "VortaneParameters.h"
#include "pfFilterOf.h"
#include "pfParameterUIWin32.h"

class pfFilterVortane : public pfFilterOf<pfFilterVortane, kVortaneResources> {
public:
    // The run function: RunVortaneEffect.h.
    PF_PLUGIN_CLASS(pfFilterVortane)

    static void OnModeChanged(pfParameter* pChanged, void* pContext);

    // m_paramOrigin, ... in table order, read by the run function;
    // everything else goes through the parameter collection.
    // Then the panel's bindings, m_uiOrigin, ..., in table order.
    PF_TABLE_MEMBERS(VORTANE_PARAMETERS, m_param)
};

#endif
