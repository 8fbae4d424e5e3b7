#include "pfFilterVortane.h"

#include "DispatchProcessing.h"
#include "RunVortaneEffect.h"

pfFilterVortane::pfFilterVortane(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText))
{
    m_InterfaceIds.nFixedPreview = IDC_VORTANE_FIXED_PREVIEW;
    m_InterfaceIds.nHideHandle = IDC_VORTANE_HIDE_HANDLE;
    m_InterfaceIds.nReset = IDC_VORTANE_RESET;

    // Before any value is set, so that the mode's binding follows from the start.
    m_paramMode.SetChangeCallback(&pfFilterVortane::OnModeChanged, this);
    RegisterParameters(kVortaneParameters, m_apParameters, m_apBindings);
}

int16_t pfFilterVortane::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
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
