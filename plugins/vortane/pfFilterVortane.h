// Vortane's plug-in object: its 22 parameters and their bindings to the
// panel (Vortane.rc), declared and wired from the table in
// VortaneParameters.h; the invert box that only the "abberative" mode uses;
// and the hand-over of every render to the processing dispatch, which calls
// RunVortaneEffect for the format.
#ifndef PLUGINS_VORTANE_PFFILTERVORTANE_H
#define PLUGINS_VORTANE_PFFILTERVORTANE_H

#include "VortaneParameters.h"
#include "pfFilter.h"
#include "pfParameterUIWin32.h"
#include "pfParameterWiring.h"

#include <cstdint>
#include <string>

class pfFilterVortane : public pfFilter {
public:
    pfFilterVortane(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);

    int16_t Process(FilterRecord* pFilterRecord) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunVortaneEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterVortane* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnModeChanged(pfParameter* pChanged, void* pContext);

    // m_paramOrigin, ... in table order, read by the run function;
    // everything else goes through the parameter collection.
    VORTANE_PARAMETERS(PF_PARAMETER_MEMBER, m_param)
    // m_uiOrigin, ...: the panel's bindings, in table order.
    VORTANE_PARAMETERS(PF_BINDING_MEMBER, m_ui)

private:
    pfParameter* const m_apParameters[VortaneParameterCount]{VORTANE_PARAMETERS(PF_MEMBER_ADDRESS, m_param)};
    pfParameterUI* const m_apBindings[VortaneParameterCount]{VORTANE_PARAMETERS(PF_MEMBER_ADDRESS, m_ui)};
};

#endif
