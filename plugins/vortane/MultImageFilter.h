// Multiplies every component of a float image, alpha included, by a factor
// from a one-plane host image of the same size (its sample over its full
// scale): the pipeline's weighting of the working image by the host's
// selection. An absent factor image changes nothing. Rows are split into
// bands over the processors.
#ifndef PLUGINS_VORTANE_MULTIMAGEFILTER_H
#define PLUGINS_VORTANE_MULTIMAGEFILTER_H

#include "VelmoraFilter.h"

#include <cstdint>

// Image is a float StaticArgb, Factor a one-plane DynamicRgbA that covers it.
template <class Image, class Factor>
class MultImageFilter : public VelmoraFilter {
public:
    Image m_imgImage;
    Factor m_imgFactor;
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;

    MultImageFilter() = default;
    MultImageFilter(const MultImageFilter&) = default;

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        m_nProgressPart = nProgressPart;
        m_nProgressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<MultImageFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        if (!m_imgFactor.m_bPresent)
            return host->NoError();
        return RenderBandRows(m_imgImage.m_nHeight, jobIndex, jobCount, reportProgress, m_nProgressPart,
                              m_nProgressParts, [this](int32_t y) { RenderRow(y); });
    }

private:
    typedef typename Factor::Component T;
    static constexpr int N = Image::kValuesPerElement;

    void RenderRow(int32_t y) const
    {
        float* p = m_imgImage.Row(y);
        unsigned char* pFactorRow = m_imgFactor.Row(y);
        for (int32_t x = 0; x < m_imgImage.m_nWidth; ++x, p += N) {
            const T v = *m_imgFactor.PixelInRow(pFactorRow, x);
            // A selection sample beyond full scale selects fully, no more.
            const double f = v >= static_cast<T>(Factor::kMax) ? 1.0 : v * (1.0 / Factor::kMax);
            for (int k = 0; k < N; ++k)
                p[k] = static_cast<float>(p[k] * f);
        }
    }
};

#endif
