#include "pfFilterTessaro.h"

#include "DispatchProcessing.h"
#include "RunTessaroEffect.h"
#include "TessaroPanel.h"
#include "pfParameterUI.h"

namespace {

// Randomize leaves alone the button, its amount and the antialias level,
// which only costs time.
const TessaroParameterIndex kNeverRandomized[] = {TessaroRandomizeButton, TessaroRandomize, TessaroAntialias};

}  // namespace

pfFilterTessaro::pfFilterTessaro(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText)),
      m_apParameters{&m_paramOrigin,         &m_paramResolution,     &m_paramAspect,
                     &m_paramOrientation,    &m_paramPlaneOrientation, &m_paramPlaneAxis,
                     &m_paramAntialias,      &m_paramSelectionAlter, &m_paramSelectionScale,
                     &m_paramRandomize,      &m_paramRandomizeButton}
{
    // The panel's controls; the angles have no whole-turns edit.
    m_uiOrigin.SetControlId(IDC_TESSARO_ORIGIN_X);
    m_uiOrigin.SetSecondControlId(IDC_TESSARO_ORIGIN_Y);
    m_uiResolution.SetControlId(IDC_TESSARO_RESOLUTION_EDIT);
    m_uiResolution.SetSecondControlId(IDC_TESSARO_RESOLUTION_TRACK);
    m_uiAspect.SetControlId(IDC_TESSARO_ASPECT_EDIT);
    m_uiAspect.SetSecondControlId(IDC_TESSARO_ASPECT_TRACK);
    m_uiOrientation.SetControlId(IDC_TESSARO_ORIENTATION_DIAL);
    m_uiOrientation.SetThirdControlId(IDC_TESSARO_ORIENTATION_DEGREES);
    m_uiPlaneOrientation.SetControlId(IDC_TESSARO_PLANE_DIAL);
    m_uiPlaneOrientation.SetThirdControlId(IDC_TESSARO_PLANE_DEGREES);
    m_uiPlaneAxis.SetControlId(IDC_TESSARO_AXIS_DIAL);
    m_uiPlaneAxis.SetThirdControlId(IDC_TESSARO_AXIS_DEGREES);
    m_uiAntialias.SetControlId(IDC_TESSARO_ANTIALIAS_EDIT);
    m_uiAntialias.SetSecondControlId(IDC_TESSARO_ANTIALIAS_TRACK);
    m_uiSelectionAlter.SetControlId(IDC_TESSARO_ALTER);
    m_uiSelectionAlter.SetLabelId(IDC_TESSARO_ALTER_LABEL);
    m_uiSelectionScale.SetControlId(IDC_TESSARO_SCALE_EDIT);
    m_uiSelectionScale.SetSecondControlId(IDC_TESSARO_SCALE_TRACK);
    m_uiSelectionScale.SetLabelId(IDC_TESSARO_SCALE_LABEL);
    m_uiRandomize.SetControlId(IDC_TESSARO_RANDOMIZE_EDIT);
    m_uiRandomize.SetSecondControlId(IDC_TESSARO_RANDOMIZE_TRACK);
    m_uiRandomizeButton.SetControlId(IDC_TESSARO_RANDOMIZE);

    m_paramRandomizeButton.SetChangeCallback(&pfFilterTessaro::OnRandomizeButton, this);
    for (int k = 0; k < TessaroParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kTessaroParameters[k]);
    pfParameterUIWin32* const apBindings[TessaroParameterCount] = {
        &m_uiOrigin,         &m_uiResolution,     &m_uiAspect,      &m_uiOrientation,
        &m_uiPlaneOrientation, &m_uiPlaneAxis,    &m_uiAntialias,   &m_uiSelectionAlter,
        &m_uiSelectionScale, &m_uiRandomize,      &m_uiRandomizeButton};
    for (int k = 0; k < TessaroParameterCount; ++k)
        apBindings[k]->SetParameter(m_apParameters[k]);
    for (pfParameterUIWin32* pBinding : apBindings)
        m_lstUI.push_back(pBinding);
    for (pfParameter* p : m_apParameters)
        m_Parameters.Add(p);
    SetDefaults(false);
    m_Parameters.ValidateAll();
}

pfFilterTessaro::~pfFilterTessaro() = default;

int16_t pfFilterTessaro::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

void pfFilterTessaro::InitInterface(FilterRecord* pFilterRecord)
{
    const bool bEnabled = pFilterRecord != nullptr && pFilterRecord->maskData != nullptr;
    if (pfParameterUI* pBinding = m_paramSelectionScale.GetBinding())
        pBinding->SetEnabled(bEnabled);
    if (pfParameterUI* pBinding = m_paramSelectionAlter.GetBinding())
        pBinding->SetEnabled(bEnabled);
}

void pfFilterTessaro::SetDefaults(bool recordUndo)
{
    // One undo group restores the nine effect values; the randomizing amount
    // survives a reset.
    pfApplyDefaults(m_apParameters, kTessaroParameters, TessaroParameterCount, recordUndo ? &m_UndoBuffer : nullptr);
}

const char* pfFilterTessaro::GetTitle() const
{
    return "Tessaro";
}

void pfFilterTessaro::OnRandomizeButton(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterTessaro*>(pContext);
    if (pPlugin == nullptr)
        return;
    for (TessaroParameterIndex k : kNeverRandomized)
        pPlugin->m_apParameters[k]->SetRandomizable(false);
    pPlugin->RandomizeParameters(pPlugin->m_paramRandomize.GetValue());
}
