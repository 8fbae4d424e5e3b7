// The spectral blur along rays ("Mode" abberative): the rays, windows and
// splats of the plain blur, but each colour component is weighed over its
// own part of the window (colour 3 nearest the origin, colour 2 the middle,
// colour 1 the far end and a fading share of the near end), so that edges
// show colour fringes. InvertGradient mirrors the parts along the window.
#ifndef VORTANE_VOLUMETRICABBERATIONFILTER_H
#define VORTANE_VOLUMETRICABBERATIONFILTER_H

#include "RayBlurFilter.h"
#include "pfPixelFormats.h"

#include <cstdint>

// P: StaticArgb<char, float, A, C, 0, 1>; M: DynamicRgbA<0, T, 0, 1, 0, MAX>.
template <class P, class M>
class VolumetricAbberationFilter : public RayBlurFilter<VolumetricAbberationFilter<P, M>, P, M> {
    typedef RayBlurFilter<VolumetricAbberationFilter<P, M>, P, M> Base;

public:
    static constexpr int kAlpha = Base::kAlpha;
    static constexpr int kColours = Base::kColours;
    static constexpr int kComponents = Base::kComponents;

    bool m_bInvertGradient = false;

    explicit VolumetricAbberationFilter(VelmoraHost* pHost) : Base(pHost) {}
    VolumetricAbberationFilter(const VolumetricAbberationFilter&) = default;
    VolumetricAbberationFilter& operator=(const VolumetricAbberationFilter&) = default;

    int32_t AccumulateRays(int32_t jobIndex, int32_t jobCount, bool reportProgress);

    // The window means at position k of a ray of n: the alpha mean over the
    // whole window, then one band mean per colour. The four running-sum
    // tables are passed from their entry 2 (sample 0), so they may be read
    // from index -2 to n + 1.
    static void SpectralWindowMeans(double* pMeans, double L, double fZoomStart, int32_t k, int32_t n,
                                    const double* pS1, const double* pS2, const double* pT1, const double* pT2,
                                    bool bInvertGradient);

    // Running sums of a ray from its sample buffer B (entries 0 to n + 3):
    // S1 and S2 forward over entries 2 to n + 3, T1 and T2 backward over
    // entries 0 to n + 2. Entries 0 and 1 of S1 and S2 are left as they are.
    static void BuildTables(const double* pB, int32_t n, double* pS1, double* pS2, double* pT1, double* pT2);
};

#define PF_DECLARE_VOLUMETRIC_FILTER(n, T, A, C, MAX) \
    extern template class VolumetricAbberationFilter<StaticArgb<char, float, A, C, 0, 1>, \
                                                     DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_VOLUMETRIC_FILTER)
#undef PF_DECLARE_VOLUMETRIC_FILTER

#endif
