#include "pfFilterTessaro.h"

#include "DispatchProcessing.h"
#include "RunTessaroEffect.h"

pfFilterTessaro::pfFilterTessaro(std::string title, int32_t major, int32_t minor, int32_t revision,
                                 std::string aboutText)
    : pfFilter(std::move(title), major, minor, revision, std::move(aboutText))
{
    RegisterParameters(kTessaroParameters, m_apParameters, m_apBindings);
}

int16_t pfFilterTessaro::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(this, pFilterRecord);
}

const char* pfFilterTessaro::GetTitle() const
{
    return "Tessaro";
}
