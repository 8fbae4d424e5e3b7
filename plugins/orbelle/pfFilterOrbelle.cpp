#include "pfFilterOrbelle.h"

#include "DispatchProcessing.h"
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

// Randomize never touches the panel's own switches, its amount, the
// antialias level (which only costs time) or sphere only.
const OrbelleParameterIndex kNeverRandomized[] = {OrbelleRandomizeButton, OrbelleRandomize, OrbelleAntialias,
                                                  OrbelleShowBasics,      OrbelleShowAdvanced, OrbelleSphereOnly};

}  // namespace

pfFilterOrbelle::pfFilterOrbelle(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string description)
    : pfFilter(std::move(title), major, minor, revision, std::move(description)),
      m_apParameters{&m_Position,         &m_RadiusX,           &m_RadiusY,
                     &m_Refraction,       &m_Antialias,         &m_Direction,
                     &m_ColorOutside,     &m_OutsideMode,       &m_SphereOnly,
                     &m_LightDirection,   &m_LightInclination,  &m_LightColor,
                     &m_MaterialColor,    &m_Diffuse,           &m_Specular,
                     &m_Glossiness,       &m_BackLight,         &m_Fesnel,
                     &m_FresnelCurve,     &m_ColorFresnel,      &m_ColorFresnelCurve,
                     &m_Transparency,     &m_TransparencyFresnel, &m_TransparencyFresnelCurve,
                     &m_ShowBasics,       &m_ShowAdvanced,      &m_Randomize,
                     &m_RandomizeButton}
{
    m_RandomizeButton.SetChangeCallback(&pfFilterOrbelle::OnRandomizeButton, this);
    for (int k = 0; k < OrbelleParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kOrbelleParameters[k]);
    // Registered after the switches got their first values, so that building
    // the object switches nothing.
    m_ShowBasics.SetChangeCallback(&pfFilterOrbelle::OnShowBasicsChanged, this);
    m_ShowAdvanced.SetChangeCallback(&pfFilterOrbelle::OnShowAdvancedChanged, this);
    for (pfParameter* p : m_apParameters)
        m_Parameters.Add(p);
    SetDefaults(false);
    m_Parameters.ValidateAll();
    UpdateParameterGroups(this);
}

pfFilterOrbelle::~pfFilterOrbelle() = default;

int16_t pfFilterOrbelle::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

void pfFilterOrbelle::SetDefaults(bool recordUndo)
{
    // One undo group restores every value that the reset changed; the switch
    // callbacks end it on the basic group.
    pfApplyDefaults(m_apParameters, kOrbelleParameters, OrbelleParameterCount, recordUndo ? &m_UndoBuffer : nullptr);
}

const char* pfFilterOrbelle::GetTitle() const
{
    return "Orbelle";
}

void pfFilterOrbelle::OnRandomizeButton(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterOrbelle*>(pContext);
    if (pPlugin == nullptr)
        return;
    for (OrbelleParameterIndex k : kNeverRandomized)
        pPlugin->m_apParameters[k]->SetRandomizable(false);
    pPlugin->m_Parameters.RandomizeAll(pPlugin->m_Randomize.GetValue(), &pPlugin->m_UndoBuffer);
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
