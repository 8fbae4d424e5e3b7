// The bridge from Orbelle's parameters to its effect: reads the parameters
// once into OrbelleValues, folding the three angles into one turn and
// storing them back, then, in the instance of the image's pixel format,
// renders the sphere over the whole image and confines it to the host's
// selection.
#ifndef PLUGINS_ORBELLE_RUNORBELLEEFFECT_H
#define PLUGINS_ORBELLE_RUNORBELLEEFFECT_H

#include "DispatchProcessing.h"
#include "MergeImageFilter.h"
#include "OrbelleFilter.h"
#include "pfFilterOrbelle.h"
#include "pfRunValues.h"

#include <cstdint>

// Read in the order the parameters are listed, so the angles are stored back
// in that order. The angles are negated: the effect turns the other way.
inline OrbelleValues ReadOrbelleValues(pfFilterOrbelle* pPlugin)
{
    OrbelleValues values;
    values.m_fRadiusX = pPlugin->m_RadiusX.GetValue();
    values.m_fRadiusY = pPlugin->m_RadiusY.GetValue();
    values.m_fPositionX = pPlugin->m_Position.GetX();
    values.m_fPositionY = pPlugin->m_Position.GetY();
    values.m_fRefraction = pPlugin->m_Refraction.GetValue();
    values.m_fDirection = -pfFoldAngleToRadians(pPlugin->m_Direction);
    values.m_nSubSamples = pfSubSamplesPerAxis(pPlugin->m_Antialias.GetValue(), OrbelleValues::kMaxSubSamples);
    values.m_nOutsideMode = pPlugin->m_OutsideMode.GetValue();
    values.m_bSphereOnly = pPlugin->m_SphereOnly.GetValue();
    values.m_fDiffuse = pPlugin->m_Diffuse.GetValue();
    values.m_fSpecular = pPlugin->m_Specular.GetValue();
    values.m_fGlossiness = pPlugin->m_Glossiness.GetValue();
    values.m_fFresnel = pPlugin->m_Fesnel.GetValue();
    values.m_fFresnelCurve = pPlugin->m_FresnelCurve.GetValue();
    values.m_fTransparency = pPlugin->m_Transparency.GetValue();
    values.m_fTransparencyFresnel = pPlugin->m_TransparencyFresnel.GetValue();
    values.m_fTransparencyFresnelCurve = pPlugin->m_TransparencyFresnelCurve.GetValue();
    values.m_fColorFresnel = pPlugin->m_ColorFresnel.GetValue();
    values.m_fColorFresnelCurve = pPlugin->m_ColorFresnelCurve.GetValue();
    values.m_fBackLight = pPlugin->m_BackLight.GetValue();
    values.m_fLightDirection = -pfFoldAngleToRadians(pPlugin->m_LightDirection);
    values.m_fLightInclination = -pfFoldAngleToRadians(pPlugin->m_LightInclination);
    pPlugin->m_LightColor.GetValue(&values.m_fLightRed, &values.m_fLightGreen, &values.m_fLightBlue);
    pPlugin->m_ColorOutside.GetValue(&values.m_fOutsideRed, &values.m_fOutsideGreen, &values.m_fOutsideBlue);
    pPlugin->m_MaterialColor.GetValue(&values.m_fMaterialRed, &values.m_fMaterialGreen, &values.m_fMaterialBlue);
    values.m_fScaleX = pfScaleWithPreviewLevel(pPlugin->GetHorizontalScale(), pPlugin->GetPreviewLevel());
    values.m_fScaleY = pfScaleWithPreviewLevel(pPlugin->GetVerticalScale(), pPlugin->GetPreviewLevel());
    return values;
}

template <class Image, class Mask>
int16_t RunOrbelleEffect(pfFilterOrbelle* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
{
    OrbelleFilter<Image> filter(pPlugin, ReadOrbelleValues(pPlugin));
    filter.m_Source = source;
    filter.m_Destination = destination;
    filter.m_Backdrop = source;
    return pfRunConfinedToSelection(pPlugin, filter, source, destination, mask);
}

PF_DEFINE_RUN_EFFECT(pfFilterOrbelle, RunOrbelleEffect)

#endif
