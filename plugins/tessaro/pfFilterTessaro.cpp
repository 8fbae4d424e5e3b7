#include "pfFilterTessaro.h"

#include "DispatchProcessing.h"
#include "RunTessaroEffect.h"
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
    m_paramRandomizeButton.SetChangeCallback(&pfFilterTessaro::OnRandomizeButton, this);
    for (int k = 0; k < TessaroParameterCount; ++k)
        pfApplyParameterSpec(*m_apParameters[k], kTessaroParameters[k]);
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
    pPlugin->m_Parameters.RandomizeAll(pPlugin->m_paramRandomize.GetValue(), &pPlugin->m_UndoBuffer);
}
