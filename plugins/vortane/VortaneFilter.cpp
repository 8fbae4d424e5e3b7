/*
 * Instantiates the plain ray blur for every pixel format; AccumulateRays gives the shared
 * accumulation a Window over each job's two buffers, which builds running sums from the samples
 * and reads window means through WindowMeans.
 */
#include "VortaneFilter.h"

template <class P, class M>
int32_t VortaneFilter<P, M>::AccumulateRays(int32_t jobIndex, int32_t, bool reportProgress)
{
    // The sample buffer, then the ray sum table, whose first two entries
    // stay 0 from the one zero fill.
    struct Window {
        const double* pSamples;
        double* pSums;
        double fZoomStart;
        void BuildTables(int32_t n)
        {
            // Entry j holds the samples from entry 2 up to j; with n = 4 the loop stops at entry
            // 7, which is index n + 1 once WindowMeans applies its two-entry offset.
            for (int32_t j = 2; j <= n + 3; ++j)
                for (int c = 0; c < kComponents; ++c)
                    pSums[j * kComponents + c] = pSums[(j - 1) * kComponents + c] + pSamples[j * kComponents + c];
        }
        void Means(double* pMeans, double L, int32_t k, int32_t n) const
        {
            WindowMeans(pMeans, L, fZoomStart, k, n, pSums + 2 * kComponents);
        }
    };
    const double fZoomStart = Base::Finite(this->m_fZoomStart);
    return this->template AccumulateWithBuffers<2>(jobIndex, reportProgress, [fZoomStart](double** ppBuffers) {
        return Window{ppBuffers[0], ppBuffers[1], fZoomStart};
    });
}

#define PF_DEFINE_VORTANE_FILTER(n, T, A, C, MAX) \
    template class VortaneFilter<StaticArgb<char, float, A, C, 0, 1>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_VORTANE_FILTER)
#undef PF_DEFINE_VORTANE_FILTER
