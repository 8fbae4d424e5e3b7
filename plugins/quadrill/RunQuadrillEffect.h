// The bridge from Quadrill's parameters to its effect, one instance per
// pixel format: reads the parameters and the render's scales once and runs
// the effect.
#ifndef PLUGINS_QUADRILL_RUNQUADRILLEFFECT_H
#define PLUGINS_QUADRILL_RUNQUADRILLEFFECT_H

#include "QuadrillEffect.h"
#include "pfFilterQuadrill.h"

#include <cstdint>

// A reduction of the delivered image plus the preview level; a record whose
// output is wider than its image would give 0, which counts as no reduction.
inline double QuadrillScale(int32_t nScale, int32_t nPreviewLevel)
{
    const int64_t n = static_cast<int64_t>(nScale) + nPreviewLevel;
    return n < 1 ? 1.0 : static_cast<double>(n);
}

template <class Image, class Mask>
int16_t RunQuadrillEffect(pfFilterQuadrill* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    QuadrillEffect<Image, Mask> effect(pPlugin);
    effect.m_fRadius = pPlugin->m_paramRadius.GetValue();
    effect.m_fAspect = pPlugin->m_paramAspect.GetValue();
    effect.m_fFocus = pPlugin->m_paramFocus.GetValue() / 255.0;
    effect.m_nOutsideX = pPlugin->m_paramOutsideX.GetValue();
    effect.m_nOutsideY = pPlugin->m_paramOutsideY.GetValue();
    effect.m_nMode = pPlugin->m_paramMode.GetValue();
    effect.m_bGammaCorrection = pPlugin->m_paramGammaCorrection.GetValue();
    effect.m_bInvertX = pPlugin->m_paramInvertX.GetValue();
    effect.m_bInvertY = pPlugin->m_paramInvertY.GetValue();
    effect.m_nMaskChannel = 1;
    effect.m_fScaleX = QuadrillScale(pPlugin->GetHorizontalScale(), pPlugin->GetPreviewLevel());
    effect.m_fScaleY = QuadrillScale(pPlugin->GetVerticalScale(), pPlugin->GetPreviewLevel());
    effect.m_source = source;
    effect.m_destination = destination;
    effect.m_mask = mask;
    return static_cast<int16_t>(effect.Run(0, 1));
}

template <class Image, class Mask>
int16_t pfFilterQuadrill::RunEffect(pfFilterQuadrill* pPlugin, Image source, Image destination, Mask mask,
                                    FilterRecord* pFilterRecord)
{
    return RunQuadrillEffect(pPlugin, source, destination, mask, pFilterRecord);
}

#endif
