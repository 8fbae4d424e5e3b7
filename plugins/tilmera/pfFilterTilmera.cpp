#include "pfFilterTilmera.h"

#include "DispatchProcessing.h"
#include "RunTilmeraEffect.h"

pfFilterTilmera::pfFilterTilmera(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText))
{
    // This panel's options sit at other ids than the framework assumes.
    m_InterfaceIds.nFixedPreview = IDC_TILMERA_FIXED_PREVIEW;
    m_InterfaceIds.nHideHandle = IDC_TILMERA_HIDE_HANDLE;
    m_InterfaceIds.nReset = IDC_TILMERA_RESET;

    RegisterParameters(kTilmeraParameters, m_apParameters, m_apBindings);
}

int16_t pfFilterTilmera::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

const char* pfFilterTilmera::GetTitle() const
{
    return "Tilmera";
}
