#include "pfFilterTilmera.h"

#include "DispatchProcessing.h"
#include "RunTilmeraEffect.h"
#include "TilmeraPanel.h"

namespace {

// Randomize leaves alone the button, its amount and the antialias level,
// which only costs time.
const TilmeraParameterIndex kNeverRandomized[] = {TilmeraRandomizeButton, TilmeraRandomize, TilmeraAntialias};

}  // namespace

pfFilterTilmera::pfFilterTilmera(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText)),
      m_apParameters{&m_paramOrigin,       &m_paramSize,           &m_paramRepeatX,
                     &m_paramRepeatY,      &m_paramAspect,         &m_paramOrientation,
                     &m_paramPlaneOrientation, &m_paramPlaneAxis,  &m_paramShearOrientation,
                     &m_paramShear,        &m_paramFalloff,        &m_paramFalloffCurve,
                     &m_paramOutsideX,     &m_paramOutsideY,       &m_paramOutsideColor,
                     &m_paramAntialias,    &m_paramRandomize,      &m_paramRandomizeButton}
{
    // The panel's controls; the angles have no whole-turns edit, and the
    // labels are plain texts that no binding shows or hides.
    m_uiOrigin.SetControlId(IDC_TILMERA_ORIGIN_X);
    m_uiOrigin.SetSecondControlId(IDC_TILMERA_ORIGIN_Y);
    m_uiSize.SetControlId(IDC_TILMERA_SIZE_EDIT);
    m_uiSize.SetSecondControlId(IDC_TILMERA_SIZE_TRACK);
    m_uiRepeatX.SetControlId(IDC_TILMERA_REPEAT_X_EDIT);
    m_uiRepeatX.SetSecondControlId(IDC_TILMERA_REPEAT_X_TRACK);
    m_uiRepeatY.SetControlId(IDC_TILMERA_REPEAT_Y_EDIT);
    m_uiRepeatY.SetSecondControlId(IDC_TILMERA_REPEAT_Y_TRACK);
    m_uiAspect.SetControlId(IDC_TILMERA_ASPECT_EDIT);
    m_uiAspect.SetSecondControlId(IDC_TILMERA_ASPECT_TRACK);
    m_uiOrientation.SetControlId(IDC_TILMERA_ORIENTATION_DIAL);
    m_uiOrientation.SetThirdControlId(IDC_TILMERA_ORIENTATION_DEGREES);
    m_uiPlaneOrientation.SetControlId(IDC_TILMERA_PLANE_DIAL);
    m_uiPlaneOrientation.SetThirdControlId(IDC_TILMERA_PLANE_DEGREES);
    m_uiPlaneAxis.SetControlId(IDC_TILMERA_AXIS_DIAL);
    m_uiPlaneAxis.SetThirdControlId(IDC_TILMERA_AXIS_DEGREES);
    m_uiShearOrientation.SetControlId(IDC_TILMERA_SHEAR_ORIENTATION_DIAL);
    m_uiShearOrientation.SetThirdControlId(IDC_TILMERA_SHEAR_ORIENTATION_DEGREES);
    m_uiShear.SetControlId(IDC_TILMERA_SHEAR_EDIT);
    m_uiShear.SetSecondControlId(IDC_TILMERA_SHEAR_TRACK);
    m_uiFalloff.SetControlId(IDC_TILMERA_FALLOFF_EDIT);
    m_uiFalloff.SetSecondControlId(IDC_TILMERA_FALLOFF_TRACK);
    m_uiFalloffCurve.SetControlId(IDC_TILMERA_FALLOFF_CURVE_EDIT);
    m_uiFalloffCurve.SetSecondControlId(IDC_TILMERA_FALLOFF_CURVE_TRACK);
    m_uiOutsideX.SetControlId(IDC_TILMERA_OUTSIDE_X);
    m_uiOutsideY.SetControlId(IDC_TILMERA_OUTSIDE_Y);
    m_uiOutsideColor.SetControlId(IDC_TILMERA_OUTSIDE_SWATCH);
    m_uiAntialias.SetControlId(IDC_TILMERA_ANTIALIAS_EDIT);
    m_uiAntialias.SetSecondControlId(IDC_TILMERA_ANTIALIAS_TRACK);
    m_uiRandomize.SetControlId(IDC_TILMERA_RANDOMIZE_EDIT);
    m_uiRandomize.SetSecondControlId(IDC_TILMERA_RANDOMIZE_TRACK);
    m_uiRandomizeButton.SetControlId(IDC_TILMERA_RANDOMIZE);
    // This panel's options sit at other ids than the framework assumes.
    m_InterfaceIds.nFixedPreview = IDC_TILMERA_FIXED_PREVIEW;
    m_InterfaceIds.nHideHandle = IDC_TILMERA_HIDE_HANDLE;
    m_InterfaceIds.nReset = IDC_TILMERA_RESET;

    m_paramRandomizeButton.SetChangeCallback(&pfFilterTilmera::OnRandomizeButton, this);
    for (int k = 0; k < TilmeraParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kTilmeraParameters[k]);
    pfParameterUIWin32* const apBindings[TilmeraParameterCount] = {
        &m_uiOrigin,          &m_uiSize,           &m_uiRepeatX,          &m_uiRepeatY,
        &m_uiAspect,          &m_uiOrientation,    &m_uiPlaneOrientation, &m_uiPlaneAxis,
        &m_uiShearOrientation, &m_uiShear,         &m_uiFalloff,          &m_uiFalloffCurve,
        &m_uiOutsideX,        &m_uiOutsideY,       &m_uiOutsideColor,     &m_uiAntialias,
        &m_uiRandomize,       &m_uiRandomizeButton};
    for (int k = 0; k < TilmeraParameterCount; ++k)
        apBindings[k]->SetParameter(m_apParameters[k]);
    for (pfParameterUIWin32* pBinding : apBindings)
        m_lstUI.push_back(pBinding);
    for (pfParameter* p : m_apParameters)
        m_Parameters.Add(p);
    SetDefaults(false);
    m_Parameters.ValidateAll();
}

pfFilterTilmera::~pfFilterTilmera() = default;

int16_t pfFilterTilmera::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

void pfFilterTilmera::SetDefaults(bool recordUndo)
{
    // One undo group restores the sixteen effect values; the randomizing
    // amount survives a reset.
    pfApplyDefaults(m_apParameters, kTilmeraParameters, TilmeraParameterCount, recordUndo ? &m_UndoBuffer : nullptr);
}

const char* pfFilterTilmera::GetTitle() const
{
    return "Tilmera";
}

void pfFilterTilmera::OnRandomizeButton(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterTilmera*>(pContext);
    if (pPlugin == nullptr)
        return;
    for (TilmeraParameterIndex k : kNeverRandomized)
        pPlugin->m_apParameters[k]->SetRandomizable(false);
    pPlugin->RandomizeParameters(pPlugin->m_paramRandomize.GetValue());
}
