// Confines an effect's result to the host's selection: blends the untouched
// source back into the destination in proportion to how little each pixel
// is selected. Fully selected pixels keep the effect exactly, unselected
// ones get the source back exactly. Without a selection nothing changes.
#ifndef FRAMEWORK_MERGEIMAGEFILTER_H
#define FRAMEWORK_MERGEIMAGEFILTER_H

#include "VelmoraFilter.h"
#include "pfPixelFormats.h"

#include <algorithm>
#include <cstdint>

template <class Image, class Mask>
class MergeImageFilter : public VelmoraFilter {
public:
    Image m_Source;
    Image m_Destination;
    Mask m_Mask;
    int32_t progressPart = 0;
    int32_t progressParts = 1;

    MergeImageFilter() = default;
    MergeImageFilter(VelmoraHost* pHost, const Image& source, const Image& destination, const Mask& mask)
        : m_Source(source), m_Destination(destination), m_Mask(mask)
    {
        host = pHost;
    }

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        progressPart = nProgressPart;
        progressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<MergeImageFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        if (!m_Mask.m_bPresent)
            return host->NoError();
        return RenderBandRows(m_Source.m_nHeight, jobIndex, jobCount, reportProgress, progressPart, progressParts,
                              [this](int32_t y) { MergeRow(y); });
    }

private:
    typedef typename Image::Component T;
    typedef typename Mask::Component M;

    void MergeRow(int32_t y) const
    {
        // The sample is multiplied by the reciprocal, never divided by MAX:
        // 2^-15 for 16-bit masks, 1/255 rounded to double for 8-bit ones.
        const double fScale = Mask::kMax == 32768 ? 3.0517578125e-05 : 0.00392156862745098;
        const int32_t nWidth = m_Source.m_nWidth;
        const T* pSource = m_Source.PixelInRow(m_Source.Row(y), 0);
        T* pDestination = m_Destination.PixelInRow(m_Destination.Row(y), 0);
        const unsigned char* pMask = m_Mask.Row(y);
        const int32_t nSourceStep = m_Source.m_nPixelStep;
        const int32_t nDestinationStep = m_Destination.m_nPixelStep;
        const int32_t nMaskStep = m_Mask.m_nPixelStep;
        const int32_t nSourceAlpha = m_Source.m_nAlphaOffset;
        const int32_t nDestinationAlpha = m_Destination.m_nAlphaOffset;
        for (int32_t x = 0; x < nWidth; ++x) {
            // A 16-bit sample above full scale is still just fully selected.
            const int32_t nSample = std::min<int32_t>(*reinterpret_cast<const M*>(pMask), Mask::kMax);
            // Selections are mostly all or nothing; both ends give exactly
            // what the blend would (m is exactly 0 or 1 there).
            if (nSample == 0) {
                if (Image::kAlpha)
                    pDestination[nDestinationAlpha] = pSource[nSourceAlpha];
                for (int k = 0; k < Image::kColours; ++k)
                    pDestination[k] = pSource[k];
            } else if (nSample != Mask::kMax) {
                const double m = nSample * fScale;
                if (Image::kAlpha)
                    pDestination[nDestinationAlpha] =
                        Blend(pSource[nSourceAlpha], pDestination[nDestinationAlpha], m);
                for (int k = 0; k < Image::kColours; ++k)
                    pDestination[k] = Blend(pSource[k], pDestination[k], m);
            }
            pSource = reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(pSource) + nSourceStep);
            pDestination = reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(pDestination) + nDestinationStep);
            pMask += nMaskStep;
        }
    }

    // Truncated toward zero, as all effect results are.
    static T Blend(T nSource, T nDestination, double m)
    {
        return static_cast<T>(static_cast<int32_t>((1.0 - m) * nSource + m * nDestination));
    }
};

// One instance per pixel format, compiled once in the framework in format order.
#define PF_DECLARE_MERGE_IMAGE_FILTER(n, T, A, C, MAX) \
    extern template class MergeImageFilter<DynamicRgbA<0, T, A, C, 0, MAX>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_MERGE_IMAGE_FILTER)
#undef PF_DECLARE_MERGE_IMAGE_FILTER

#endif
