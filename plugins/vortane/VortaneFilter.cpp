#include "VortaneFilter.h"

namespace {

// The plain filter's running sums: one ray sum table over the samples and
// their two end copies.
template <int K>
struct PlainWindow {
    const double* pSamples;
    double* pSums;
    double fZoomStart;

    void BuildTables(int32_t n)
    {
        for (int32_t j = 2; j <= n + 3; ++j)
            for (int c = 0; c < K; ++c)
                pSums[j * K + c] = pSums[(j - 1) * K + c] + pSamples[j * K + c];
    }
};

}  // namespace

template <class P, class M>
int32_t VortaneFilter<P, M>::AccumulateRays(int32_t jobIndex, int32_t, bool reportProgress)
{
    // The sample buffer, then the ray sum table, whose first two entries
    // stay 0 from the one zero fill.
    double* pBuffers[2];
    if (!this->AllocateRayBuffers(pBuffers, 2))
        return this->host->OutOfMemoryError();
    struct Window : PlainWindow<kComponents> {
        void Means(double* pMeans, double L, int32_t k, int32_t n) const
        {
            WindowMeans(pMeans, L, this->fZoomStart, k, n, this->pSums + 2 * kComponents);
        }
    } window;
    window.pSamples = pBuffers[0];
    window.pSums = pBuffers[1];
    window.fZoomStart = Base::Finite(this->m_fZoomStart);
    const int32_t status = this->CastRays(jobIndex, reportProgress, pBuffers[0], window);
    this->FreeRayBuffers(pBuffers, 2);
    return status;
}

#define PF_DEFINE_VORTANE_FILTER(n, T, A, C, MAX) \
    template class VortaneFilter<StaticArgb<char, float, A, C, 0, 1>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_VORTANE_FILTER)
#undef PF_DEFINE_VORTANE_FILTER
