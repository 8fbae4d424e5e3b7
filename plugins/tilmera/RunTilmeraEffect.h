// The bridge from Tilmera's parameters to its effect: reads the parameters
// once into TilmeraValues, folding the four angles into one turn and storing
// them back, then, in the instance of the image's pixel format, renders the
// tiled plane over the whole image and confines it to the host's selection.
#ifndef PLUGINS_TILMERA_RUNTILMERAEFFECT_H
#define PLUGINS_TILMERA_RUNTILMERAEFFECT_H

#include "DispatchProcessing.h"
#include "MergeImageFilter.h"
#include "TilmeraFilter.h"
#include "pfFilterTilmera.h"
#include "pfRunValues.h"

#include <cstdint>

// W and H are the size of this render, as the host delivers it. What no
// parameter sets keeps its default: eye distance half the whole image's
// width plus height, pivot and centre at 0, depth limit 700, the outside
// colour opaque.
inline TilmeraValues ReadTilmeraValues(pfFilterTilmera* pPlugin, int32_t W, int32_t H)
{
    TilmeraValues values;
    pfReadPositionInRender(pPlugin->m_paramOrigin, W, H, &values.m_fOriginX, &values.m_fOriginY);
    values.m_fRepeatX = pPlugin->m_paramRepeatX.GetValue() + 0.5;
    values.m_fRepeatY = pPlugin->m_paramRepeatY.GetValue() + 0.5;
    values.m_fOrientation = pfFoldAngleToRadians(pPlugin->m_paramOrientation);
    values.m_fPlaneOrientation = pfFoldAngleToRadians(pPlugin->m_paramPlaneOrientation);
    values.m_fPlaneAxis = pfFoldAngleToRadians(pPlugin->m_paramPlaneAxis);
    values.m_fShearOrientation = pfFoldAngleToRadians(pPlugin->m_paramShearOrientation);
    // Size 0 makes this infinite, and the renderer paints the outside colour.
    values.m_fInvSize = 1.0 / pPlugin->m_paramSize.GetValue();
    values.m_fAspect = pPlugin->m_paramAspect.GetValue();
    values.m_fFalloff = pPlugin->m_paramFalloff.GetValue();
    values.m_fFalloffCurve = pPlugin->m_paramFalloffCurve.GetValue();
    values.m_fShear = pPlugin->m_paramShear.GetValue();
    values.m_nOutsideX = pPlugin->m_paramOutsideX.GetValue();
    values.m_nOutsideY = pPlugin->m_paramOutsideY.GetValue();
    pPlugin->m_paramOutsideColor.GetValue(&values.m_fOutsideColor[1], &values.m_fOutsideColor[2],
                                          &values.m_fOutsideColor[3]);
    values.m_nSubSamples = pfSubSamplesPerAxis(pPlugin->m_paramAntialias.GetValue(), TilmeraValues::kMaxSubSamples);
    values.m_fScaleX = pfRequestScale(pPlugin->GetHorizontalScale());
    values.m_fScaleY = pfRequestScale(pPlugin->GetVerticalScale());
    return values;
}

template <class Image, class Mask>
int16_t RunTilmeraEffect(pfFilterTilmera* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    TilmeraFilter<Image> filter(pPlugin, ReadTilmeraValues(pPlugin, source.m_nWidth, source.m_nHeight));
    filter.m_source = source;
    filter.m_destination = destination;
    return pfRunConfinedToSelection(pPlugin, filter, source, destination, mask);
}

PF_DEFINE_RUN_EFFECT(pfFilterTilmera, RunTilmeraEffect)

#endif
