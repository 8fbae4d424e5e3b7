// What the two blurs along rays share: the filter object's fields, the run
// driver, the accumulation image with its normalization pass, and the walk
// of every ray from the origin to a border pixel. Pass A runs four jobs, one
// per image border; each samples its rays into a buffer, has the blur's own
// window evaluation (Derived::AccumulateRays) turn running sums into window
// means, and adds them, weighted, into the two accumulation pixels that
// straddle the ray. Pass B divides each pixel's sums by its weight.
//
// The sums are fixed-point integers, not floats, so that they come out the
// same whatever order the four jobs add them in: the jobs' rays meet near
// the lines from the origin to the corners and around the origin, and there
// they add with atomic additions (elsewhere a pixel is one job's alone and
// takes plain additions, which cost far less; RayPath::SharedDistance says
// where). A pixel takes at most weight 1 from each ray and there are fewer
// than 2 (W + H) rays, so the scale is chosen per image as the largest power
// of two under which no 64-bit sum can wrap. The sums take twice the memory
// of float sums.
#ifndef VORTANE_RAYBLURFILTER_H
#define VORTANE_RAYBLURFILTER_H

#include "ClearImageFilter.h"
#include "RayPath.h"
#include "StaticArgb.h"
#include "VelmoraFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// P is the float working image, StaticArgb<char, float, A, C, 0, 1>; M the
// strength image, DynamicRgbA<0, T, 0, 1, 0, MAX>. Derived provides
// AccumulateRays(jobIndex, jobCount, reportProgress).
template <class Derived, class P, class M>
class RayBlurFilter : public VelmoraFilter {
public:
    typedef P WorkImage;
    typedef M StrengthImage;
    static constexpr int kAlpha = P::kAlpha;
    static constexpr int kColours = P::kColours;
    // Values per ray entry and per window: alpha first, then the colours.
    static constexpr int kComponents = kAlpha + kColours;
    typedef StaticArgb<char, uint64_t, kAlpha, kColours, 1, 1> Accumulation;
    static constexpr int kWeightIndex = Accumulation::kWeightIndex;
    // Passes A and B both run as four jobs, whatever the processors.
    static constexpr int32_t kJobs = 4;
    // Window lengths and field values beyond this mean "the whole ray"
    // anyway; the bound keeps every window bound finite.
    static constexpr double kMaxLength = 1e12;

    // Set by the caller before Run; source and destination are normally the
    // same image, so the blur works in place.
    P m_imgSource;
    P m_imgDestination;
    M m_imgStrength;  // not present: every window at full length
    double m_fZoomStart = 0.0;
    double m_fStrength = 0.0;
    int32_t m_nOriginX = 0;  // may lie outside the image
    int32_t m_nOriginY = 0;
    double m_fHoldoutRadius = 0.0;
    // Set by AllocateAccumulation; valid while Run runs.
    void* m_pAccumulationBuffer = nullptr;
    Accumulation m_imgAccumulation;
    double m_fSumScale = 1.0;  // fixed-point units per unit of weight
    int32_t m_nProgressTotal = 0;
    int32_t m_nProgressCount = 0;
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;

    int32_t Run(int32_t progressPart, int32_t progressParts) override
    {
        m_nProgressPart = progressPart;
        m_nProgressParts = progressParts;
        const int32_t noError = host->NoError();
        int32_t status = AllocateAccumulation();
        if (status == noError) {
            // Zero bits are +0.0f as well as integer 0: the sums are cleared
            // as a float image of twice the width.
            typedef StaticArgb<char, float, kAlpha, kColours, 1, 1> FloatView;
            ClearImageFilter<FloatView> clear(
                host, FloatView::Packed(m_pAccumulationBuffer, 2 * m_imgAccumulation.m_nWidth,
                                        m_imgAccumulation.m_nHeight));
            status = clear.Run(3 * progressPart, 3 * progressParts);
        }
        if (status == noError)
            status = host->RunParallel(kJobs, static_cast<Derived*>(this), &RayJob);
        if (status == noError)
            status = host->RunParallel(kJobs, static_cast<Derived*>(this), &NormalizeJob);
        if (m_pAccumulationBuffer != nullptr) {
            host->Free(m_pAccumulationBuffer);
            m_pAccumulationBuffer = nullptr;
            m_imgAccumulation = Accumulation();
        }
        return status;
    }

