// Tilmera's plug-in object: its eighteen parameters and their bindings to
// the panel (Tilmera.rc), declared and wired from the table in
// TilmeraParameters.h, and the hand-over of every render to the processing
// dispatch, which calls RunTilmeraEffect for the format.
#ifndef PLUGINS_TILMERA_PFFILTERTILMERA_H
#define PLUGINS_TILMERA_PFFILTERTILMERA_H

#include "TilmeraParameters.h"
#include "pfFilter.h"
#include "pfParameterUIWin32.h"
#include "pfParameterWiring.h"

#include <cstdint>
#include <string>

class pfFilterTilmera : public pfFilter {
public:
    pfFilterTilmera(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);

    int16_t Process(FilterRecord* pFilterRecord) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunTilmeraEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterTilmera* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    // m_paramOrigin, m_paramSize, ... in table order, read by the run
    // function (which also folds the four angles back into one turn);
    // everything else goes through the parameter collection.
    TILMERA_PARAMETERS(PF_PARAMETER_MEMBER, m_param)
    // m_uiOrigin, ...: the panel's bindings, in table order.
    TILMERA_PARAMETERS(PF_BINDING_MEMBER, m_ui)

private:
    pfParameter* const m_apParameters[TilmeraParameterCount]{TILMERA_PARAMETERS(PF_MEMBER_ADDRESS, m_param)};
    pfParameterUI* const m_apBindings[TilmeraParameterCount]{TILMERA_PARAMETERS(PF_MEMBER_ADDRESS, m_ui)};
};

#endif
