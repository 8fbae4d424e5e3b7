// Quadrill's effect for one render: turns Radius and Aspect into a
// horizontal and a vertical radius scaled to the image, and runs the one
// blur that the mode and the selection call for. Everything runs on the
// calling thread, the host's.
#ifndef PLUGINS_QUADRILL_QUADRILLEFFECT_H
#define PLUGINS_QUADRILL_QUADRILLEFFECT_H

#include "AbberationBlurFilter.h"
#include "MaskedQuadrillFilter.h"
#include "QuadrillFilter.h"
#include "VelmoraFilter.h"
#include "pfRunValues.h"

#include <cstdint>

// The two radii in pixels of the full image: Radius split by Aspect (all
// horizontal at 1, all vertical at -1) and grown with the image against a
// 640 x 480 one (W and H delivered, each times its scale).
struct QuadrillRadii {
    double fX;
    double fY;
};

inline QuadrillRadii QuadrillEffectRadii(double fRadius, double fAspect, int32_t W, int32_t H, double fScaleX,
                                         double fScaleY)
{
    const double a = fAspect / 2.0 + 0.5;
    const double kX = (a * 2.0) * fRadius;
    const double kY = (2.0 * (1.0 - a)) * fRadius;
    const double s = pfWholeImageExtent(H, fScaleY) / 480.0 + pfWholeImageExtent(W, fScaleX) / 640.0;
    return QuadrillRadii{s * kX, s * kY};
}

// What a render of the blur takes from the parameters and the render's
// scale, the same in every pixel format: the run function reads it once.
struct QuadrillValues {
    double m_fRadius = 5.0;
    double m_fAspect = 0.0;
    double m_fFocus = 0.0;
    int32_t m_nOutsideX = kOutsideMirror;
    int32_t m_nOutsideY = kOutsideMirror;
    int32_t m_nMode = 1;
    bool m_bGammaCorrection = true;
    bool m_bInvertX = false;
    bool m_bInvertY = false;
    int32_t m_nMaskChannel = 1;
    double m_fScaleX = 1.0;
    double m_fScaleY = 1.0;
};

template <class Image, class Mask>
class QuadrillEffect : public VelmoraFilter, public QuadrillValues {
public:
    explicit QuadrillEffect(VelmoraHost* pHost) { host = pHost; }
    QuadrillEffect(VelmoraHost* pHost, const QuadrillValues& values) : QuadrillValues(values) { host = pHost; }

    Image m_source;
    Image m_destination;
    Mask m_mask;

    // The blur always reports over the whole bar.
    int32_t Run(int32_t, int32_t) override
    {
        const QuadrillRadii radii = QuadrillEffectRadii(m_fRadius, m_fAspect, m_destination.m_nWidth,
                                                        m_destination.m_nHeight, m_fScaleX, m_fScaleY);
        if (m_nMode != 1) {
            AbberationBlurFilter<Image, Mask> blur(host);
            Fill(blur, radii);
            blur.m_mask = m_mask;
            blur.m_fFocus = m_fFocus;
            blur.m_nMaskChannel = m_nMaskChannel;
            blur.m_bInvertX = m_bInvertX;
            blur.m_bInvertY = m_bInvertY;
            return blur.Run(0, 1);
        }
        if (m_mask.m_bPresent) {
            MaskedQuadrillFilter<Image, Mask> blur(host);
            Fill(blur, radii);
            blur.m_mask = m_mask;
            blur.m_fFocus = m_fFocus;
            blur.m_nMaskChannel = m_nMaskChannel;
            return blur.Run(0, 1);
        }
        QuadrillFilter<Image> blur(host);
        Fill(blur, radii);
        return blur.Run(0, 1);
    }

private:
    // The fields that every blur has.
    void Fill(QuadrillBlur<Image>& blur, const QuadrillRadii& radii) const
    {
        blur.m_source = m_source;
        blur.m_destination = m_destination;
        blur.m_fRadiusX = radii.fX;
        blur.m_fRadiusY = radii.fY;
        blur.m_fScaleX = m_fScaleX;
        blur.m_fScaleY = m_fScaleY;
        blur.m_nOutsideX = m_nOutsideX;
        blur.m_nOutsideY = m_nOutsideY;
        blur.m_bGammaCorrection = m_bGammaCorrection;
    }
};

#endif
