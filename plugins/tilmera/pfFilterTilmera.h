// Tilmera's plug-in object: its eighteen parameters and their bindings to
// the panel (Tilmera.rc), declared and wired from the table in
// TilmeraParameters.h. Every render goes to RunTilmeraEffect for the format.
#ifndef PLUGINS_TILMERA_PFFILTERTILMERA_H
#define PLUGINS_TILMERA_PFFILTERTILMERA_H

#include "TilmeraParameters.h"
#include "pfFilterOf.h"
#include "pfParameterUIWin32.h"

class pfFilterTilmera : public pfFilterOf<pfFilterTilmera, kTilmeraResources> {
public:
    // The run function: RunTilmeraEffect.h.
    PF_PLUGIN_CLASS(pfFilterTilmera)

    // m_paramOrigin, m_paramSize, ... in table order, read by the run
    // function (which also folds the four angles back into one turn);
    // everything else goes through the parameter collection.
    // Then the panel's bindings, m_uiOrigin, ..., in table order.
    PF_TABLE_MEMBERS(TILMERA_PARAMETERS, m_param)
};

#endif
