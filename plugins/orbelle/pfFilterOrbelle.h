// Orbelle's plug-in object: its 28 parameters and their bindings to the
// panel (Orbelle.rc), declared and wired from the table in
// OrbelleParameters.h; the switch between the basic and the advanced
// lighting group. Every render goes to RunOrbelleEffect for the format.
#ifndef PLUGINS_ORBELLE_PFFILTERORBELLE_H
#define PLUGINS_ORBELLE_PFFILTERORBELLE_H

#include "OrbelleParameters.h"
#include "pfFilterOf.h"
#include "pfParameterUIWin32.h"

class pfFilterOrbelle : public pfFilterOf<pfFilterOrbelle, kOrbelleResources> {
public:
    // The run function: RunOrbelleEffect.h.
    PF_PLUGIN_CLASS(pfFilterOrbelle)

    static void OnShowBasicsChanged(pfParameter* pChanged, void* pContext);
    static void OnShowAdvancedChanged(pfParameter* pChanged, void* pContext);
    // Shows the basic lighting group exactly when ShowBasics is set, the
    // advanced one otherwise, on whatever bindings are attached.
    static void UpdateParameterGroups(pfFilterOrbelle* pPlugin);

    // m_Position, m_RadiusX, ... in table order, read by the run function
    // (which also folds the three angles back into one turn); everything
    // else goes through the parameter collection.
    // Then the panel's bindings, m_uiPosition, ..., in table order.
    PF_TABLE_MEMBERS(ORBELLE_PARAMETERS, m_)
};

#endif
