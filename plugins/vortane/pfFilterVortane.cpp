#include "pfFilterVortane.h"

#include "DispatchProcessing.h"
#include "RunVortaneEffect.h"
#include "VortanePanel.h"
#include "pfParameterUI.h"

namespace {

// Randomize leaves alone the button and its amount, and the choices that
// change what the render is rather than how it looks.
const VortaneParameterIndex kNeverRandomized[] = {VortaneRandomizeButton, VortaneRandomize, VortaneBlendMode,
                                                  VortaneSelectionShow, VortaneUseSizeSelection};

}  // namespace

pfFilterVortane::pfFilterVortane(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText)),
      m_apParameters{&m_paramOrigin,          &m_paramIntensity,
                     &m_paramStrength,        &m_paramZoomStart,
                     &m_paramHoldoutRadius,   &m_paramMode,
                     &m_paramInvertGradient,  &m_paramGammaCorrection,
                     &m_paramContrast,        &m_paramGammaCorrectionCorrective,
                     &m_paramHue,             &m_paramSaturation,
                     &m_paramLightness,       &m_paramSelectionLow,
                     &m_paramSelectionHigh,   &m_paramSelectionSoften,
                     &m_paramSelectionClimax, &m_paramUseSizeSelection,
                     &m_paramBlendMode,       &m_paramSelectionShow,
                     &m_paramRandomize,       &m_paramRandomizeButton}
{
    m_InterfaceIds.nFixedPreview = IDC_VORTANE_FIXED_PREVIEW;
    m_InterfaceIds.nHideHandle = IDC_VORTANE_HIDE_HANDLE;
    m_InterfaceIds.nReset = IDC_VORTANE_RESET;

    m_uiOrigin.SetControlId(IDC_VORTANE_ORIGIN_X);
    m_uiOrigin.SetSecondControlId(IDC_VORTANE_ORIGIN_Y);
    m_uiIntensity.SetControlId(IDC_VORTANE_INTENSITY_EDIT);
    m_uiIntensity.SetSecondControlId(IDC_VORTANE_INTENSITY_TRACK);
    m_uiStrength.SetControlId(IDC_VORTANE_STRENGTH_EDIT);
    m_uiStrength.SetSecondControlId(IDC_VORTANE_STRENGTH_TRACK);
    m_uiZoomStart.SetControlId(IDC_VORTANE_ZOOM_START_EDIT);
    m_uiZoomStart.SetSecondControlId(IDC_VORTANE_ZOOM_START_TRACK);
    m_uiHoldoutRadius.SetControlId(IDC_VORTANE_HOLDOUT_EDIT);
    m_uiHoldoutRadius.SetSecondControlId(IDC_VORTANE_HOLDOUT_TRACK);
    m_uiInvertGradient.SetControlId(IDC_VORTANE_INVERT_GRADIENT);
    m_uiGammaCorrection.SetControlId(IDC_VORTANE_GAMMA_CORRECTION);
    m_uiGammaCorrectionCorrective.SetControlId(IDC_VORTANE_GAMMA_EDIT);
    m_uiGammaCorrectionCorrective.SetSecondControlId(IDC_VORTANE_GAMMA_TRACK);
    m_uiContrast.SetControlId(IDC_VORTANE_CONTRAST_EDIT);
    m_uiContrast.SetSecondControlId(IDC_VORTANE_CONTRAST_TRACK);
    m_uiHue.SetControlId(IDC_VORTANE_HUE_EDIT);
    m_uiHue.SetSecondControlId(IDC_VORTANE_HUE_TRACK);
    m_uiSaturation.SetControlId(IDC_VORTANE_SATURATION_EDIT);
    m_uiSaturation.SetSecondControlId(IDC_VORTANE_SATURATION_TRACK);
    m_uiLightness.SetControlId(IDC_VORTANE_LIGHTNESS_EDIT);
    m_uiLightness.SetSecondControlId(IDC_VORTANE_LIGHTNESS_TRACK);
    m_uiSelectionLow.SetControlId(IDC_VORTANE_SELECTION_LOW_EDIT);
    m_uiSelectionLow.SetSecondControlId(IDC_VORTANE_SELECTION_LOW_TRACK);
    m_uiSelectionHigh.SetControlId(IDC_VORTANE_SELECTION_HIGH_EDIT);
    m_uiSelectionHigh.SetSecondControlId(IDC_VORTANE_SELECTION_HIGH_TRACK);
    m_uiSelectionSoften.SetControlId(IDC_VORTANE_SELECTION_SOFTEN_EDIT);
    m_uiSelectionSoften.SetSecondControlId(IDC_VORTANE_SELECTION_SOFTEN_TRACK);
    m_uiSelectionClimax.SetControlId(IDC_VORTANE_SELECTION_CLIMAX_EDIT);
    m_uiSelectionClimax.SetSecondControlId(IDC_VORTANE_SELECTION_CLIMAX_TRACK);
    m_uiUseSizeSelection.SetControlId(IDC_VORTANE_USE_SIZE_SELECTION);
    m_uiMode.SetControlId(IDC_VORTANE_MODE);
    m_uiBlendMode.SetControlId(IDC_VORTANE_BLEND_MODE);
    m_uiSelectionShow.SetControlId(IDC_VORTANE_SELECTION_SHOW);
    m_uiRandomize.SetControlId(IDC_VORTANE_RANDOMIZE_EDIT);
    m_uiRandomize.SetSecondControlId(IDC_VORTANE_RANDOMIZE_TRACK);
    m_uiRandomizeButton.SetControlId(IDC_VORTANE_RANDOMIZE);

    // Before any value is set, so that the mode's binding follows from the start.
    m_paramMode.SetChangeCallback(&pfFilterVortane::OnModeChanged, this);
    m_paramRandomizeButton.SetChangeCallback(&pfFilterVortane::OnRandomizeButton, this);
    for (int k = 0; k < VortaneParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kVortaneParameters[k]);
    pfParameterUIWin32* const apBindings[VortaneParameterCount] = {
        &m_uiOrigin,          &m_uiIntensity,        &m_uiStrength,          &m_uiZoomStart,
        &m_uiHoldoutRadius,   &m_uiMode,             &m_uiInvertGradient,    &m_uiGammaCorrection,
        &m_uiContrast,        &m_uiGammaCorrectionCorrective, &m_uiHue,     &m_uiSaturation,
        &m_uiLightness,       &m_uiSelectionLow,     &m_uiSelectionHigh,     &m_uiSelectionSoften,
        &m_uiSelectionClimax, &m_uiUseSizeSelection, &m_uiBlendMode,         &m_uiSelectionShow,
        &m_uiRandomize,       &m_uiRandomizeButton};
    for (int k = 0; k < VortaneParameterCount; ++k)
        apBindings[k]->SetParameter(m_apParameters[k]);
    for (pfParameterUIWin32* pBinding : apBindings)
        m_lstUI.push_back(pBinding);
    for (pfParameter* p : m_apParameters)
        m_Parameters.Add(p);
    SetDefaults(false);
    m_Parameters.ValidateAll();
}

