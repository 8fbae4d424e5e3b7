// One colour between red, green, blue and hue, saturation, lightness, and the
// compose stage's shift of hue, saturation and lightness. Hue runs in
// sextants [0, 6): 0 red, 2 green, 4 blue. Components are doubles on the
// scale 0 to 1; the callers keep them there, which keeps the divisors of
// RgbToHsl away from 0.
#ifndef PLUGINS_VORTANE_HSLCOLOR_H
#define PLUGINS_VORTANE_HSLCOLOR_H

#include <algorithm>
#include <cmath>

inline void RgbToHsl(double& fHue, double& fSaturation, double& fLightness, double fRed, double fGreen, double fBlue)
{
    const double fMax = std::max(fRed, std::max(fGreen, fBlue));
    const double fMin = std::min(fRed, std::min(fGreen, fBlue));
    fLightness = (fMax + fMin) * 0.5;
    if (fMax == fMin) {
        fHue = 0.0;
        fSaturation = 0.0;
        return;
    }
    const double d = fMax - fMin;
    fSaturation = fLightness <= 0.5 ? d / (fMax + fMin) : d / (2.0 - fMax - fMin);
    // Ties go to red before green before blue.
    if (fRed == fMax)
        fHue = (fGreen - fBlue) / d;
    else if (fGreen == fMax)
        fHue = 2.0 + (fBlue - fRed) / d;
    else
        fHue = 4.0 + (fRed - fGreen) / d;
    if (fHue < 0.0)
        fHue += 6.0;
}

inline double HueToChannel(double m1, double m2, double fHue)
{
    if (fHue < 0.0)
        fHue += 6.0;
    else if (fHue > 6.0)
        fHue -= 6.0;
    if (fHue < 1.0)
        return m1 + (m2 - m1) * fHue;
    if (fHue < 3.0)
        return m2;
    if (fHue < 4.0)
        return m1 + (m2 - m1) * (4.0 - fHue);
    return m1;
}

// The results are single-precision values held in doubles.
inline void HslToRgb(double& fRed, double& fGreen, double& fBlue, double fHue, double fSaturation, double fLightness)
{
    const double m2 = fLightness <= 0.5 ? fLightness * (1.0 + fSaturation)
                                        : fLightness + fSaturation - fLightness * fSaturation;
    const double m1 = 2.0 * fLightness - m2;
    if (fSaturation == 0.0) {
        fRed = fGreen = fBlue = static_cast<float>(fLightness);
        return;
    }
    fRed = static_cast<float>(HueToChannel(m1, m2, fHue + 2.0));
    fGreen = static_cast<float>(HueToChannel(m1, m2, fHue));
    fBlue = static_cast<float>(HueToChannel(m1, m2, fHue - 2.0));
}

// Turns the hue by up to half a turn, moves the saturation toward 1 or 0
// and the channels toward white or black. A raised saturation is damped by
// the pixel's chroma, so that nearly grey pixels do not flare into colour;
// a pixel of hue exactly 0 keeps its saturation. pPixel holds the alpha first
// when A is 1, then red, green and blue; the alpha is not touched.
template <int A>
inline void AlterColor(double* pPixel, double fHueAmount, double fSaturationAmount, double fLightnessAmount)
{
    double& r = pPixel[A];
    double& g = pPixel[A + 1];
    double& b = pPixel[A + 2];
    double h, s, l;
    RgbToHsl(h, s, l, r, g, b);

    double fAmount = fSaturationAmount;
    if (fSaturationAmount > 0.0) {
        const double fChroma = std::max(std::fabs(r - g), std::max(std::fabs(r - b), std::fabs(g - b)));
        const double p1 = std::pow(fSaturationAmount, 100000000.0);
        const double p2 = std::pow(0.00000001, fChroma);
        fAmount = p1 * fSaturationAmount + (1.0 - p1) * (1.0 - p2) * fSaturationAmount;
    }
    if (h != 0.0)
        s = fAmount > 0.0 ? s + (1.0 - s) * fAmount : s + s * fAmount;

    h += 3.0 * fHueAmount;
    if (h > 6.0)
        h -= 6.0;
    else if (h < 0.0)
        h += 6.0;

    HslToRgb(r, g, b, h, s, l);
    if (fLightnessAmount < 0.0) {
        r += r * fLightnessAmount;
        g += g * fLightnessAmount;
        b += b * fLightnessAmount;
    } else {
        r += (1.0 - r) * fLightnessAmount;
        g += (1.0 - g) * fLightnessAmount;
        b += (1.0 - b) * fLightnessAmount;
    }
}

#endif
