// The bridge from Quadrill's parameters to its effect: reads the parameters
// and the render's scales once into QuadrillValues, then, in the instance of
// the image's pixel format, runs the effect.
#ifndef PLUGINS_QUADRILL_RUNQUADRILLEFFECT_H
#define PLUGINS_QUADRILL_RUNQUADRILLEFFECT_H

#include "DispatchProcessing.h"
#include "QuadrillEffect.h"
#include "pfFilterQuadrill.h"
#include "pfRunValues.h"

#include <cstdint>

// Copies every parameter and both render scales into one value set, read once per render before
// the effect is built.
inline QuadrillValues ReadQuadrillValues(pfFilterQuadrill* pPlugin)
{
    QuadrillValues values;
    values.m_fRadius = pPlugin->m_paramRadius.GetValue();
    values.m_fAspect = pPlugin->m_paramAspect.GetValue();
    // Focus goes from 0..255 to 0..1: 255 gives 1.0, 51 gives 0.2.
    values.m_fFocus = pPlugin->m_paramFocus.GetValue() / 255.0;
    values.m_nOutsideX = pPlugin->m_paramOutsideX.GetValue();
    values.m_nOutsideY = pPlugin->m_paramOutsideY.GetValue();
    values.m_nMode = pPlugin->m_paramMode.GetValue();
    values.m_bGammaCorrection = pPlugin->m_paramGammaCorrection.GetValue();
    values.m_bInvertX = pPlugin->m_paramInvertX.GetValue();
    values.m_bInvertY = pPlugin->m_paramInvertY.GetValue();
    values.m_nMaskChannel = 1;
    // Both axes use the same preview level, each with its own host scale, so X and Y can scale
    // differently.
    values.m_fScaleX = pfDivisorScaleWithPreviewLevel(pPlugin->GetHorizontalScale(), pPlugin->GetPreviewLevel());
    values.m_fScaleY = pfDivisorScaleWithPreviewLevel(pPlugin->GetVerticalScale(), pPlugin->GetPreviewLevel());
    return values;
}

template <class Image, class Mask>
int16_t RunQuadrillEffect(pfFilterQuadrill* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    // The images are assigned after construction and before Run, the call that renders them.
    QuadrillEffect<Image, Mask> effect(pPlugin, ReadQuadrillValues(pPlugin));
    effect.m_source = source;
    effect.m_destination = destination;
    effect.m_mask = mask;
    // Part 0 of 1 gives this run the whole progress bar; the status is narrowed to this function's
    // 16-bit return.
    return static_cast<int16_t>(effect.Run(0, 1));
}

PF_DEFINE_RUN_EFFECT(pfFilterQuadrill, RunQuadrillEffect)

#endif