pfFilterVortane::~pfFilterVortane() = default;

int16_t pfFilterVortane::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

void pfFilterVortane::InitInterface(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr)
        return;
    const bool bColour = IsColourImage(*pFilterRecord);
    m_uiHue.SetEnabled(bColour);
    m_uiSaturation.SetEnabled(bColour);
    m_uiLightness.SetEnabled(bColour);
    // The spectral blur splits three colours; a grey image blurs plainly. A
    // colour image enables the choice again after a grey one, which the
    // loaded library may have shown before.
    if (!bColour)
        m_paramMode.SetValue(1);
    m_uiMode.SetEnabled(bColour);
    m_uiUseSizeSelection.SetEnabled(pFilterRecord->maskData != nullptr);
}

void pfFilterVortane::SetDefaults(bool recordUndo)
{
    // One undo group restores the twenty effect values; the randomizing
    // amount survives a reset.
    pfApplyDefaults(m_apParameters, kVortaneParameters, VortaneParameterCount, recordUndo ? &m_UndoBuffer : nullptr);
}

const char* pfFilterVortane::GetTitle() const
{
    return "Vortane";
}

void pfFilterVortane::OnModeChanged(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterVortane*>(pContext);
    if (pPlugin == nullptr)
        return;
    pPlugin->m_uiInvertGradient.SetEnabled(pPlugin->m_paramMode.GetValue() == 2);
}

void pfFilterVortane::OnRandomizeButton(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterVortane*>(pContext);
    if (pPlugin == nullptr)
        return;
    for (VortaneParameterIndex k : kNeverRandomized)
        pPlugin->m_apParameters[k]->SetRandomizable(false);
    pPlugin->RandomizeParameters(pPlugin->m_paramRandomize.GetValue());
}
