// The compose stage's last colour step: one pixel of the effect (the blend
// pixel) over the host's source pixel (the base pixel) by one of the 23
// transfer modes of the "BlendMode" list. Both records hold straight colours
// on the scale 0 to 1, the alpha first when A is 1; the result replaces the
// base record. With transparency the modes work on premultiplied colours and
// a composite alpha, then turn the composite back into straight colours.
#ifndef PLUGINS_VORTANE_BLENDPIXEL_H
#define PLUGINS_VORTANE_BLENDPIXEL_H

#include "HslColor.h"

#include <cmath>
#include <cstdint>

// The "BlendMode" values.
enum VortaneBlendMode : int32_t {
    BlendNormal = 1,
    BlendMaxWeight,
    BlendScreen,
    BlendOverlay,
    BlendAddition,
    BlendSubtraction,
    BlendMultiply,
    BlendDivide,
    BlendDifference,
    BlendExclusion,
    BlendLighten,
    BlendDarken,
    BlendMaximum,
    BlendMinimum,
    BlendHue,
    BlendSaturation,
    BlendColor,
    BlendLuminosity,
    BlendAlphaAdd,
    BlendAlphaSub,
    BlendAlphaMult,
    BlendAlphaReplace,
    BlendReplace,
};

namespace blend {

template <int C>
inline double Lum(const double* pColours)
{
    if constexpr (C == 3)
        return 0.292687786 * pColours[0] + 0.552149646 * pColours[1] + 0.155162568 * pColours[2];
    else if constexpr (C == 2)
        return 0.5 * pColours[0] + 0.5 * pColours[1];
    else
        return pColours[0];
}

inline double Overlay(double x, double y)
{
    return x < 0.5 ? 2.0 * x * y : 1.0 - 2.0 * (1.0 - x) * (1.0 - y);
}

inline double Clamp01(double v)
{
    // NaN becomes 0 as well.
    return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0;
}

template <int C>
inline double Largest(const double* p)
{
    double m = p[0];
    for (int k = 1; k < C; ++k)
        m = p[k] > m ? p[k] : m;
    return m;
}

// The HSL of the modes hue, saturation, color and luminosity: the blend's
// hue, saturation or lightness with the base's others.
inline void HslMode(int32_t nMode, const double* a, const double* b, double* x)
{
    double ha, sa, la, hb, sb, lb;
    RgbToHsl(ha, sa, la, a[0], a[1], a[2]);
    RgbToHsl(hb, sb, lb, b[0], b[1], b[2]);
    switch (nMode) {
    case BlendHue:
        HslToRgb(x[0], x[1], x[2], hb, sb == 0.0 ? 0.0 : sa, la);
        break;
    case BlendSaturation:
        HslToRgb(x[0], x[1], x[2], ha, sb, la);
        break;
    case BlendColor:
        HslToRgb(x[0], x[1], x[2], hb, sb, la);
        break;
    default:
        HslToRgb(x[0], x[1], x[2], hb, sa, lb);
        break;
    }
}

// The composite of modes 1 to 18: premultiplied colours c and alpha
// fAlpha from the base (alpha aa, straight colours a) and the blend (ab, b).
// False when the mode leaves the base as it is. Without transparency both
// alphas are 1, which makes every formula its plain form exactly.
template <int C>
inline bool Composite(int32_t nMode, double aa, const double* a, double ab, const double* b, double* c,
                      double& fAlpha)
{
    double A[C], B[C];
    for (int k = 0; k < C; ++k) {
        A[k] = a[k] * aa;
        B[k] = b[k] * ab;
    }
    fAlpha = aa;
    switch (nMode) {
    case BlendNormal:
        for (int k = 0; k < C; ++k)
            c[k] = (1.0 - ab) * A[k] + B[k];
        fAlpha = (1.0 - ab) * aa + ab;
        return true;
    case BlendMaxWeight: {
        const double w = ab * Largest<C>(b);
        for (int k = 0; k < C; ++k)
            c[k] = A[k] * (1.0 - w) + B[k] * w;
        return true;
    }
    case BlendScreen:
        for (int k = 0; k < C; ++k)
            c[k] = std::fmin(B[k] + (1.0 - B[k]) * A[k], 1.0);
        return true;
    case BlendOverlay:
        // The base decides the branch.
        for (int k = 0; k < C; ++k)
            c[k] = Clamp01(B[k] * (1.0 - aa) + A[k] * (1.0 - ab) + ab * Overlay(A[k], b[k]));
        fAlpha = Clamp01(aa);
        return true;
    case BlendAddition:
        for (int k = 0; k < C; ++k)
            c[k] = std::fmin(A[k] + B[k], 1.0);
        return true;
    case BlendSubtraction:
        for (int k = 0; k < C; ++k)
            c[k] = std::fmax(A[k] - B[k], 0.0);
        return true;
    case BlendMultiply:
        for (int k = 0; k < C; ++k)
            c[k] = B[k] * (1.0 - aa) + A[k] * (1.0 - ab) + A[k] * B[k];
        fAlpha = ab * (1.0 - aa) + aa;
        return true;
    case BlendDivide:
        for (int k = 0; k < C; ++k)
            c[k] = A[k] * (1.0 - ab) + ab * std::fmin(A[k] * aa / (B[k] + 0.0001), 1.0);
        return true;
    case BlendDifference:
        for (int k = 0; k < C; ++k)
            c[k] = std::fabs(A[k] - B[k]);
        return true;
    case BlendExclusion:
        for (int k = 0; k < C; ++k)
            c[k] = A[k] * (1.0 - B[k]) + (1.0 - A[k]) * B[k];
        return true;
    case BlendLighten:
        for (int k = 0; k < C; ++k)
            c[k] = B[k] > A[k] ? B[k] : A[k];
        return true;
    case BlendDarken:
        for (int k = 0; k < C; ++k)
            c[k] = A[k] * (1.0 - ab) + ab * (B[k] < A[k] ? B[k] : A[k]);
        return true;
    case BlendMaximum:
        if (!(ab * Lum<C>(b) > aa * Lum<C>(a)))
            return false;
        for (int k = 0; k < C; ++k)
            c[k] = B[k];
        return true;
    case BlendMinimum:
        if (!(aa * Lum<C>(a) > ab * Lum<C>(b)))
            return false;
        // The base colour straight, as designed.
        for (int k = 0; k < C; ++k)
            c[k] = a[k] * (1.0 - ab) + B[k] * ab;
        fAlpha = ab;
        return true;
    case BlendHue:
    case BlendSaturation:
    case BlendColor:
    case BlendLuminosity:
        if constexpr (C == 3) {
            double x[3];
            HslMode(nMode, A, B, x);
            for (int k = 0; k < 3; ++k)
                c[k] = B[k] * (1.0 - aa) + A[k] * (1.0 - ab) + ab * x[k];
            fAlpha = ab * (1.0 - aa) + aa;
            return true;
        } else {
            // One and two colours have no hue.
            return false;
        }
    default:
        return false;
    }
}

// Turns a premultiplied composite back into straight colours; a composite
// colour above the composite alpha raises the alpha to it.
template <int C>
inline void Normalise(double* pPixel, double fAlpha, const double* c)
{
    const double m = Largest<C>(c);
    const double d = fAlpha + 0.000001;
    if (d >= m) {
        pPixel[0] = fAlpha;
        for (int k = 0; k < C; ++k)
            pPixel[1 + k] = c[k] * (1.0 / d);
    } else {
        pPixel[0] = m;
        for (int k = 0; k < C; ++k)
            pPixel[1 + k] = c[k] * (1.0 / m);
    }
}

// With transparency: pBase and pBlend hold the alpha first.
template <int C>
inline void Transparent(double* pBase, const double* pBlend, int32_t nMode)
{
    const double aa = pBase[0];
    const double ab = pBlend[0];
    const double* b = pBlend + 1;
    switch (nMode) {
    case BlendAlphaAdd:
        pBase[0] = Clamp01(aa + ab * Lum<C>(b));
        return;
    case BlendAlphaSub:
        pBase[0] = std::fmax(aa - ab * Lum<C>(b), 0.0);
        return;
    case BlendAlphaMult:
        pBase[0] = Clamp01(aa * ab * Lum<C>(b));
        return;
    case BlendAlphaReplace:
        pBase[0] = Clamp01(ab * Lum<C>(b));
        return;
    default:
        break;
    }
    double c[C], fAlpha;
    if (!Composite<C>(nMode, aa, pBase + 1, ab, b, c, fAlpha))
        return;
    if (nMode == BlendNormal) {
        // Both alphas 0: nothing to divide by, and nothing to show.
        const double fScale = fAlpha != 0.0 ? 1.0 / fAlpha : 0.0;
        pBase[0] = fAlpha;
        for (int k = 0; k < C; ++k)
            pBase[1 + k] = c[k] * fScale;
        return;
    }
    Normalise<C>(pBase, fAlpha, c);
}

// Without transparency: the composite of opaque pixels is the result; the
// alpha modes have no alpha to work on.
template <int C>
inline void Opaque(double* a, const double* b, int32_t nMode)
{
    double c[C], fAlpha;
    if (Composite<C>(nMode, 1.0, a, 1.0, b, c, fAlpha)) {
        for (int k = 0; k < C; ++k)
            a[k] = c[k];
    }
}

}  // namespace blend

// Blends pBlend over pBase by nMode (1 to 23; any other value replaces the
// base by the blend, as 23 does). Every component of the result is finite
// and within 0 to 1: the HSL modes can raise a composite above 1, and
// records from outside that range must not reach the host's samples.
template <int A, int C>
inline void BlendPixel(double* pBase, const double* pBlend, int32_t nMode)
{
    if (nMode < BlendNormal || nMode >= BlendReplace) {
        for (int k = 0; k < A + C; ++k)
            pBase[k] = pBlend[k];
    } else if constexpr (A == 1) {
        blend::Transparent<C>(pBase, pBlend, nMode);
    } else {
        blend::Opaque<C>(pBase, pBlend, nMode);
    }
    for (int k = 0; k < A + C; ++k)
        pBase[k] = blend::Clamp01(pBase[k]);
}

#endif
