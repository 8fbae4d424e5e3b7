// Quadrill's plug-in object: its eleven parameters and their bindings to
// the panel (Quadrill.rc), declared and wired from the table in
// QuadrillParameters.h; the invert boxes that only the "abberative" mode
// uses; and the hand-over of every render to the processing dispatch, which
// calls RunQuadrillEffect for the format.
#ifndef PLUGINS_QUADRILL_PFFILTERQUADRILL_H
#define PLUGINS_QUADRILL_PFFILTERQUADRILL_H

#include "QuadrillParameters.h"
#include "pfFilter.h"
#include "pfParameterUIWin32.h"
#include "pfParameterWiring.h"

#include <cstdint>
#include <string>

class pfFilterQuadrill : public pfFilter {
public:
    pfFilterQuadrill(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);

    int16_t Process(FilterRecord* pFilterRecord) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunQuadrillEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterQuadrill* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnModeChanged(pfParameter* pChanged, void* pContext);

    // m_paramRadius, ... in table order, read by the run function;
    // everything else goes through the parameter collection.
    QUADRILL_PARAMETERS(PF_PARAMETER_MEMBER, m_param)
    // m_uiRadius, ...: the panel's bindings, in table order.
    QUADRILL_PARAMETERS(PF_BINDING_MEMBER, m_ui)

private:
    pfParameter* const m_apParameters[QuadrillParameterCount]{QUADRILL_PARAMETERS(PF_MEMBER_ADDRESS, m_param)};
    pfParameterUI* const m_apBindings[QuadrillParameterCount]{QUADRILL_PARAMETERS(PF_MEMBER_ADDRESS, m_ui)};
};

#endif
