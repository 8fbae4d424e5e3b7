// The bridge from Vortane's parameters to its pipeline: reads every
// parameter once into VortaneValues, in the units the pipeline works in,
// then, in the instance of the image's pixel format, places the views and
// runs the pipeline.
#ifndef PLUGINS_VORTANE_RUNVORTANEEFFECT_H
#define PLUGINS_VORTANE_RUNVORTANEEFFECT_H

#include "DispatchProcessing.h"
#include "VortaneEffect.h"
#include "pfFilterVortane.h"
#include "pfRunValues.h"

#include <cstdint>

// W and H are the size of this render; nColours the colour planes of its
// pixel format.
inline VortaneValues ReadVortaneValues(pfFilterVortane* pPlugin, int32_t W, int32_t H, int32_t nColours)
{
    VortaneValues values;
    values.m_fIntensity = pPlugin->m_paramIntensity.GetValue();
    values.m_fStrength = pPlugin->m_paramStrength.GetValue();
    values.m_fZoomStart = pPlugin->m_paramZoomStart.GetValue();
    values.m_fHoldoutRadius = pPlugin->m_paramHoldoutRadius.GetValue();
    values.m_fHue = pPlugin->m_paramHue.GetValue();
    values.m_fSaturation = pPlugin->m_paramSaturation.GetValue();
    values.m_fLightness = pPlugin->m_paramLightness.GetValue();
    values.m_fContrast = pPlugin->m_paramContrast.GetValue();
    values.m_bInvertGradient = pPlugin->m_paramInvertGradient.GetValue();
    values.m_bGammaCorrection = pPlugin->m_paramGammaCorrection.GetValue();
    values.m_nMode = pPlugin->m_paramMode.GetValue();
    values.m_nSelectionShow = pPlugin->m_paramSelectionShow.GetValue();
    values.m_nBlendMode = pPlugin->m_paramBlendMode.GetValue();
    const double fCorrective = pPlugin->m_paramGammaCorrectionCorrective.GetValue();
    values.m_fGammaExponent = 1.0 / (fCorrective > 0.001 ? fCorrective : 0.001);
    // Grey and two-plane images have no hue to alter.
    values.m_bAlterColor = nColours == 3 && (values.m_fHue != 0.0 || values.m_fSaturation != 0.0 ||
                                             values.m_fLightness != 0.0);
    // Not rounded: the fraction becomes the pipeline's sub-pixel shift.
    pfReadPositionInRender(pPlugin->m_paramOrigin, W, H, &values.m_fOriginX, &values.m_fOriginY);

    // Only the lightness range is the user's; hue and saturation span all.
    HslRangeParameters& range = values.m_RangeSelection;
    range.bShowSelection = values.m_nSelectionShow == VortaneShowSelectionOnly;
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
    return values;
}

// Fills every field that the pipeline reads from the parameters and the
// views; the working image and the read-back shift are the pipeline's own.
template <class Image, class Mask>
void FillVortaneEffect(VortaneEffect<Image, Mask>& effect, pfFilterVortane* pPlugin, const Image& source,
                       const Image& destination, const Mask& mask)
{
    const bool bUseSizeSelection = pPlugin->m_paramUseSizeSelection.GetValue();
    static_cast<VortaneValues&>(effect) =
        ReadVortaneValues(pPlugin, destination.m_nWidth, destination.m_nHeight, Image::kColours);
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

PF_DEFINE_RUN_EFFECT(pfFilterVortane, RunVortaneEffect)

#endif
