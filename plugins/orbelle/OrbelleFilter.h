// Orbelle's effect: one glass ball over the image. An ellipse of adjustable
// radii, turned by an angle, is shaded as the visible half of a unit sphere;
// through it the image is seen displaced and tinted by the material, a
// directional light adds diffuse light and a highlight, light from behind
// shines through, and three Fresnel terms change colour, transparency and
// brightness toward the rim. The rim is sub-sampled and blended with the
// image; outside the ball the source is copied (or black, sphere only).
#ifndef PLUGINS_ORBELLE_ORBELLEFILTER_H
#define PLUGINS_ORBELLE_ORBELLEFILTER_H

#include "VelmoraFilter.h"
#include "pfPixelFormats.h"

#include <cstdint>

// What a render of the effect takes from the parameters and the render's
// scale, the same in every pixel format: the run function reads it once.
struct OrbelleValues {
    // Sub-samples per axis never exceed this, whatever Antialias says: 64 x 64
    // per pixel is already far past what the eye can tell apart, and a larger
    // count would let one typed value hang a render for hours.
    static constexpr int32_t kMaxSubSamples = 64;

    double m_fPositionX = 0.5;  // centre, fractions of width and height
    double m_fPositionY = 0.5;
    double m_fRadiusX = 0.0;
    double m_fRadiusY = 0.0;
    double m_fRefraction = 0.0;
    double m_fDirection = 0.0;  // radians
    int32_t m_nSubSamples = 1;  // per axis
    int32_t m_nOutsideMode = 1;  // 1-based list value
    bool m_bSphereOnly = false;
    double m_fDiffuse = 0.0;
    double m_fSpecular = 0.0;
    double m_fGlossiness = 0.0;
    double m_fFresnel = 0.0;
    double m_fFresnelCurve = 1.0;
    double m_fBackLight = 0.0;
    double m_fTransparency = 0.0;
    double m_fTransparencyFresnel = 0.0;
    double m_fTransparencyFresnelCurve = 1.0;
    double m_fColorFresnel = 0.0;
    double m_fColorFresnelCurve = 1.0;
    double m_fLightDirection = 0.0;  // radians
    double m_fLightInclination = 0.0;  // radians
    double m_fLightRed = 1.0;  // colours 0 to 1
    double m_fLightGreen = 1.0;
    double m_fLightBlue = 1.0;
    double m_fOutsideRed = 0.0;
    double m_fOutsideGreen = 0.0;
    double m_fOutsideBlue = 0.0;
    double m_fMaterialRed = 1.0;
    double m_fMaterialGreen = 1.0;
    double m_fMaterialBlue = 1.0;
    double m_fScaleX = 1.0;  // 1 in a full-resolution render
    double m_fScaleY = 1.0;
};

template <class Image>
class OrbelleFilter : public VelmoraFilter, public OrbelleValues {
public:
    Image m_Source;       // copied outside the ball, blended at its rim
    Image m_Destination;  // its size is the canvas of the effect
    Image m_Backdrop;     // seen through the ball, sampled bilinearly
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;

    explicit OrbelleFilter(VelmoraHost* pHost) { host = pHost; }
    OrbelleFilter(VelmoraHost* pHost, const OrbelleValues& values) : OrbelleValues(values) { host = pHost; }
    OrbelleFilter(const OrbelleFilter&) = default;

    // One job per row: rows outside the ball cost almost nothing, so threads
    // that draw them simply take further rows.
    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override;

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);

    int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress);

private:
    struct Scene;
    struct Sums;

    void RenderRow(const Scene& scene, int32_t y) const;
    int64_t SamplePixel(const Scene& scene, int32_t x, int32_t y, int32_t n, Sums& sums) const;
    void ShadePixel(const Scene& scene, const Sums& sums, int64_t nCount, int64_t nSamples,
                    const typename Image::Component* pSource, typename Image::Component* pDestination) const;
    void CopyOutsidePixel(const typename Image::Component* pSource, typename Image::Component* pDestination) const;
    void CopyOutsidePixels(typename Image::Component* pSource, typename Image::Component* pDestination,
                           int32_t nCount) const;
};

#define PF_DECLARE_ORBELLE_FILTER(n, T, A, C, MAX) extern template class OrbelleFilter<DynamicRgbA<0, T, A, C, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_ORBELLE_FILTER)
#undef PF_DECLARE_ORBELLE_FILTER

#endif
