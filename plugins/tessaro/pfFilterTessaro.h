// Tessaro's plug-in object: its eleven parameters and their bindings to the
// panel (Tessaro.rc), declared and wired from the table in
// TessaroParameters.h. Every render goes to RunTessaroEffect for the format.
#ifndef PLUGINS_TESSARO_PFFILTERTESSARO_H
#define PLUGINS_TESSARO_PFFILTERTESSARO_H

#include "TessaroParameters.h"
#include "pfFilterOf.h"
#include "pfParameterUIWin32.h"

class pfFilterTessaro : public pfFilterOf<pfFilterTessaro, kTessaroResources> {
public:
    // The run function: RunTessaroEffect.h.
    PF_PLUGIN_CLASS(pfFilterTessaro)

    // m_paramOrigin, m_paramResolution, ... in table order, read by the run
    // function (which also folds the three angles back into one turn);
    // everything else goes through the parameter collection.
    // Then the panel's bindings, m_uiOrigin, ..., in table order.
    PF_TABLE_MEMBERS(TESSARO_PARAMETERS, m_param)
};

#endif
