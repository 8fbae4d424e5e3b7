#include "pfFilterQuadrill.h"

#include "DispatchProcessing.h"
#include "QuadrillPanel.h"
#include "RunQuadrillEffect.h"
#include "pfParameterUI.h"

namespace {

// The "abberative" entry of the mode list.
constexpr int32_t kAbberativeMode = 2;

}  // namespace

pfFilterQuadrill::pfFilterQuadrill(std::string title, int32_t major, int32_t minor, int32_t revision,
                                   std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText)),
      m_apParameters{&m_paramRadius,  &m_paramAspect,  &m_paramOutsideX, &m_paramOutsideY,
                     &m_paramMode,    &m_paramGammaCorrection, &m_paramInvertX, &m_paramInvertY,
                     &m_paramFocus,   &m_paramRandomize, &m_paramRandomizeButton}
{
    // The panel has no hide-handle box; 1082 names no control of it.
    m_InterfaceIds.nFixedPreview = IDC_QUADRILL_FIXED_PREVIEW;
    m_InterfaceIds.nReset = IDC_QUADRILL_RESET;

    m_uiRadius.SetControlId(IDC_QUADRILL_RADIUS_EDIT);
    m_uiRadius.SetSecondControlId(IDC_QUADRILL_RADIUS_TRACK);
    m_uiAspect.SetControlId(IDC_QUADRILL_ASPECT_EDIT);
    m_uiAspect.SetSecondControlId(IDC_QUADRILL_ASPECT_TRACK);
    m_uiOutsideX.SetControlId(IDC_QUADRILL_OUTSIDE_X);
    m_uiOutsideY.SetControlId(IDC_QUADRILL_OUTSIDE_Y);
    m_uiMode.SetControlId(IDC_QUADRILL_MODE);
    m_uiGammaCorrection.SetControlId(IDC_QUADRILL_GAMMA);
    m_uiInvertX.SetControlId(IDC_QUADRILL_INVERT_X);
    m_uiInvertY.SetControlId(IDC_QUADRILL_INVERT_Y);
    m_uiFocus.SetControlId(IDC_QUADRILL_FOCUS_EDIT);
    m_uiFocus.SetSecondControlId(IDC_QUADRILL_FOCUS_TRACK);
    m_uiFocus.SetLabelId(IDC_QUADRILL_FOCUS_LABEL);
    m_uiRandomize.SetControlId(IDC_QUADRILL_RANDOMIZE_EDIT);
    m_uiRandomize.SetSecondControlId(IDC_QUADRILL_RANDOMIZE_TRACK);
    m_uiRandomizeButton.SetControlId(IDC_QUADRILL_RANDOMIZE);

    // Before any value is set, so that every set of the mode reaches the
    // invert boxes.
    m_paramRandomizeButton.SetChangeCallback(&pfFilterQuadrill::OnRandomizeButton, this);
    m_paramMode.SetChangeCallback(&pfFilterQuadrill::OnModeChanged, this);
    for (int k = 0; k < QuadrillParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kQuadrillParameters[k]);
    pfParameterUIWin32* const apBindings[QuadrillParameterCount] = {
        &m_uiRadius, &m_uiAspect,  &m_uiOutsideX, &m_uiOutsideY,    &m_uiMode,           &m_uiGammaCorrection,
        &m_uiInvertX, &m_uiInvertY, &m_uiFocus,   &m_uiRandomize, &m_uiRandomizeButton};
    for (int k = 0; k < QuadrillParameterCount; ++k)
        apBindings[k]->SetParameter(m_apParameters[k]);
    for (pfParameterUIWin32* pBinding : apBindings)
        m_lstUI.push_back(pBinding);
    for (pfParameter* p : m_apParameters)
        m_Parameters.Add(p);
    SetDefaults(false);
    m_Parameters.ValidateAll();
}

pfFilterQuadrill::~pfFilterQuadrill() = default;

int16_t pfFilterQuadrill::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

void pfFilterQuadrill::InitInterface(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr)
        return;
    m_uiFocus.SetEnabled(pFilterRecord->maskData != nullptr);
    // The mode list follows each image: a grey image before must not keep it
    // disabled for a colour image now.
    const bool bColour = IsColourImage(*pFilterRecord);
    if (!bColour)
        m_paramMode.SetValue(1);
    m_uiMode.SetEnabled(bColour);
}

void pfFilterQuadrill::SetDefaults(bool recordUndo)
{
    // One undo group restores the nine effect values; the randomizing amount
    // survives a reset.
    pfApplyDefaults(m_apParameters, kQuadrillParameters, QuadrillParameterCount, recordUndo ? &m_UndoBuffer : nullptr);
}

const char* pfFilterQuadrill::GetTitle() const
{
    return "Quadrill";
}

void pfFilterQuadrill::OnModeChanged(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterQuadrill*>(pContext);
    if (pPlugin == nullptr)
        return;
    const bool bAbberative = pPlugin->m_paramMode.GetValue() == kAbberativeMode;
    pPlugin->m_uiInvertX.SetEnabled(bAbberative);
    pPlugin->m_uiInvertY.SetEnabled(bAbberative);
}

void pfFilterQuadrill::OnRandomizeButton(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilterQuadrill*>(pContext);
    if (pPlugin == nullptr)
        return;
    pPlugin->m_paramRandomizeButton.SetRandomizable(false);
    pPlugin->m_paramRandomize.SetRandomizable(false);
    pPlugin->RandomizeParameters(pPlugin->m_paramRandomize.GetValue());
}
