// The bridge from Vortane's parameters to its pipeline, one instance per
// pixel format: reads every parameter once into a VortaneEffect, in the
// units the pipeline works in, and runs it.
#ifndef PLUGINS_VORTANE_RUNVORTANEEFFECT_H
#define PLUGINS_VORTANE_RUNVORTANEEFFECT_H

#include "VortaneEffect.h"
#include "pfFilterVortane.h"

#include <cstdint>

// Fills every field that the pipeline reads from the parameters and the
// views; the working image and the read-back shift are the pipeline's own.
template <class Image, class Mask>
void FillVortaneEffect(VortaneEffect<Image, Mask>& effect, pfFilterVortane* pPlugin, const Image& source,
                       const Image& destination, const Mask& mask)
{
    const bool bUseSizeSelection = pPlugin->m_paramUseSizeSelection.GetValue();
    effect.m_fIntensity = pPlugin->m_paramIntensity.GetValue();
    effect.m_fStrength = pPlugin->m_paramStrength.GetValue();
    effect.m_fZoomStart = pPlugin->m_paramZoomStart.GetValue();
    effect.m_fHoldoutRadius = pPlugin->m_paramHoldoutRadius.GetValue();
    effect.m_fHue = pPlugin->m_paramHue.GetValue();
    effect.m_fSaturation = pPlugin->m_paramSaturation.GetValue();
    effect.m_fLightness = pPlugin->m_paramLightness.GetValue();
    effect.m_fContrast = pPlugin->m_paramContrast.GetValue();
    effect.m_bInvertGradient = pPlugin->m_paramInvertGradient.GetValue();
    effect.m_bGammaCorrection = pPlugin->m_paramGammaCorrection.GetValue();
    effect.m_nMode = pPlugin->m_paramMode.GetValue();
    effect.m_nSelectionShow = pPlugin->m_paramSelectionShow.GetValue();
    effect.m_nBlendMode = pPlugin->m_paramBlendMode.GetValue();
    const double fCorrective = pPlugin->m_paramGammaCorrectionCorrective.GetValue();
    effect.m_fGammaExponent = 1.0 / (fCorrective > 0.001 ? fCorrective : 0.001);
    // Grey and two-plane images have no hue to alter.
    effect.m_bAlterColor = Image::kColours == 3 && (effect.m_fHue != 0.0 || effect.m_fSaturation != 0.0 ||
                                                     effect.m_fLightness != 0.0);
    // Not rounded: the fraction becomes the pipeline's sub-pixel shift. The
    // render's own size, so a preview places the origin where the image does.
    effect.m_fOriginX = pPlugin->m_paramOrigin.GetX() * static_cast<double>(destination.m_nWidth);
    effect.m_fOriginY = pPlugin->m_paramOrigin.GetY() * static_cast<double>(destination.m_nHeight);

    // Only the lightness range is the user's; hue and saturation span all.
    HslRangeParameters& range = effect.m_RangeSelection;
    range.bShowSelection = effect.m_nSelectionShow == VortaneShowSelectionOnly;
    range.bUseSelection = true;
    range.fHueLow = 0.0;
    range.fHueHigh = 1.0;
    range.fHueClimax = 1.0;
    range.fHueSoften = 0.0;
    range.fSaturationLow = 0.0;
    range.fSaturationHigh = 1.0;
    range.fSaturationClimax = 1.0;
    range.fSaturationSoften = 0.0;
    range.fLightnessLow = pPlugin->m_paramSelectionLow.GetValue() / 255.0;
    range.fLightnessHigh = pPlugin->m_paramSelectionHigh.GetValue() / 255.0;
    range.fLightnessClimax = pPlugin->m_paramSelectionClimax.GetValue();
    range.fLightnessSoften = pPlugin->m_paramSelectionSoften.GetValue();
    range.fHueOffset = 0.0;
    range.fSaturationOffset = 0.0;
    range.fLightnessOffset = 0.0;

    effect.m_imgSource = source;
    effect.m_imgRangeSource = source;
    effect.m_imgDestination = destination;
    if (bUseSizeSelection)
        effect.m_imgSizeSelection = mask;
    else
        effect.m_imgSelection = mask;
}

template <class Image, class Mask>
int16_t RunVortaneEffect(pfFilterVortane* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    VortaneEffect<Image, Mask> effect(pPlugin);
    FillVortaneEffect(effect, pPlugin, source, destination, mask);
    // The pipeline reports its six stages over the whole progress range.
    return static_cast<int16_t>(effect.Run(0, 1));
}

template <class Image, class Mask>
int16_t pfFilterVortane::RunEffect(pfFilterVortane* pPlugin, Image source, Image destination, Mask mask,
                                   FilterRecord* pFilterRecord)
{
    return RunVortaneEffect(pPlugin, source, destination, mask, pFilterRecord);
}

#endif
