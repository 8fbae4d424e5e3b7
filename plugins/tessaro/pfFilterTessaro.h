// Tessaro's plug-in object: its eleven parameters and their bindings to the
// panel (Tessaro.rc), declared and wired from the table in
// TessaroParameters.h, and the hand-over of every render to the processing
// dispatch, which calls RunTessaroEffect for the format.
#ifndef PLUGINS_TESSARO_PFFILTERTESSARO_H
#define PLUGINS_TESSARO_PFFILTERTESSARO_H

#include "TessaroParameters.h"
#include "pfFilter.h"
#include "pfParameterUIWin32.h"
#include "pfParameterWiring.h"

#include <cstdint>
#include <string>

class pfFilterTessaro : public pfFilter {
public:
    pfFilterTessaro(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);

    int16_t Process(FilterRecord* pFilterRecord) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunTessaroEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterTessaro* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    // m_paramOrigin, m_paramResolution, ... in table order, read by the run
    // function (which also folds the three angles back into one turn);
    // everything else goes through the parameter collection.
    TESSARO_PARAMETERS(PF_PARAMETER_MEMBER, m_param)
    // m_uiOrigin, ...: the panel's bindings, in table order.
    TESSARO_PARAMETERS(PF_BINDING_MEMBER, m_ui)

private:
    pfParameter* const m_apParameters[TessaroParameterCount]{TESSARO_PARAMETERS(PF_MEMBER_ADDRESS, m_param)};
    pfParameterUI* const m_apBindings[TessaroParameterCount]{TESSARO_PARAMETERS(PF_MEMBER_ADDRESS, m_ui)};
};

#endif
