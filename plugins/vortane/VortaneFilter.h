// The plain blur along rays ("Mode" normal): every pixel becomes a weighted
// mean of the working image along the ray that joins it to the origin, over
// a window that grows with the distance beyond the hold-out radius.
#ifndef VORTANE_VORTANEFILTER_H
#define VORTANE_VORTANEFILTER_H

#include "RayBlurFilter.h"
#include "pfPixelFormats.h"

#include <cstdint>

// P: StaticArgb<char, float, A, C, 0, 1>; M: DynamicRgbA<0, T, 0, 1, 0, MAX>.
template <class P, class M>
class VortaneFilter : public RayBlurFilter<VortaneFilter<P, M>, P, M> {
    typedef RayBlurFilter<VortaneFilter<P, M>, P, M> Base;

public:
    static constexpr int kComponents = Base::kComponents;

    explicit VortaneFilter(VelmoraHost* pHost) : Base(pHost) {}
    VortaneFilter(const VortaneFilter&) = default;
    VortaneFilter& operator=(const VortaneFilter&) = default;

    int32_t AccumulateRays(int32_t jobIndex, int32_t jobCount, bool reportProgress);

    // The mean of a ray's samples over the window of length L at position k
    // of n, placed by fZoomStart; pSums is the ray sum table from its entry
    // 2 (sample 0), so it may be read from index -2 to n + 1.
    static void WindowMeans(double* pMeans, double L, double fZoomStart, int32_t k, int32_t n, const double* pSums)
    {
        double a = k - (fZoomStart + 0.5) * L;
        double b = L + a;
        const double fLength = b - a;
        a = Base::Clip(a, n);
        b = Base::Clip(b, n);
        if (b - a <= 1)
            a = b - 1;
        // The running sum at a real position: the samples spread evenly,
        // sample i over the step from i - 1 to i.
        const typename Base::RayPosition pa = Base::RayPosition::Of(a), pb = Base::RayPosition::Of(b);
        const double fInvLength = fLength > 1 ? 1 / fLength : 1.0;
        for (int c = 0; c < kComponents; ++c) {
            const double S = Base::template TableAt<kComponents>(pSums, pb, c) -
                             Base::template TableAt<kComponents>(pSums, pa, c);
            pMeans[c] = fLength > 1 ? S * fInvLength : S;
        }
    }

};

#define PF_DECLARE_VORTANE_FILTER(n, T, A, C, MAX) \
    extern template class VortaneFilter<StaticArgb<char, float, A, C, 0, 1>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_VORTANE_FILTER)
#undef PF_DECLARE_VORTANE_FILTER

#endif
