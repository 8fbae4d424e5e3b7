// Writes a float image (components 0 to 1) into a host-format image: each
// component times the full scale, truncated. The float image is centred on
// the destination. Rows of the destination are split into bands over the
// processors.
#ifndef PLUGINS_VORTANE_COPYIMAGEFILTER_H
#define PLUGINS_VORTANE_COPYIMAGEFILTER_H

#include "VelmoraFilter.h"

#include <cstdint>

// Source is a float StaticArgb, Destination a DynamicRgbA of the same
// transparency and colour count.
template <class Source, class Destination>
class CopyImageFilter : public VelmoraFilter {
    static_assert(Source::kAlpha == Destination::kAlpha && Source::kColours == Destination::kColours, "one layout");

public:
    Source m_imgSource;
    Destination m_imgDestination;
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;

    CopyImageFilter() = default;
    CopyImageFilter(const CopyImageFilter&) = default;

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        m_nProgressPart = nProgressPart;
        m_nProgressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<CopyImageFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        if (!m_imgSource.m_bPresent || !m_imgDestination.m_bPresent)
            return host->NoError();
        return RenderBandRows(m_imgDestination.m_nHeight, jobIndex, jobCount, reportProgress, m_nProgressPart,
                              m_nProgressParts, [this](int32_t y) { RenderRow(y); });
    }

private:
    static constexpr int A = Source::kAlpha;
    static constexpr int C = Source::kColours;
    typedef typename Destination::Component T;

    // Truncated, not rounded; a value beyond 0 to 1 stops at the scale's
    // end rather than wrapping round the sample type.
    static T Store(float v)
    {
        const double d = v * static_cast<double>(Destination::kMax);
        if (!(d > 0.0))
            return 0;
        return static_cast<T>(d >= Destination::kMax ? Destination::kMax : static_cast<int32_t>(d));
    }

    void RenderRow(int32_t y) const
    {
        const int32_t Wd = m_imgDestination.m_nWidth;
        const int32_t ox = (m_imgSource.m_nWidth - Wd) / 2;
        const int32_t oy = (m_imgSource.m_nHeight - m_imgDestination.m_nHeight) / 2;
        const int32_t sy = y + oy;
        if (sy < 0 || sy >= m_imgSource.m_nHeight)
            return;
        T* pPixel = m_imgDestination.Pixel(0, y);
        for (int32_t x = 0; x < Wd; ++x, pPixel = m_imgDestination.Next(pPixel)) {
            const int32_t sx = x + ox;
            if (sx < 0 || sx >= m_imgSource.m_nWidth)
                continue;
            const float* p = m_imgSource.Element(sx, sy);
            if constexpr (A == 1)
                m_imgDestination.Alpha(pPixel) = Store(p[0]);
            for (int k = 0; k < C; ++k)
                Destination::Colour(pPixel, k) = Store(p[A + k]);
        }
    }
};

#endif
