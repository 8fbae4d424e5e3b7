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
    // The panel's controls; the angles have no whole-turns edit, and only the
    // two lighting groups' labels are shown and hidden with their bindings.
    m_uiPosition.SetControlId(IDC_ORBELLE_POSITION_X);
    m_uiPosition.SetSecondControlId(IDC_ORBELLE_POSITION_Y);
    m_uiRadiusX.SetControlId(IDC_ORBELLE_RADIUS_X_EDIT);
    m_uiRadiusX.SetSecondControlId(IDC_ORBELLE_RADIUS_X_TRACK);
    m_uiRadiusY.SetControlId(IDC_ORBELLE_RADIUS_Y_EDIT);
    m_uiRadiusY.SetSecondControlId(IDC_ORBELLE_RADIUS_Y_TRACK);
    m_uiRefraction.SetControlId(IDC_ORBELLE_REFRACTION_EDIT);
    m_uiRefraction.SetSecondControlId(IDC_ORBELLE_REFRACTION_TRACK);
    m_uiAntialias.SetControlId(IDC_ORBELLE_ANTIALIAS_EDIT);
    m_uiAntialias.SetSecondControlId(IDC_ORBELLE_ANTIALIAS_TRACK);
    m_uiDirection.SetControlId(IDC_ORBELLE_DIRECTION_DIAL);
    m_uiDirection.SetThirdControlId(IDC_ORBELLE_DIRECTION_DEGREES);
    m_uiColorOutside.SetControlId(IDC_ORBELLE_OUTSIDE_SWATCH);
    m_uiOutsideMode.SetControlId(IDC_ORBELLE_OUTSIDE_MODE);
    m_uiSphereOnly.SetControlId(IDC_ORBELLE_SPHERE_ONLY);
    m_uiLightDirection.SetControlId(IDC_ORBELLE_LIGHT_DIRECTION_DIAL);
    m_uiLightDirection.SetThirdControlId(IDC_ORBELLE_LIGHT_DIRECTION_DEGREES);
    m_uiLightDirection.SetLabelId(IDC_ORBELLE_LIGHT_DIRECTION_LABEL);
    m_uiLightInclination.SetControlId(IDC_ORBELLE_LIGHT_INCLINATION_DIAL);
    m_uiLightInclination.SetThirdControlId(IDC_ORBELLE_LIGHT_INCLINATION_DEGREES);
    m_uiLightInclination.SetLabelId(IDC_ORBELLE_LIGHT_INCLINATION_LABEL);
    m_uiLightColor.SetControlId(IDC_ORBELLE_LIGHT_COLOR_SWATCH);
    m_uiLightColor.SetLabelId(IDC_ORBELLE_LIGHT_COLOR_LABEL);
    m_uiMaterialColor.SetControlId(IDC_ORBELLE_MATERIAL_COLOR_SWATCH);
    m_uiMaterialColor.SetLabelId(IDC_ORBELLE_MATERIAL_COLOR_LABEL);
    m_uiDiffuse.SetControlId(IDC_ORBELLE_DIFFUSE_EDIT);
    m_uiDiffuse.SetSecondControlId(IDC_ORBELLE_DIFFUSE_TRACK);
    m_uiDiffuse.SetLabelId(IDC_ORBELLE_DIFFUSE_LABEL);
    m_uiSpecular.SetControlId(IDC_ORBELLE_SPECULAR_EDIT);
    m_uiSpecular.SetSecondControlId(IDC_ORBELLE_SPECULAR_TRACK);
    m_uiSpecular.SetLabelId(IDC_ORBELLE_SPECULAR_LABEL);
    m_uiGlossiness.SetControlId(IDC_ORBELLE_GLOSSINESS_EDIT);
    m_uiGlossiness.SetSecondControlId(IDC_ORBELLE_GLOSSINESS_TRACK);
    m_uiGlossiness.SetLabelId(IDC_ORBELLE_GLOSSINESS_LABEL);
    m_uiBackLight.SetControlId(IDC_ORBELLE_BACK_LIGHT_EDIT);
    m_uiBackLight.SetSecondControlId(IDC_ORBELLE_BACK_LIGHT_TRACK);
    m_uiBackLight.SetLabelId(IDC_ORBELLE_BACK_LIGHT_LABEL);
    m_uiFesnel.SetControlId(IDC_ORBELLE_FRESNEL_EDIT);
    m_uiFesnel.SetSecondControlId(IDC_ORBELLE_FRESNEL_TRACK);
    m_uiFesnel.SetLabelId(IDC_ORBELLE_FRESNEL_LABEL);
    m_uiFresnelCurve.SetControlId(IDC_ORBELLE_FRESNEL_CURVE_EDIT);
    m_uiFresnelCurve.SetSecondControlId(IDC_ORBELLE_FRESNEL_CURVE_TRACK);
    m_uiFresnelCurve.SetLabelId(IDC_ORBELLE_FRESNEL_CURVE_LABEL);
    m_uiColorFresnel.SetControlId(IDC_ORBELLE_COLOR_FRESNEL_EDIT);
    m_uiColorFresnel.SetSecondControlId(IDC_ORBELLE_COLOR_FRESNEL_TRACK);
    m_uiColorFresnel.SetLabelId(IDC_ORBELLE_COLOR_FRESNEL_LABEL);
    m_uiColorFresnelCurve.SetControlId(IDC_ORBELLE_COLOR_FRESNEL_CURVE_EDIT);
    m_uiColorFresnelCurve.SetSecondControlId(IDC_ORBELLE_COLOR_FRESNEL_CURVE_TRACK);
    m_uiColorFresnelCurve.SetLabelId(IDC_ORBELLE_COLOR_FRESNEL_CURVE_LABEL);
    m_uiTransparency.SetControlId(IDC_ORBELLE_TRANSPARENCY_EDIT);
    m_uiTransparency.SetSecondControlId(IDC_ORBELLE_TRANSPARENCY_TRACK);
    m_uiTransparency.SetLabelId(IDC_ORBELLE_TRANSPARENCY_LABEL);
    m_uiTransparencyFresnel.SetControlId(IDC_ORBELLE_TRANSPARENCY_FRESNEL_EDIT);
    m_uiTransparencyFresnel.SetSecondControlId(IDC_ORBELLE_TRANSPARENCY_FRESNEL_TRACK);
    m_uiTransparencyFresnel.SetLabelId(IDC_ORBELLE_TRANSPARENCY_FRESNEL_LABEL);
    m_uiTransparencyFresnelCurve.SetControlId(IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_EDIT);
    m_uiTransparencyFresnelCurve.SetSecondControlId(IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_TRACK);
    m_uiTransparencyFresnelCurve.SetLabelId(IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_LABEL);
    m_uiShowBasics.SetControlId(IDC_ORBELLE_SHOW_BASICS);
    m_uiShowAdvanced.SetControlId(IDC_ORBELLE_SHOW_ADVANCED);
    m_uiRandomize.SetControlId(IDC_ORBELLE_RANDOMIZE_EDIT);
    m_uiRandomize.SetSecondControlId(IDC_ORBELLE_RANDOMIZE_TRACK);
    m_uiRandomizeButton.SetControlId(IDC_ORBELLE_RANDOMIZE);
    // This panel's options sit at other ids than the framework assumes.
    m_InterfaceIds.nFixedPreview = IDC_ORBELLE_FIXED_PREVIEW;
    m_InterfaceIds.nHideHandle = IDC_ORBELLE_HIDE_HANDLE;
    m_InterfaceIds.nReset = IDC_ORBELLE_RESET;

    m_RandomizeButton.SetChangeCallback(&pfFilterOrbelle::OnRandomizeButton, this);
    for (int k = 0; k < OrbelleParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kOrbelleParameters[k]);
    // Registered after the switches got their first values, so that building
    // the object switches nothing.
    m_ShowBasics.SetChangeCallback(&pfFilterOrbelle::OnShowBasicsChanged, this);
    m_ShowAdvanced.SetChangeCallback(&pfFilterOrbelle::OnShowAdvancedChanged, this);
    pfParameterUIWin32* const apBindings[OrbelleParameterCount] = {
        &m_uiPosition,        &m_uiRadiusX,          &m_uiRadiusY,           &m_uiRefraction,
        &m_uiAntialias,       &m_uiDirection,        &m_uiColorOutside,      &m_uiOutsideMode,
        &m_uiSphereOnly,      &m_uiLightDirection,   &m_uiLightInclination,  &m_uiLightColor,
        &m_uiMaterialColor,   &m_uiDiffuse,          &m_uiSpecular,          &m_uiGlossiness,
        &m_uiBackLight,       &m_uiFesnel,           &m_uiFresnelCurve,      &m_uiColorFresnel,
        &m_uiColorFresnelCurve, &m_uiTransparency,   &m_uiTransparencyFresnel, &m_uiTransparencyFresnelCurve,
        &m_uiShowBasics,      &m_uiShowAdvanced,     &m_uiRandomize,         &m_uiRandomizeButton};
    for (int k = 0; k < OrbelleParameterCount; ++k)
        apBindings[k]->SetParameter(m_apParameters[k]);
    for (pfParameterUIWin32* pBinding : apBindings)
        m_lstUI.push_back(pBinding);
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
    pPlugin->RandomizeParameters(pPlugin->m_Randomize.GetValue());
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