    int32_t AllocateAccumulation()
    {
        const int32_t nWidth = m_imgSource.m_nWidth > 0 ? m_imgSource.m_nWidth : 0;
        const int32_t nHeight = m_imgSource.m_nHeight > 0 ? m_imgSource.m_nHeight : 0;
        // Asked in 64 bits: an image too large for one block is out of
        // memory, never a wrapped, smaller block.
        const uint64_t nBytes = Accumulation::PackedSize(nWidth, nHeight);
        m_pAccumulationBuffer = nBytes <= VelmoraHost::kMaxAllocation ? host->Allocate(nBytes) : nullptr;
        if (m_pAccumulationBuffer == nullptr)
            return host->OutOfMemoryError();
        m_imgAccumulation = Accumulation::Packed(m_pAccumulationBuffer, nWidth, nHeight);
        const uint64_t nMaxRayWeight = 2 * (static_cast<uint64_t>(nWidth) + nHeight) + 4;
        int nBits = 0;
        while ((uint64_t(1) << nBits) < nMaxRayWeight)
            ++nBits;
        m_fSumScale = std::ldexp(1.0, 62 - nBits);
        m_nProgressTotal = 2 * nWidth + 3 * nHeight;
        m_nProgressCount = 0;
        return host->NoError();
    }

    int32_t NormalizeBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        const int32_t noError = host->NoError();
        const int32_t nWidth = m_imgSource.m_nWidth;
        const pfBand band = BandOf(m_imgSource.m_nHeight, jobIndex, jobCount);
        // Below a float's resolution of weight a pixel counts as not reached:
        // it keeps its working value rather than a mean of rounding noise.
        const uint64_t nMinWeight = static_cast<uint64_t>(m_fSumScale * 0x1p-24);
        const bool bInPlace = m_imgDestination.m_pBase == m_imgSource.m_pBase;
        for (int32_t y = band.nFirst; y < band.nEnd; ++y) {
            const uint64_t* pSums = m_imgAccumulation.Row(y);
            float* pOut = reinterpret_cast<float*>(m_imgDestination.m_pBase +
                                                   static_cast<ptrdiff_t>(y) * m_imgDestination.m_nRowBytes);
            const float* pIn = m_imgSource.Row(y);
            for (int32_t x = 0; x < nWidth; ++x, pSums += kComponents + 1, pOut += kComponents, pIn += kComponents) {
                const uint64_t nWeight = pSums[kWeightIndex];
                if (nWeight < nMinWeight || nWeight == 0) {
                    if (!bInPlace)
                        for (int c = 0; c < kComponents; ++c)
                            pOut[c] = pIn[c];
                    continue;
                }
                const double r = 1.0 / static_cast<double>(nWeight);
                for (int c = 0; c < kComponents; ++c)
                    pOut[c] = static_cast<float>(static_cast<double>(pSums[c]) * r);
            }
            if (reportProgress) {
                const int32_t status = host->Progress(m_nProgressPart * m_nProgressTotal + m_nProgressCount,
                                                      m_nProgressParts * m_nProgressTotal);
                ++m_nProgressCount;
                if (status != noError)
                    return status;
            }
        }
        return noError;
    }

    static int32_t RayJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        Derived copy(*static_cast<const Derived*>(context));
        return copy.AccumulateRays(jobIndex, jobCount, isCallingThread != 0);
    }

    static int32_t NormalizeJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        Derived copy(*static_cast<const Derived*>(context));
        return copy.NormalizeBand(jobIndex, jobCount, isCallingThread != 0);
    }

    // A field value as the rays use it: NaN as 0, infinities and the like
    // held to a bound that keeps every window finite.
    static double Finite(double v)
    {
        if (!(v == v))
            return 0.0;
        return v < -kMaxLength ? -kMaxLength : (v > kMaxLength ? kMaxLength : v);
    }

    // A window bound cut to a ray of n positions: below 0 to 0, then n or
    // more to n - 1 (a bound between n - 1 and n stays).
    static double Clip(double x, int32_t n)
    {
        if (x < 0)
            x = 0;
        if (x >= n)
            x = n - 1;
        return x;
    }

    // A position along a ray split into its whole steps (floor) and the
    // fraction beyond them. Positions lie within a ray's few extra entries,
    // far inside int range; the truncating conversion and a correction for
    // negative fractions are exact and much cheaper than floor without
    // SSE4.1.
    struct RayPosition {
        int32_t j;
        double g;
        static RayPosition Of(double x)
        {
            int32_t j = static_cast<int32_t>(x);
            if (x < j)
                --j;
            return RayPosition{j, x - j};
        }
        RayPosition Plus(int32_t nSteps) const { return RayPosition{j + nSteps, g}; }
    };

    // Running-sum table X (passed from its entry 2, K values per entry) at a
    // real position: the interpolation between its entries there.
    template <int K>
    static double TableAt(const double* X, RayPosition p, int c)
    {
        const double* pEntry = X + static_cast<ptrdiff_t>(p.j) * K + c;
        return (1 - p.g) * pEntry[0] + p.g * pEntry[K];
    }

