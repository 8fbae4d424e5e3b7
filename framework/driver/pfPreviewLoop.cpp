#include "pfPreviewLoop.h"

void pfPreviewLoop::RenderStarted(uint32_t nTick)
{
    // 0 would read as "no preview running".
    g_dwPreviewStart = nTick == 0 ? 1 : nTick;
    g_bPreviewChanged = 0;
}

bool pfPreviewLoop::ShouldStopRender(uint32_t nNow) const
{
    // Unsigned difference: correct across a wrap of the tick count.
    const uint32_t nElapsed = nNow - g_dwPreviewStart;
    return g_bPreviewChanged && g_bLivePreview == 1 && nElapsed > kStaleRenderMs;
}
