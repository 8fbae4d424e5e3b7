// What Quadrill's three blurs have in common: the fields that the effect
// fills in every one of them, and the conversion of a result to a stored
// component.
#ifndef PLUGINS_QUADRILL_QUADRILLBLUR_H
#define PLUGINS_QUADRILL_QUADRILLBLUR_H

#include "MapOutsideCoordinate.h"
#include "VelmoraFilter.h"

#include <cstdint>

template <class Image>
class QuadrillBlur : public VelmoraFilter {
public:
    typedef typename Image::Component T;
    static constexpr int MAX = Image::kMax;

    Image m_source;
    Image m_destination;
    // In pixels of the full image; Run divides them by the scales in place,
    // so a blur runs once.
    double m_fRadiusX = 0.0;
    double m_fRadiusY = 0.0;
    // The reduction of the delivered image plus the preview level.
    double m_fScaleX = 1.0;
    double m_fScaleY = 1.0;
    int32_t m_nOutsideX = kOutsideMirror;
    int32_t m_nOutsideY = kOutsideMirror;
    bool m_bGammaCorrection = true;

protected:
    explicit QuadrillBlur(VelmoraHost* pHost) { host = pHost; }

    // Truncated toward zero and held in 0..MAX: a mean a hair below 0 is 0.
    static T ToComponent(double v)
    {
        if (!(v > 0.0))
            return 0;
        if (v >= MAX)
            return static_cast<T>(MAX);
        return static_cast<T>(static_cast<int32_t>(v));
    }

    // With transparency: the colours v (encoded from the premultiplied
    // means, not yet rounded) divided back by the mean transparency fAlpha.
    // Where the brightest colour exceeds the transparency, the transparency
    // is raised to it. Rounding v before the division would multiply its
    // error by MAX / fAlpha.
    template <int C>
    void WriteUnpremultiplied(T* pPixel, double fAlpha, const double (&v)[C]) const
    {
        double M = v[0];
        for (int i = 1; i < C; ++i)
            if (v[i] > M)
                M = v[i];
        const double d = fAlpha + 0.000001;
        double fDivisor = d;
        double fWritten = fAlpha;
        if (M > d) {
            fDivisor = M;
            fWritten = M;
        }
        m_destination.Alpha(pPixel) = ToComponent(fWritten);
        const double q = MAX / fDivisor;
        for (int i = 0; i < C; ++i)
            pPixel[i] = ToComponent(v[i] * q);
    }
};

#endif