protected:
    explicit RayBlurFilter(VelmoraHost* pHost) { host = pHost; }
    RayBlurFilter(const RayBlurFilter&) = default;
    RayBlurFilter& operator=(const RayBlurFilter&) = default;

    // Entries of a ray buffer: the longest ray and its four end copies, and
    // one spare.
    int32_t RayEntries() const
    {
        const int32_t nLongest =
            m_imgSource.m_nWidth > m_imgSource.m_nHeight ? m_imgSource.m_nWidth : m_imgSource.m_nHeight;
        return (nLongest > 0 ? nLongest : 0) + 6;
    }

    // Pass A over one border with kBuffers ray buffers of the job's own:
    // the sample buffer first, then the tables, which start at zero.
    // makeWindow(ppBuffers) gives the blur's window evaluation over them.
    // Every buffer is asked for before any is tested, so that a failure
    // frees them all alike.
    template <int kBuffers, class MakeWindow>
    int32_t AccumulateWithBuffers(int32_t jobIndex, bool reportProgress, MakeWindow makeWindow)
    {
        const uint64_t nValues = static_cast<uint64_t>(RayEntries()) * kComponents;
        double* pBuffers[kBuffers];
        for (int i = 0; i < kBuffers; ++i)
            pBuffers[i] = static_cast<double*>(host->Allocate(nValues * sizeof(double)));
        bool bComplete = true;
        for (int i = 0; i < kBuffers; ++i)
            bComplete = bComplete && pBuffers[i] != nullptr;
        int32_t status = host->OutOfMemoryError();
        if (bComplete) {
            for (int i = 1; i < kBuffers; ++i)
                std::fill_n(pBuffers[i], nValues, 0.0);
            auto window = makeWindow(pBuffers);
            status = CastRays(jobIndex, reportProgress, pBuffers[0], window);
        }
        for (int i = 0; i < kBuffers; ++i)
            host->Free(pBuffers[i]);
        return status;
    }

    // Pass A over one border. pSamples is the job's ray sample buffer; for
    // every ray, window.BuildTables(n) makes its running sums from the
    // samples and window.Means(pMeans, L, k, n) evaluates position k.
    template <class Window>
    int32_t CastRays(int32_t jobIndex, bool reportProgress, double* pSamples, Window& window)
    {
        const int32_t noError = host->NoError();
        const int32_t nWidth = m_imgSource.m_nWidth, nHeight = m_imgSource.m_nHeight;
        const int32_t ox = m_nOriginX, oy = m_nOriginY;
        int32_t nRays = 0;
        switch (jobIndex) {
        case 0:
            nRays = oy < 0 ? 0 : nWidth - 1;
            break;
        case 1:
            nRays = ox >= nWidth ? 0 : nHeight - 1;
            break;
        case 2:
            nRays = oy >= nHeight ? 0 : nWidth - 1;
            break;
        case 3:
            nRays = ox < 0 ? 0 : nHeight - 1;
            break;
        default:
            break;
        }
        const double fHoldout = Finite(m_fHoldoutRadius) * 0.5 *
                                std::sqrt(static_cast<double>(nWidth) * nWidth + static_cast<double>(nHeight) * nHeight);
        const double fStrength = Finite(m_fStrength);
        const bool bStrengthImage = m_imgStrength.m_bPresent && m_imgStrength.m_nWidth >= nWidth &&
                                    m_imgStrength.m_nHeight >= nHeight;
        int32_t status = noError;
        int32_t nCount = m_nProgressCount;
        double fMeans[kComponents];
        for (int32_t r = 1; r <= nRays; ++r) {
            int32_t bx = 0, by = 0;
            switch (jobIndex) {
            case 0:
                bx = r;
                break;
            case 1:
                bx = nWidth - 1;
                by = r;
                break;
            case 2:
                bx = nWidth - 1 - r;
                by = nHeight - 1;
                break;
            default:
                by = nHeight - 1 - r;
                break;
            }
            const RayPath ray = RayPath::ToBorder(nWidth, nHeight, ox, oy, bx, by);
            const int32_t n = ray.nPositions;
            if (n > 0) {
                const int32_t nMinorExtent = ray.bYMajor ? nWidth : nHeight;
                // First walk: the samples, then their end copies.
                double u = ray.fMinorStart;
                int32_t j = ray.nMajorStart;
                for (int32_t i = 0; i < n; ++i, j += ray.nMajorStep, u += ray.fMinorStep) {
                    const RayPair pair = RayPair::Clamped(u, nMinorExtent);
                    const float* p0 = SourcePixel(ray.bYMajor, j, pair.nMinor0);
                    const float* p1 = SourcePixel(ray.bYMajor, j, pair.nMinor1);
                    double* pEntry = pSamples + static_cast<ptrdiff_t>(2 + i) * kComponents;
                    for (int c = 0; c < kComponents; ++c)
                        pEntry[c] = pair.fWeight0 * p0[c] + pair.fWeight1 * p1[c];
                }
                for (int c = 0; c < kComponents; ++c) {
                    const double fFirst = pSamples[2 * kComponents + c];
                    const double fLast = pSamples[static_cast<ptrdiff_t>(n + 1) * kComponents + c];
                    pSamples[c] = pSamples[kComponents + c] = fFirst;
                    pSamples[static_cast<ptrdiff_t>(n + 2) * kComponents + c] = fLast;
                    pSamples[static_cast<ptrdiff_t>(n + 3) * kComponents + c] = fLast;
                }
                window.BuildTables(n);

                // Second walk: windows and splats.
                const double fEntrySteps = ray.fEntryDistance / ray.fStepLength;
                const double fHoldoutSteps = fHoldout / ray.fStepLength;
                const double fOriginMajor = ray.bYMajor ? oy : ox;
                const double fSharedSteps =
                    RayPath::SharedDistance(nWidth, nHeight, ox, oy, jobIndex, bx, by) / ray.fStepLength;
                u = ray.fMinorStart;
                j = ray.nMajorStart;
                for (int32_t k = 0; k < n; ++k, j += ray.nMajorStep, u += ray.fMinorStep) {
                    const RayPair pair = RayPair::At(u, nMinorExtent);
                    if (!pair.bPresent)
                        continue;
                    double sf = 1.0;
                    if (bStrengthImage)
                        sf = (pair.fWeight0 * StrengthSample(ray.bYMajor, j, pair.nMinor0) +
                              pair.fWeight1 * StrengthSample(ray.bYMajor, j, pair.nMinor1)) *
                             kStrengthScale;
                    double L = (((fEntrySteps + k) - fHoldoutSteps) * fStrength) * sf;
                    if (!(L > 0))
                        L = 0;
                    else if (L > kMaxLength)
                        L = kMaxLength;
                    window.Means(fMeans, L, k, n);
                    for (int c = 0; c < kComponents; ++c)
                        fMeans[c] = fMeans[c] > 0 ? (fMeans[c] < 1 ? fMeans[c] : 1.0) : 0.0;  // NaN too
                    uint64_t* p0 = AccumulationPixel(ray.bYMajor, j, pair.nMinor0);
                    uint64_t* p1 = AccumulationPixel(ray.bYMajor, j, pair.nMinor1);
                    // Near the origin and the corner lines other jobs add
                    // to the same pixels.
                    if (std::fabs(j - fOriginMajor) < fSharedSteps) {
                        Splat<true>(p0, pair.fWeight0, fMeans);
                        Splat<true>(p1, pair.fWeight1, fMeans);
                    } else {
                        Splat<false>(p0, pair.fWeight0, fMeans);
                        Splat<false>(p1, pair.fWeight1, fMeans);
                    }
                }
            }
            if (reportProgress) {
                status = host->Progress(m_nProgressPart * m_nProgressTotal + nCount,
                                        m_nProgressParts * m_nProgressTotal);
                ++nCount;
                if (status != noError)
                    break;
            } else if (host->Stopping()) {
                // A border job can hold most of a thin image's rays: once
                // the render is cancelled its sums are not used.
                break;
            }
        }
        return status;
    }

