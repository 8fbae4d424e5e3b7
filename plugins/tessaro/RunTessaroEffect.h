// The bridge from Tessaro's parameters to its mosaic: reads the parameters
// once into TessaroValues, folding the three angles into one turn and
// storing them back, then, in the instance of the image's pixel format,
// runs the mosaic, driven by the selection when the host hands one.
#ifndef PLUGINS_TESSARO_RUNTESSAROEFFECT_H
#define PLUGINS_TESSARO_RUNTESSAROEFFECT_H

#include "DispatchProcessing.h"
#include "FakeResolutionFilter.h"
#include "pfFilterTessaro.h"
#include "pfRunValues.h"

#include <cstdint>

// W and H are the size of this render, as the host delivers it. What no
// parameter sets keeps its default: no shear, eye distance half the whole
// image's width plus height, pivot and centre at 0.
inline TessaroValues ReadTessaroValues(pfFilterTessaro* pPlugin, int32_t W, int32_t H)
{
    TessaroValues values;
    pfReadPositionInRender(pPlugin->m_paramOrigin, W, H, &values.m_fOriginX, &values.m_fOriginY);
    // The grid turns the other way round from the plane.
    values.m_fOrientation = -pfFoldAngleToRadians(pPlugin->m_paramOrientation);
    values.m_fPlaneOrientation = pfFoldAngleToRadians(pPlugin->m_paramPlaneOrientation);
    values.m_fPlaneAxis = pfFoldAngleToRadians(pPlugin->m_paramPlaneAxis);
    values.m_fAspect = pPlugin->m_paramAspect.GetValue();
    values.m_nSubSamples = pfSubSamplesPerAxis(pPlugin->m_paramAntialias.GetValue(), TessaroValues::kMaxSubSamples);
    values.m_fSelectionScale = pPlugin->m_paramSelectionScale.GetValue();
    values.m_nSelectionAlter = pPlugin->m_paramSelectionAlter.GetValue();
    values.m_fScaleX = pfRequestScale(pPlugin->GetHorizontalScale());
    values.m_fScaleY = pfRequestScale(pPlugin->GetVerticalScale());
    // Cells sized against the whole image, so one Resolution gives the same
    // cells at every zoom.
    values.m_fInvCellSize = pPlugin->m_paramResolution.GetValue() *
                            (pfWholeImageExtent(W, values.m_fScaleX) * 0.0015625 +
                             pfWholeImageExtent(H, values.m_fScaleY) * 0.0020833333333333333);
    return values;
}

template <class Image, class Mask>
int16_t RunTessaroEffect(pfFilterTessaro* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    FakeResolutionFilter<Image, Mask> filter(pPlugin, ReadTessaroValues(pPlugin, source.m_nWidth, source.m_nHeight));
    filter.m_source = source;
    filter.m_destination = destination;
    // RunSelection itself runs the plain passes for a mask without samples.
    if (mask.m_bPresent) {
        filter.m_mask = mask;
        return static_cast<int16_t>(filter.RunSelection(0, 1));
    }
    return static_cast<int16_t>(filter.Run(0, 1));
}

PF_DEFINE_RUN_EFFECT(pfFilterTessaro, RunTessaroEffect)

#endif
