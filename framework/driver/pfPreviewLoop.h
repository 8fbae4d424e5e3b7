// What the dialog's preview loop and pfFilter::Progress share, owned by the
// plug-in object: when the latest preview render began, whether the preview
// has to be rendered again, and whether a stale render may be abandoned. The
// front end writes them between and during renders (its handlers run inside
// Progress's message pump); Progress reads them. All on the host's thread,
// so no lock.
#ifndef FRAMEWORK_PFPREVIEWLOOP_H
#define FRAMEWORK_PFPREVIEWLOOP_H

#include <cstdint>

class pfPreviewLoop {
public:
    // How long a stale preview render may still run before it is abandoned.
    static constexpr uint32_t kStaleRenderMs = 200;

    // A preview render begins at the tick count nTick and takes in every
    // change made so far. From then until the dialog ends every Progress call
    // belongs to a preview render.
    void RenderStarted(uint32_t nTick);
    void DialogEnded() { g_dwPreviewStart = 0; }
    bool InPreview() const { return g_dwPreviewStart != 0; }

    // The preview has to be rendered again: a parameter or the zoom changed.
    void MarkChanged() { g_bPreviewChanged = 1; }
    // A zoom that keeps the host's image sets the flag from what is pending.
    void SetChanged(bool bChanged) { g_bPreviewChanged = bChanged ? 1 : 0; }
    bool Changed() const { return g_bPreviewChanged != 0; }

    // Live preview: the "fixed preview" check box unticked.
    bool LivePreview() const { return g_bLivePreview == 1; }
    void SetLivePreview(bool bLive) { g_bLivePreview = bLive ? 1 : 0; }
    void ToggleLivePreview() { g_bLivePreview = g_bLivePreview ? 0 : 1; }

    // Whether a Progress call at the tick count nNow is to stop the preview
    // render under way: it became stale, the preview is live, and it has run
    // longer than kStaleRenderMs (so the first part of a render always
    // shows).
    bool ShouldStopRender(uint32_t nNow) const;

private:
    // The tick count at which the latest preview render began; 0 while no
    // dialog renders (the final render asks the host's abort test then).
    uint32_t g_dwPreviewStart = 0;
    uint8_t g_bPreviewChanged = 0;
    uint8_t g_bLivePreview = 1;
};

#endif
