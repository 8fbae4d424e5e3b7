#include "pfFilterOrbelle.h"

#include "OrbellePanel.h"
#include "RunOrbelleEffect.h"
#include "pfFilterOfProcess.h"
#include "pfParameterUI.h"

template class pfFilterOf<pfFilterOrbelle, kOrbelleResources>;

namespace {

// The lighting panel's two groups, as the panel lays them out: the basic
// group's bindings in table order, the advanced group's in the order the
// panel shows and hides them.
const OrbelleParameterIndex kBasicGroup[] = {OrbelleLightDirection, OrbelleLightInclination, OrbelleLightColor,
                                             OrbelleMaterialColor,  OrbelleDiffuse,          OrbelleSpecular,
                                             OrbelleGlossiness,     OrbelleBackLight};
const OrbelleParameterIndex kAdvancedGroup[] = {OrbelleColorFresnel,        OrbelleColorFresnelCurve,
                                                OrbelleTransparency,        OrbelleTransparencyFresnel,
                                                OrbelleTransparencyFresnelCurve, OrbelleFesnel,
                                                OrbelleFresnelCurve};

// The two switches stay opposite: a change of one sets the other, whose
// callback then finds the pair settled and shows the group.
void SettleSwitches(pfFilterOrbelle* pPlugin, const pfParameterBool& changed, pfParameterBool& other)
{
    if (other.GetValue() == !changed.GetValue())
        pfFilterOrbelle::UpdateParameterGroups(pPlugin);
    else
        other.SetValue(!changed.GetValue());
}

}  // namespace

PF_PLUGIN_CONSTRUCTOR(pfFilterOrbelle)
{
    // This panel's options sit at other ids than the framework assumes.
    m_InterfaceIds = {IDC_ORBELLE_FIXED_PREVIEW, IDC_ORBELLE_HIDE_HANDLE, IDC_ORBELLE_RESET};

    // The switches' callbacks come after their first values, so that
    // building the object switches nothing.
    RegisterParameters(kOrbelleParameters, m_apParameters, m_apBindings, [](pfFilter* pFilter) {
        auto* pPlugin = static_cast<pfFilterOrbelle*>(pFilter);
        pPlugin->m_ShowBasics.SetChangeCallback(&pfFilterOrbelle::OnShowBasicsChanged, pPlugin);
        pPlugin->m_ShowAdvanced.SetChangeCallback(&pfFilterOrbelle::OnShowAdvancedChanged, pPlugin);
    });
    UpdateParameterGroups(this);
}

void pfFilterOrbelle::OnShowBasicsChanged(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterOrbelle*>(pContext);
    SettleSwitches(pPlugin, pPlugin->m_ShowBasics, pPlugin->m_ShowAdvanced);
}

void pfFilterOrbelle::OnShowAdvancedChanged(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterOrbelle*>(pContext);
    SettleSwitches(pPlugin, pPlugin->m_ShowAdvanced, pPlugin->m_ShowBasics);
}

void pfFilterOrbelle::UpdateParameterGroups(pfFilterOrbelle* pPlugin)
{
    // Only ShowBasics decides: the advanced group shows exactly when the
    // basic one does not.
    const bool bBasics = pPlugin->m_ShowBasics.GetValue();
    for (OrbelleParameterIndex k : kBasicGroup)
        if (pfParameterUI* pBinding = pPlugin->m_apParameters[k]->GetBinding())
            pBinding->SetVisible(bBasics);
    for (OrbelleParameterIndex k : kAdvancedGroup)
        if (pfParameterUI* pBinding = pPlugin->m_apParameters[k]->GetBinding())
            pBinding->SetVisible(!bBasics);
}
