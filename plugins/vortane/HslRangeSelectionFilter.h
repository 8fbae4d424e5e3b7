// The first stage of Vortane's pipeline: fills the float working image from
// the host's source and, in its selection mode, weights every pixel by how
// well the hue, saturation and lightness of a second image fall into three
// ranges; in its display mode it writes the weight itself in place of the
// colours. With transparency the working image holds the colours
// premultiplied by the alpha fraction, and that fraction as its alpha.
// Rows are split into bands over the processors.
#ifndef PLUGINS_VORTANE_HSLRANGESELECTIONFILTER_H
#define PLUGINS_VORTANE_HSLRANGESELECTIONFILTER_H

#include "HslColor.h"
#include "HslRangeParameters.h"
#include "VelmoraFilter.h"

#include <cmath>
#include <cstdint>

// One range made ready for testing values against it.
struct HslRange {
    double fLow = 0.0;   // lo'
    double fTop = 1.0;   // the high end, after the turn when the range wraps
    double fInverseSpan = 1.0;
    bool bWraps = false;
    double fPeak = 1.0;  // the climax as a fraction of the range
    double fSoften = 0.0;

    // A hue range lies on a circle: it is moved into the first turn and
    // may wrap around it; a turn or more admits every hue.
    static HslRange Circular(double e1, double e2, double fOffset, double fClimax, double fSoften)
    {
        const double lo = fOffset + std::fmin(e1, e2);
        const double hi = fOffset + std::fmax(e1, e2);
        const double k = lo < 0.0 ? std::trunc(lo - 1.0) : std::trunc(lo);
        HslRange r;
        r.fLow = lo - k;
        const double fHigh = hi - k;
        r.fInverseSpan = fHigh == r.fLow ? 1.0 : 1.0 / (fHigh - r.fLow);
        r.bWraps = fHigh > 1.0;
        r.fTop = r.bWraps ? fHigh - 1.0 : fHigh;
        r.fPeak = (fClimax + 1.0) * 0.5;
        r.fSoften = fSoften;
        return r;
    }

    // Saturation and lightness end at 0 and 1: a range reaching past either
    // end stops there rather than coming round to the other.
    static HslRange Linear(double e1, double e2, double fOffset, double fClimax, double fSoften)
    {
        auto clamp = [](double v) { return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; };
        HslRange r;
        r.fLow = clamp(fOffset + std::fmin(e1, e2));
        r.fTop = clamp(fOffset + std::fmax(e1, e2));
        r.fInverseSpan = r.fTop == r.fLow ? 1.0 : 1.0 / (r.fTop - r.fLow);
        r.bWraps = false;
        r.fPeak = (fClimax + 1.0) * 0.5;
        r.fSoften = fSoften;
        return r;
    }

    bool Contains(double v) const { return bWraps ? (v >= fLow || v <= fTop) : (fLow <= v && v <= fTop); }

    // The factor of a value inside the range: rising from the low end to the
    // peak, falling to the high end, raised to the softening exponent.
    double Factor(double v) const
    {
        if (!(fSoften > 0.0))
            return 1.0;
        double d = v - fLow;
        if (bWraps && v < fLow)
            d += 1.0;
        const double t = d * fInverseSpan;
        double x;
        if (t < fPeak)
            x = t / fPeak;
        else
            x = fPeak == 1.0 ? 1.0 : 1.0 - (t - fPeak) / (1.0 - fPeak);
        return std::pow(x, fSoften);
    }
};

// Source and SelectionSource are host views (DynamicRgbA) of one type, Work a
// float StaticArgb with the same transparency and colour count.
template <class Source, class Work, class SelectionSource>
class HslRangeSelectionFilter : public VelmoraFilter {
    static_assert(Source::kAlpha == Work::kAlpha && Source::kColours == Work::kColours, "one layout");

public:
    Source m_Source;
    Work m_Destination;
    SelectionSource m_SelectionSource;
    HslRangeParameters m_Parameters;
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;

    HslRangeSelectionFilter(VelmoraHost* pHost, const Source& source, const Work& destination,
                            const SelectionSource& selectionSource, const HslRangeParameters& parameters)
        : m_Source(source), m_Destination(destination), m_SelectionSource(selectionSource), m_Parameters(parameters)
    {
        host = pHost;
    }
    HslRangeSelectionFilter(const HslRangeSelectionFilter&) = default;

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        m_nProgressPart = nProgressPart;
        m_nProgressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<HslRangeSelectionFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        const HslRangeParameters& p = m_Parameters;
        m_Hue = HslRange::Circular(p.fHueLow, p.fHueHigh, p.fHueOffset, p.fHueClimax, p.fHueSoften);
        m_Saturation = HslRange::Linear(p.fSaturationLow, p.fSaturationHigh, p.fSaturationOffset,
                                        p.fSaturationClimax, p.fSaturationSoften);
        m_Lightness = HslRange::Linear(p.fLightnessLow, p.fLightnessHigh, p.fLightnessOffset, p.fLightnessClimax,
                                       p.fLightnessSoften);
        return RenderBandRows(m_Destination.m_nHeight, jobIndex, jobCount, reportProgress, m_nProgressPart,
                              m_nProgressParts, [this](int32_t y) { RenderRow(y); });
    }

