// The bridge from Tessaro's parameters to its mosaic, one instance per pixel
// format: reads the parameters once, folds the three angles into one turn
// and stores them back, and runs the mosaic, driven by the selection when
// the host hands one.
#ifndef PLUGINS_TESSARO_RUNTESSAROEFFECT_H
#define PLUGINS_TESSARO_RUNTESSAROEFFECT_H

#include "FakeResolutionFilter.h"
#include "pfFilterTessaro.h"

#include <cmath>
#include <cstdint>

// Folds an angle in degrees into one turn, keeping its sign (370 gives 10,
// -30 stays -30, 720 gives 0), and stores it back. The arithmetic stays in
// double precision, so no angle wraps through an integer; an angle too
// large for the quotient to be exact is folded exactly, and one that is not
// finite folds to 0.
inline double FoldTessaroAngle(pfParameterFloat& angle)
{
    const double v = angle.GetValue();
    double fFolded = 0.0;
    if (std::isfinite(v)) {
        fFolded = v - 360.0 * std::trunc(v * 0.002777777777777778);
        if (!(fFolded > -360.0 && fFolded < 360.0))
            fFolded = std::fmod(v, 360.0);
    }
    angle.SetValue(fFolded);
    return fFolded;
}

template <class Image, class Mask>
int16_t RunTessaroEffect(pfFilterTessaro* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    typedef FakeResolutionFilter<Image, Mask> Filter;
    Filter filter(pPlugin);
    const double fWidth = source.m_nWidth;
    const double fHeight = source.m_nHeight;
    filter.m_fOriginX = pPlugin->m_paramOrigin.GetX() * fWidth;
    filter.m_fOriginY = pPlugin->m_paramOrigin.GetY() * fHeight;
    // The grid turns the other way round from the plane.
    filter.m_fOrientation = FoldTessaroAngle(pPlugin->m_paramOrientation) * -0.017453292519943295;
    filter.m_fPlaneOrientation = FoldTessaroAngle(pPlugin->m_paramPlaneOrientation) * 0.017453292519943295;
    filter.m_fPlaneAxis = FoldTessaroAngle(pPlugin->m_paramPlaneAxis) * 0.017453292519943295;
    filter.m_fShearOrientation = 0.0;
    filter.m_fAspect = pPlugin->m_paramAspect.GetValue();
    filter.m_fFocalFactor = 0.5;
    filter.m_fPivotX = 0.0;
    filter.m_fPivotY = 0.0;
    filter.m_fCenterX = 0.0;
    filter.m_fCenterY = 0.0;
    filter.m_fShear = 0.0;
    // In 64 bits: the largest Antialias plus one must not wrap.
    int64_t nSubSamples = static_cast<int64_t>(pPlugin->m_paramAntialias.GetValue()) + 1;
    if (nSubSamples < 1)
        nSubSamples = 1;
    if (nSubSamples > Filter::kMaxSubSamples)
        nSubSamples = Filter::kMaxSubSamples;
    filter.m_nSubSamples = static_cast<int32_t>(nSubSamples);
    filter.m_fSelectionScale = pPlugin->m_paramSelectionScale.GetValue();
    filter.m_nSelectionAlter = pPlugin->m_paramSelectionAlter.GetValue();
    // W x scale is about the whole image's size in a preview and in the final
    // render alike, so one Resolution gives the same cells at every zoom.
    filter.m_fScaleX = static_cast<double>(pPlugin->GetHorizontalScale());
    filter.m_fScaleY = static_cast<double>(pPlugin->GetVerticalScale());
    filter.m_fInvCellSize = pPlugin->m_paramResolution.GetValue() *
                            (fWidth * filter.m_fScaleX * 0.0015625 + fHeight * filter.m_fScaleY * 0.0020833333333333333);
    filter.m_source = source;
    filter.m_destination = destination;

    // A mask without samples is no selection.
    int32_t status;
    if (mask.m_bPresent && mask.m_pBase != nullptr && mask.m_nWidth > 0 && mask.m_nHeight > 0) {
        filter.m_mask = mask;
        status = filter.RunSelection(0, 1);
    } else {
        status = filter.Run(0, 1);
    }
    return static_cast<int16_t>(status);
}

template <class Image, class Mask>
int16_t pfFilterTessaro::RunEffect(pfFilterTessaro* pPlugin, Image source, Image destination, Mask mask,
                                   FilterRecord* pFilterRecord)
{
    return RunTessaroEffect(pPlugin, source, destination, mask, pFilterRecord);
}

#endif