private:
    static constexpr double kStrengthScale = M::kMax == 255 ? 0.00392156862745098 : 3.0517578125e-05;

    const float* SourcePixel(bool bYMajor, int32_t nMajor, int32_t nMinor) const
    {
        return bYMajor ? m_imgSource.Element(nMinor, nMajor) : m_imgSource.Element(nMajor, nMinor);
    }

    // A 16-bit selection sample beyond full scale selects fully, as it does
    // in the selection multiply, and lengthens no window beyond full length.
    double StrengthSample(bool bYMajor, int32_t nMajor, int32_t nMinor) const
    {
        const double v = bYMajor ? *m_imgStrength.Pixel(nMinor, nMajor) : *m_imgStrength.Pixel(nMajor, nMinor);
        return v < M::kMax ? v : M::kMax;
    }

    uint64_t* AccumulationPixel(bool bYMajor, int32_t nMajor, int32_t nMinor) const
    {
        return bYMajor ? m_imgAccumulation.Element(nMinor, nMajor) : m_imgAccumulation.Element(nMajor, nMinor);
    }

    // Values are at most 2^62 units: the signed conversion is exact and the
    // cheaper one.
    uint64_t Fixed(double v) const { return static_cast<uint64_t>(static_cast<int64_t>(v * m_fSumScale + 0.5)); }

    // Weight w of the means into one accumulation pixel. A weight that
    // rounds to nothing adds nothing, and neither do its means, which are
    // never more than it.
    template <bool kShared>
    void Splat(uint64_t* pSums, double w, const double* pMeans) const
    {
        const uint64_t nWeight = Fixed(w);
        if (nWeight == 0)
            return;
        for (int c = 0; c < kComponents; ++c) {
            const uint64_t nSum = Fixed(w * pMeans[c]);
            if (!kShared)
                pSums[c] += nSum;
            else if (nSum != 0)
                __atomic_fetch_add(&pSums[c], nSum, __ATOMIC_RELAXED);
        }
        if (kShared)
            __atomic_fetch_add(&pSums[kWeightIndex], nWeight, __ATOMIC_RELAXED);
        else
            pSums[kWeightIndex] += nWeight;
    }

};

#endif
