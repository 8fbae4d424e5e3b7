// Orbelle's plug-in object: its 28 parameters and their bindings to the
// panel (Orbelle.rc), declared and wired from the table in
// OrbelleParameters.h; the switch between the basic and the advanced
// lighting group; and the hand-over of every render to the processing
// dispatch, which calls RunOrbelleEffect for the format.
#ifndef PLUGINS_ORBELLE_PFFILTERORBELLE_H
#define PLUGINS_ORBELLE_PFFILTERORBELLE_H

#include "OrbelleParameters.h"
#include "pfFilter.h"
#include "pfParameterUIWin32.h"
#include "pfParameterWiring.h"

#include <cstdint>
#include <string>

class pfFilterOrbelle : public pfFilter {
public:
    pfFilterOrbelle(std::string title, int32_t major, int32_t minor, int32_t revision, std::string description);

    int16_t Process(FilterRecord* pFilterRecord) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunOrbelleEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterOrbelle* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnShowBasicsChanged(pfParameter* pChanged, void* pContext);
    static void OnShowAdvancedChanged(pfParameter* pChanged, void* pContext);
    // Shows the basic lighting group exactly when ShowBasics is set, the
    // advanced one otherwise, on whatever bindings are attached.
    static void UpdateParameterGroups(pfFilterOrbelle* pPlugin);

    // m_Position, m_RadiusX, ... in table order, read by the run function
    // (which also folds the three angles back into one turn); everything
    // else goes through the parameter collection.
    ORBELLE_PARAMETERS(PF_PARAMETER_MEMBER, m_)
    // m_uiPosition, ...: the panel's bindings, in table order.
    ORBELLE_PARAMETERS(PF_BINDING_MEMBER, m_ui)

private:
    pfParameter* const m_apParameters[OrbelleParameterCount]{ORBELLE_PARAMETERS(PF_MEMBER_ADDRESS, m_)};
    pfParameterUI* const m_apBindings[OrbelleParameterCount]{ORBELLE_PARAMETERS(PF_MEMBER_ADDRESS, m_ui)};
};

#endif