private:
    static constexpr int A = Work::kAlpha;
    static constexpr int C = Work::kColours;
    static constexpr int N = A + C;
    typedef typename Source::Component T;

    HslRange m_Hue, m_Saturation, m_Lightness;

    // A sample as a fraction of full scale; samples beyond it (a 16-bit
    // host may hand up to 65535) count as full.
    static double Fraction(T v)
    {
        return v >= static_cast<T>(Source::kMax) ? 1.0 : v * (1.0 / Source::kMax);
    }

    template <class View>
    static bool Inside(const View& view, int32_t x, int32_t y)
    {
        return x >= 0 && x < view.m_nWidth && y >= 0 && y < view.m_nHeight;
    }

    // The terms of a host pixel: with transparency every component times the
    // alpha fraction, except the alpha, which is the fraction itself.
    template <class View>
    static void Terms(const View& view, T* pPixel, double* pTerms)
    {
        double q = 1.0;
        if constexpr (A == 1) {
            q = Fraction(view.Alpha(pPixel));
            pTerms[0] = q;
        }
        for (int k = 0; k < C; ++k)
            pTerms[A + k] = Fraction(pPixel[k]) * q;
    }

    double Weight(const double* pTerms) const
    {
        const double* t = pTerms + A;
        double r, g, b;
        if constexpr (C == 3) {
            r = t[0];
            g = t[1];
            b = t[2];
        } else if constexpr (C == 2) {
            r = g = b = (t[0] + t[1]) * 0.5;
        } else {
            r = g = b = t[0];
        }
        double h, s, l;
        RgbToHsl(h, s, l, r, g, b);
        h /= 6.0;
        if (!m_Hue.Contains(h) || !m_Saturation.Contains(s) || !m_Lightness.Contains(l))
            return 0.0;
        return m_Hue.Factor(h) * m_Saturation.Factor(s) * m_Lightness.Factor(l);
    }

    void RenderRow(int32_t y) const
    {
        const int32_t W = m_Destination.m_nWidth;
        const int32_t H = m_Destination.m_nHeight;
        const int32_t ox = (m_Source.m_nWidth - W) / 2;
        const int32_t oy = (m_Source.m_nHeight - H) / 2;
        const int32_t sx = (m_SelectionSource.m_nWidth - W) / 2;
        const int32_t sy = (m_SelectionSource.m_nHeight - H) / 2;
        float* pOut = m_Destination.Row(y);
        for (int32_t x = 0; x < W; ++x, pOut += N) {
            const bool bSourceInside = Inside(m_Source, x + ox, y + oy);
            double terms[N] = {};
            if (!m_Parameters.bUseSelection) {
                if (bSourceInside) {
                    T* pPixel = m_Source.Pixel(x + ox, y + oy);
                    for (int k = 0; k < N; ++k) {
                        double v = 1.0;
                        if (!m_Parameters.bShowSelection) {
                            if constexpr (A == 1)
                                v = Fraction(k == 0 ? m_Source.Alpha(pPixel) : pPixel[k - 1]);
                            else
                                v = Fraction(pPixel[k]);
                        }
                        terms[k] = v;
                    }
                }
                for (int k = 0; k < N; ++k)
                    pOut[k] = static_cast<float>(terms[k]);
                continue;
            }
            double fWeight = 0.0;
            if (Inside(m_SelectionSource, x + sx, y + sy)) {
                double selectionTerms[N];
                Terms(m_SelectionSource, m_SelectionSource.Pixel(x + sx, y + sy), selectionTerms);
                fWeight = Weight(selectionTerms);
            }
            if (bSourceInside)
                Terms(m_Source, m_Source.Pixel(x + ox, y + oy), terms);
            if (m_Parameters.bShowSelection) {
                if constexpr (A == 1)
                    pOut[0] = static_cast<float>(terms[0]);
                for (int k = A; k < N; ++k)
                    pOut[k] = static_cast<float>(fWeight);
            } else {
                for (int k = 0; k < N; ++k)
                    pOut[k] = static_cast<float>(terms[k] * fWeight);
            }
        }
    }
};

#endif
