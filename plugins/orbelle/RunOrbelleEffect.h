// The bridge from Orbelle's parameters to its effect, one instance per pixel
// format: reads the parameters once, folds the three angles into one turn
// and stores them back, renders the sphere over the whole image and then
// confines it to the host's selection.
#ifndef PLUGINS_ORBELLE_RUNORBELLEEFFECT_H
#define PLUGINS_ORBELLE_RUNORBELLEEFFECT_H

#include "MergeImageFilter.h"
#include "OrbelleFilter.h"
#include "pfFilterOrbelle.h"

#include <cmath>
#include <cstdint>

// Folds an angle in degrees into one turn, keeping its sign (400 gives 40,
// -400 gives -40), stores the folded angle back and returns it in radians,
// negated as the effect turns the other way. The arithmetic stays in double
// precision, so no angle wraps through an integer; an angle too large for
// the quotient to be exact is folded exactly, and one that is not finite
// folds to 0.
inline double FoldOrbelleAngle(pfParameterFloat& angle)
{
    const double v = angle.GetValue();
    double a = 0.0;
    if (std::isfinite(v)) {
        const double k = std::trunc(v * 0.002777777777777778);
        a = v - 360.0 * k;
        if (!(a > -360.0 && a < 360.0))
            a = std::fmod(v, 360.0);
    }
    angle.SetValue(a);
    return -a * 0.017453292519943295;
}

template <class Image, class Mask>
int16_t RunOrbelleEffect(pfFilterOrbelle* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    OrbelleFilter<Image> filter(pPlugin);
    filter.m_fRadiusX = pPlugin->m_RadiusX.GetValue();
    filter.m_fRadiusY = pPlugin->m_RadiusY.GetValue();
    filter.m_fPositionX = pPlugin->m_Position.GetX();
    filter.m_fPositionY = pPlugin->m_Position.GetY();
    filter.m_fRefraction = pPlugin->m_Refraction.GetValue();
    filter.m_fDirection = FoldOrbelleAngle(pPlugin->m_Direction);
    // In 64 bits: the largest Antialias plus one must not wrap. The effect
    // caps the count per axis as well; the cap here keeps the field honest.
    int64_t nSubSamples = static_cast<int64_t>(pPlugin->m_Antialias.GetValue()) + 1;
    if (nSubSamples < 1)
        nSubSamples = 1;
    if (nSubSamples > OrbelleFilter<Image>::kMaxSubSamples)
        nSubSamples = OrbelleFilter<Image>::kMaxSubSamples;
    filter.m_nSubSamples = static_cast<int32_t>(nSubSamples);
    filter.m_nOutsideMode = pPlugin->m_OutsideMode.GetValue();
    filter.m_bSphereOnly = pPlugin->m_SphereOnly.GetValue();
    filter.m_fDiffuse = pPlugin->m_Diffuse.GetValue();
    filter.m_fSpecular = pPlugin->m_Specular.GetValue();
    filter.m_fGlossiness = pPlugin->m_Glossiness.GetValue();
    filter.m_fFresnel = pPlugin->m_Fesnel.GetValue();
    filter.m_fFresnelCurve = pPlugin->m_FresnelCurve.GetValue();
    filter.m_fTransparency = pPlugin->m_Transparency.GetValue();
    filter.m_fTransparencyFresnel = pPlugin->m_TransparencyFresnel.GetValue();
    filter.m_fTransparencyFresnelCurve = pPlugin->m_TransparencyFresnelCurve.GetValue();
    filter.m_fColorFresnel = pPlugin->m_ColorFresnel.GetValue();
    filter.m_fColorFresnelCurve = pPlugin->m_ColorFresnelCurve.GetValue();
    filter.m_fBackLight = pPlugin->m_BackLight.GetValue();
    filter.m_fLightDirection = FoldOrbelleAngle(pPlugin->m_LightDirection);
    filter.m_fLightInclination = FoldOrbelleAngle(pPlugin->m_LightInclination);
    pPlugin->m_LightColor.GetValue(&filter.m_fLightRed, &filter.m_fLightGreen, &filter.m_fLightBlue);
    pPlugin->m_ColorOutside.GetValue(&filter.m_fOutsideRed, &filter.m_fOutsideGreen, &filter.m_fOutsideBlue);
    pPlugin->m_MaterialColor.GetValue(&filter.m_fMaterialRed, &filter.m_fMaterialGreen, &filter.m_fMaterialBlue);
    // A preview renders a reduced image; the preview level coarsens it more.
    filter.m_fScaleX = static_cast<double>(static_cast<int64_t>(pPlugin->GetHorizontalScale()) +
                                           pPlugin->GetPreviewLevel());
    filter.m_fScaleY = static_cast<double>(static_cast<int64_t>(pPlugin->GetVerticalScale()) +
                                           pPlugin->GetPreviewLevel());
    filter.m_Source = source;
    filter.m_Destination = destination;
    filter.m_Backdrop = source;

    int32_t status = filter.Run(0, 2);
    if (status == pPlugin->NoError()) {
        MergeImageFilter<Image, Mask> merge(pPlugin, source, destination, mask);
        status = merge.Run(1, 2);
    }
    return status == pPlugin->NoError() ? int16_t(0) : static_cast<int16_t>(status);
}

template <class Image, class Mask>
int16_t pfFilterOrbelle::RunEffect(pfFilterOrbelle* pPlugin, Image source, Image destination, Mask mask,
                                   FilterRecord* pFilterRecord)
{
    return RunOrbelleEffect(pPlugin, source, destination, mask, pFilterRecord);
}

#endif
