// Zeroes a packed working image before an effect sums into it: Vortane's
// accumulation images. Rows are split over all processors; each job clears
// its own band on its own copy of the filter.
#ifndef TESSARO_CLEARIMAGEFILTER_H
#define TESSARO_CLEARIMAGEFILTER_H

#include "StaticArgb.h"
#include "VelmoraFilter.h"

#include <algorithm>
#include <cstdint>

// Image is a StaticArgb view; only its value count per element matters, so
// float images and Tessaro's integer cell images share the one template.
template <class Image>
class ClearImageFilter : public VelmoraFilter {
public:
    Image m_image;
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;

    ClearImageFilter() = default;
    ClearImageFilter(VelmoraHost* pHost, const Image& image) : m_image(image) { host = pHost; }

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        m_nProgressPart = nProgressPart;
        m_nProgressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<ClearImageFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        return RenderBandRows(m_image.m_nHeight, jobIndex, jobCount, reportProgress, m_nProgressPart,
                              m_nProgressParts, [this](int32_t y) { ClearRow(y); });
    }

private:
    void ClearRow(int32_t y) const
    {
        if (m_image.m_nWidth <= 0)
            return;
        // Assigning zero rather than copying bytes: a float becomes +0.0
        // whatever it held before, NaN and infinities included.
        std::fill_n(m_image.Row(y), static_cast<ptrdiff_t>(m_image.m_nWidth) * Image::kValuesPerElement,
                    typename Image::Value(0));
    }
};

// Vortane's accumulation images (values 0 to 1 with a weight) are compiled
// once here rather than in every user.
#define PF_DECLARE_CLEAR_IMAGE_FILTER(A, C) \
    extern template class ClearImageFilter<StaticArgb<char, float, A, C, 1, 1>>;
PF_DECLARE_CLEAR_IMAGE_FILTER(1, 1)
PF_DECLARE_CLEAR_IMAGE_FILTER(1, 2)
PF_DECLARE_CLEAR_IMAGE_FILTER(1, 3)
PF_DECLARE_CLEAR_IMAGE_FILTER(0, 1)
PF_DECLARE_CLEAR_IMAGE_FILTER(0, 2)
PF_DECLARE_CLEAR_IMAGE_FILTER(0, 3)
#undef PF_DECLARE_CLEAR_IMAGE_FILTER

#endif
