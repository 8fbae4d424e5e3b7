// The bridge from Tilmera's parameters to its effect, one instance per pixel
// format: reads the parameters once, folds the four angles into one turn and
// stores them back, renders the tiled plane over the whole image and then
// confines it to the host's selection.
#ifndef PLUGINS_TILMERA_RUNTILMERAEFFECT_H
#define PLUGINS_TILMERA_RUNTILMERAEFFECT_H

#include "MergeImageFilter.h"
#include "TilmeraFilter.h"
#include "pfRunValues.h"
#include "pfFilterTilmera.h"

#include <cstdint>

// Folds an angle parameter into one turn, stores it back and returns it in
// radians.
inline double FoldTilmeraAngle(pfParameterFloat& angle)
{
    const double fFolded = pfFoldDegrees(angle.GetValue());
    angle.SetValue(fFolded);
    return fFolded * 0.017453292519943295;
}

template <class Image, class Mask>
int16_t RunTilmeraEffect(pfFilterTilmera* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    typedef TilmeraFilter<Image> Filter;
    Filter filter(pPlugin);
    filter.m_fOriginX = pPlugin->m_paramOrigin.GetX() * source.m_nWidth;
    filter.m_fOriginY = pPlugin->m_paramOrigin.GetY() * source.m_nHeight;
    filter.m_fRepeatX = pPlugin->m_paramRepeatX.GetValue() + 0.5;
    filter.m_fRepeatY = pPlugin->m_paramRepeatY.GetValue() + 0.5;
    filter.m_fOrientation = FoldTilmeraAngle(pPlugin->m_paramOrientation);
    filter.m_fPlaneOrientation = FoldTilmeraAngle(pPlugin->m_paramPlaneOrientation);
    filter.m_fPlaneAxis = FoldTilmeraAngle(pPlugin->m_paramPlaneAxis);
    filter.m_fShearOrientation = FoldTilmeraAngle(pPlugin->m_paramShearOrientation);
    // Size 0 makes this infinite, and the renderer paints the outside colour.
    filter.m_fInvSize = 1.0 / pPlugin->m_paramSize.GetValue();
    filter.m_fAspect = pPlugin->m_paramAspect.GetValue();
    filter.m_fFocalFactor = 0.5;
    filter.m_fPivotX = 0.0;
    filter.m_fPivotY = 0.0;
    filter.m_fCenterX = 0.0;
    filter.m_fCenterY = 0.0;
    filter.m_fDepthLimit = 700.0;
    filter.m_fFalloff = pPlugin->m_paramFalloff.GetValue();
    filter.m_fFalloffCurve = pPlugin->m_paramFalloffCurve.GetValue();
    filter.m_fShear = pPlugin->m_paramShear.GetValue();
    filter.m_nOutsideX = pPlugin->m_paramOutsideX.GetValue();
    filter.m_nOutsideY = pPlugin->m_paramOutsideY.GetValue();
    filter.m_fOutsideColor[0] = 1.0;
    pPlugin->m_paramOutsideColor.GetValue(&filter.m_fOutsideColor[1], &filter.m_fOutsideColor[2],
                                          &filter.m_fOutsideColor[3]);
    filter.m_nSubSamples = pfSubSamplesPerAxis(pPlugin->m_paramAntialias.GetValue(), Filter::kMaxSubSamples);
    // The host's reduction of this render, the preview level included.
    filter.m_fScaleX = static_cast<double>(pPlugin->GetHorizontalScale());
    filter.m_fScaleY = static_cast<double>(pPlugin->GetVerticalScale());
    filter.m_source = source;
    filter.m_destination = destination;

    return pfRunConfinedToSelection(pPlugin, filter, source, destination, mask);
}

template <class Image, class Mask>
int16_t pfFilterTilmera::RunEffect(pfFilterTilmera* pPlugin, Image source, Image destination, Mask mask,
                                   FilterRecord* pFilterRecord)
{
    return RunTilmeraEffect(pPlugin, source, destination, mask, pFilterRecord);
}

#endif
