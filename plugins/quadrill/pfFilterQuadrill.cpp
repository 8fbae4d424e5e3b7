#include "pfFilterQuadrill.h"

#include "DispatchProcessing.h"
#include "RunQuadrillEffect.h"

namespace {

// The "abberative" entry of the mode list.
constexpr int32_t kAbberativeMode = 2;

}  // namespace

pfFilterQuadrill::pfFilterQuadrill(std::string title, int32_t major, int32_t minor, int32_t revision,
                                   std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText))
{
    // The panel has no hide-handle box; 1082 names no control of it.
    m_InterfaceIds.nFixedPreview = IDC_QUADRILL_FIXED_PREVIEW;
    m_InterfaceIds.nReset = IDC_QUADRILL_RESET;

    // Before any value is set, so that every set of the mode reaches the
    // invert boxes.
    m_paramMode.SetChangeCallback(&pfFilterQuadrill::OnModeChanged, this);
    RegisterParameters(kQuadrillParameters, m_apParameters, m_apBindings);
}

int16_t pfFilterQuadrill::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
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
