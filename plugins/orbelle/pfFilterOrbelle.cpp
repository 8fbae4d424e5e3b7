#include "pfFilterOrbelle.h"

#include "DispatchProcessing.h"
#include "OrbellePanel.h"
#include "RunOrbelleEffect.h"
#include "pfParameterUI.h"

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

}  // namespace

pfFilterOrbelle::pfFilterOrbelle(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string description)
    : pfFilter(std::move(title), major, minor, revision, std::move(description))
{
    // This panel's options sit at other ids than the framework assumes.
    m_InterfaceIds.nFixedPreview = IDC_ORBELLE_FIXED_PREVIEW;
    m_InterfaceIds.nHideHandle = IDC_ORBELLE_HIDE_HANDLE;
    m_InterfaceIds.nReset = IDC_ORBELLE_RESET;

    // The switches' callbacks come after their first values, so that
    // building the object switches nothing.
    RegisterParameters(kOrbelleParameters, m_apParameters, m_apBindings, [](pfFilter* pFilter) {
        auto* pPlugin = static_cast<pfFilterOrbelle*>(pFilter);
        pPlugin->m_ShowBasics.SetChangeCallback(&pfFilterOrbelle::OnShowBasicsChanged, pPlugin);
        pPlugin->m_ShowAdvanced.SetChangeCallback(&pfFilterOrbelle::OnShowAdvancedChanged, pPlugin);
    });
    UpdateParameterGroups(this);
}

int16_t pfFilterOrbelle::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

const char* pfFilterOrbelle::GetTitle() const
{
    return "Orbelle";
}

void pfFilterOrbelle::OnShowBasicsChanged(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterOrbelle*>(pContext);
    const bool bBasics = pPlugin->m_ShowBasics.GetValue();
    // The two switches stay opposite; the other one's callback then finds
    // the pair settled and shows the group.
    if (pPlugin->m_ShowAdvanced.GetValue() == !bBasics)
        UpdateParameterGroups(pPlugin);
    else
        pPlugin->m_ShowAdvanced.SetValue(!bBasics);
}

void pfFilterOrbelle::OnShowAdvancedChanged(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterOrbelle*>(pContext);
    const bool bAdvanced = pPlugin->m_ShowAdvanced.GetValue();
    if (pPlugin->m_ShowBasics.GetValue() == !bAdvanced)
        UpdateParameterGroups(pPlugin);
    else
        pPlugin->m_ShowBasics.SetValue(!bAdvanced);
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
