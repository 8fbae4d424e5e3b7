#include "OrbelleFilter.h"

#include "MapOutsideCoordinate.h"
#include "SampleBilinear.h"
#include "pfRunValues.h"

#include <cmath>
#include <cstring>

namespace {

// The format's scale as the arithmetic uses it. Reciprocals are multiplied
// by, never divided by, and are written out, so that every build rounds them
// alike and native and Windows renders agree bit for bit.
template <int MAX>
struct OrbelleScale;

template <>
struct OrbelleScale<255> {
    static constexpr double kMax = 255.0;
    static constexpr double kInvMax = 0.00392156862745098;
    static constexpr double kMax2 = 65025.0;
    static constexpr double kInvMax2 = 1.5378700499807765e-05;
    static constexpr double kMax2PlusMax = 65280.0;
};

template <>
struct OrbelleScale<32768> {
    static constexpr double kMax = 32768.0;
    static constexpr double kInvMax = 3.0517578125e-05;
    static constexpr double kMax2 = 1073741824.0;
    static constexpr double kInvMax2 = 9.313225746154785e-10;
    static constexpr double kMax2PlusMax = 1073774592.0;
};

// NaN lands on 0 like a negative value, so nothing undefined reaches the
// conversion to the component type.
inline double ClampToScale(double v, double fMax)
{
    if (!(v > 0.0))
        return 0.0;
    return v > fMax ? fMax : v;
}

// The curves are 1 by default. pow(x, 1) is x exactly under any pow that
// is accurate to within one unit in the last place, so skipping the call
// changes no bit and saves three calls per pixel of the ball.
inline double PowCurve(double x, double fCurve)
{
    return fCurve == 1.0 ? x : std::pow(x, fCurve);
}

// Where the refracted ray meets the backdrop along one axis. An offset that
// overflowed (a huge Refraction) points nowhere in the image: it counts as
// outside, which paints the outside colour in mode 0 and reads the edge it
// points to in every other mode, so the sampler never leaves the image.
inline bool MapBackdropCoordinate(double& v, int32_t n, int32_t nMode)
{
    if (!std::isfinite(v)) {
        if (nMode != kOutsideColor)
            v = v > 0.0 ? n - 1.0 : 0.0;
        return false;
    }
    return MapOutsideCoordinate(v, n, nMode);
}

}  // namespace

// Everything a job derives from the fields before its first row.
template <class Image>
struct OrbelleFilter<Image>::Scene {
    int32_t nWidth;
    int32_t nHeight;
    int32_t nBackdropWidth;
    int32_t nBackdropHeight;
    bool bBackdrop;  // false for an empty backdrop: everything seen through is outside
    int32_t nOutsideMode;  // 0 outside colour, 1 clamp, 2 mirror, 3 repeat
    int32_t nSubSamples;  // per axis, 1 to kMaxSubSamples
    double fCentreX;
    double fCentreY;
    double aLight[3];
    double aOutside[3];
    double aMaterial[3];
    double fRefraction;
    bool bRimFirst;
    double fTransparencyFresnel;
    double fLightX;
    double fLightY;
    double fLightZ;
    double fRadius;  // the larger radius
    double fRatio;  // smaller over larger radius
    double fStretchA;
    double fStretchB;
    double fInvRadius;
    double fSin;
    double fCos;
    double fExponent;
    double fWidthScaled;  // W x scale, H x scale of the refraction
    double fHeightScaled;
    double fBackdropOffsetX;  // centres a backdrop of another size
    double fBackdropOffsetY;
    // Beyond this distance from the centre (scaled units) every rim
    // distance is at most -1; negative when no bound can be trusted.
    double fReach;
};

// Per pixel: lighting sums over the sub-samples inside the ball, and the
// backdrop seen through them (premultiplied where there is transparency).
template <class Image>
struct OrbelleFilter<Image>::Sums {
    double fLit = 0.0;  // diffuse and highlight
    double fBack = 0.0;  // light through the body from behind
    double fHeight = 0.0;
    double fAlpha = 0.0;
    double aColour[Image::kColours] = {};
};

template <class Image>
int32_t OrbelleFilter<Image>::Run(int32_t nProgressPart, int32_t nProgressParts)
{
    m_nProgressPart = nProgressPart;
    m_nProgressParts = nProgressParts;
    return host->RunParallel(m_Source.m_nHeight, this, &BandJob);
}

template <class Image>
int32_t OrbelleFilter<Image>::BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
{
    return CopyAndRenderBand<OrbelleFilter>(context, jobIndex, jobCount, isCallingThread);
}

template <class Image>
int32_t OrbelleFilter<Image>::RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    typedef OrbelleScale<Image::kMax> Scale;
    Scene s;
    s.nWidth = m_Destination.m_nWidth;
    s.nHeight = m_Destination.m_nHeight;
    s.nBackdropWidth = m_Backdrop.m_nWidth;
    s.nBackdropHeight = m_Backdrop.m_nHeight;
    s.bBackdrop = m_Backdrop.m_bPresent && s.nBackdropWidth > 0 && s.nBackdropHeight > 0;
    // A mode beyond the list would read unmapped coordinates; it means the
    // outside colour, as it does to MapOutsideCoordinate.
    s.nOutsideMode = m_nOutsideMode - 1;
    if (s.nOutsideMode < kOutsideColor || s.nOutsideMode > kOutsideRepeat)
        s.nOutsideMode = kOutsideColor;
    // The run function's count is within range already; an object filled
    // by hand is held to it here, once per band.
    s.nSubSamples = pfSubSamplesWithin(m_nSubSamples, kMaxSubSamples);

    const double W = s.nWidth;
    const double H = s.nHeight;
    s.fCentreX = pfPositionInRender(m_fPositionX, s.nWidth);
    s.fCentreY = pfPositionInRender(m_fPositionY, s.nHeight);

    const double aLight[3] = {m_fLightRed, m_fLightGreen, m_fLightBlue};
    const double aOutside[3] = {m_fOutsideRed, m_fOutsideGreen, m_fOutsideBlue};
    const double aMaterial[3] = {m_fMaterialRed, m_fMaterialGreen, m_fMaterialBlue};
    for (int k = 0; k < 3; ++k) {
        s.aLight[k] = aLight[k] * Scale::kMax;
        s.aOutside[k] = aOutside[k] * Scale::kMax;
        s.aMaterial[k] = aMaterial[k] * Scale::kMax;
    }

    // Sizes follow the canvas (H/480 + W/640), so the ball keeps its place
    // in the picture at every preview zoom.
    const double g = H * 0.0020833333333333333 + W * 0.0015625;
    const double rx = m_fScaleX * m_fRadiusX * g;
    const double ry = m_fScaleY * m_fRadiusY * g;
    s.fRefraction = g * (m_fScaleY + m_fScaleX) * m_fRefraction;

    s.bRimFirst = m_fTransparencyFresnel < 0.0;
    s.fTransparencyFresnel = std::fabs(m_fTransparencyFresnel);

    const double fSinPhi = std::sin(m_fLightDirection);
    const double fCosPhi = std::cos(m_fLightDirection);
    const double fSinPsi = std::sin(m_fLightInclination);
    s.fLightX = fSinPhi * fSinPsi;
    s.fLightY = fCosPhi * fSinPsi;
    s.fLightZ = std::cos(m_fLightInclination);

    // A zero radius makes the ratio or a stretch undefined, so every rim
    // distance is NaN and every pixel an outside pixel.
    if (ry > rx) {
        s.fRadius = ry;
        s.fRatio = rx / ry;
        s.fStretchA = ry / rx;
        s.fStretchB = 1.0;
    } else {
        s.fRadius = rx;
        s.fRatio = ry / rx;
        s.fStretchA = 1.0;
        s.fStretchB = rx / ry;
    }
    s.fInvRadius = 1.0 / s.fRadius;
    s.fSin = std::sin(m_fDirection);
    s.fCos = std::cos(m_fDirection);
    s.fExponent = 100.0 * m_fGlossiness;

    s.fWidthScaled = pfWholeImageExtent(s.nWidth, m_fScaleX);
    s.fHeightScaled = pfWholeImageExtent(s.nHeight, m_fScaleY);
    s.fBackdropOffsetX = static_cast<double>(s.nWidth - s.nBackdropWidth) * 0.5;
    s.fBackdropOffsetY = static_cast<double>(s.nHeight - s.nBackdropHeight) * 0.5;

    // The stretched, turned offset (a, b) is never shorter than (u, v), so no
    // pixel farther than rmax + 1/ratio from the centre can reach d > -1.
    // The margin covers rounding many times over; with it, pixels beyond
    // the reach are copied without their rim distance, with the same result.
    s.fReach = (s.fRadius + 1.0 / s.fRatio) * (1.0 + 1e-9) + 2.0;
    if (!(std::isfinite(s.fReach) && std::isfinite(s.fCentreX) && std::isfinite(s.fCentreY) && m_fScaleX > 0.0 &&
          std::isfinite(m_fScaleX) && m_fScaleY > 0.0 && std::isfinite(m_fScaleY) && s.fStretchA >= 1.0 &&
          s.fStretchB >= 1.0))
        s.fReach = -1.0;

    if (s.nWidth <= 0)
        return host->NoError();
    return RenderBandRows(s.nHeight, jobIndex, jobCount, reportProgress, m_nProgressPart, m_nProgressParts,
                          [this, &s](int32_t y) { RenderRow(s, y); });
}

template <class Image>
void OrbelleFilter<Image>::RenderRow(const Scene& s, int32_t y) const
{
    typedef typename Image::Component T;
    T* pSource = m_Source.Pixel(0, y);
    T* pDestination = m_Destination.Pixel(0, y);
    const double v = (y - s.fCentreY) * m_fScaleY;

    // Columns [nFirst, nEnd) may touch the ball; the rest are copied.
    int32_t nFirst = 0;
    int32_t nEnd = s.nWidth;
    if (s.fReach >= 0.0) {
        if (std::fabs(v) >= s.fReach) {
            nEnd = 0;
        } else {
            const double fHalf = std::sqrt(s.fReach * s.fReach - v * v) / m_fScaleX;
            const double fFirst = std::floor(s.fCentreX - fHalf) - 1.0;
            const double fEnd = std::ceil(s.fCentreX + fHalf) + 2.0;
            nFirst = fFirst <= 0.0 ? 0 : fFirst >= s.nWidth ? s.nWidth : static_cast<int32_t>(fFirst);
            nEnd = fEnd <= nFirst ? nFirst : fEnd >= s.nWidth ? s.nWidth : static_cast<int32_t>(fEnd);
        }
    }

    CopyOutsidePixels(pSource, pDestination, nFirst);
    pSource = m_Source.PixelInRow(m_Source.Row(y), nFirst);
    pDestination = m_Destination.PixelInRow(m_Destination.Row(y), nFirst);
    for (int32_t x = nFirst; x < nEnd; ++x) {
        const double u = (x - s.fCentreX) * m_fScaleX;
        const double a = (u * s.fCos - v * s.fSin) * s.fStretchA;
        const double b = (v * s.fCos + u * s.fSin) * s.fStretchB;
        // Signed distance of the pixel centre from the edge, positive inside.
        const double d = (s.fRadius - std::sqrt(a * a + b * b)) * s.fRatio;

        int64_t nCount = 0;
        int64_t nSamples = 0;
        Sums sums;
        if (d > -1.0) {
            int32_t n = s.nSubSamples;
            if (std::fabs(d) <= 1.0 && n < 5)
                n = 5;
            nSamples = static_cast<int64_t>(n) * n;
            nCount = SamplePixel(s, x, y, n, sums);
        }
        if (nCount > 0)
            ShadePixel(s, sums, nCount, nSamples, pSource, pDestination);
        else
            CopyOutsidePixel(pSource, pDestination);
        pSource = m_Source.Next(pSource);
        pDestination = m_Destination.Next(pDestination);
    }
    CopyOutsidePixels(pSource, pDestination, s.nWidth - nEnd);
}

template <class Image>
int64_t OrbelleFilter<Image>::SamplePixel(const Scene& s, int32_t x, int32_t y, int32_t n, Sums& sums) const
{
    typedef OrbelleScale<Image::kMax> Scale;
    constexpr int A = Image::kAlpha;
    constexpr int C = Image::kColours;

    const double fStep = 1.0 / n;
    const double fHalf = 0.5 * fStep;
    const double fLeft = (x - 0.5) + fHalf;
    const double fTop = (y - 0.5) + fHalf;
    int64_t nCount = 0;
    for (int32_t j = 0; j < n; ++j) {
        const double py = fTop + j * fStep;
        const double v = (py - s.fCentreY) * m_fScaleY * s.fInvRadius;
        for (int32_t i = 0; i < n; ++i) {
            const double px = fLeft + i * fStep;
            const double u = (px - s.fCentreX) * m_fScaleX * s.fInvRadius;
            const double a = (s.fCos * u - v * s.fSin) * s.fStretchA;
            const double b = (v * s.fCos + u * s.fSin) * s.fStretchB;
            // Back into the image's orientation: the unit disc is the ellipse.
            const double X = a * s.fCos + b * s.fSin;
            const double Y = b * s.fCos - a * s.fSin;
            const double h = 1.0 - X * X - Y * Y;
            if (!(h > 0.0))
                continue;

            const double Z = std::sqrt(h);
            ++nCount;
            sums.fHeight += Z;

            // Highlight: the normal's mirror direction against the light,
            // and against the light mirrored through the viewing axis for
            // what shines through from behind.
            const double NL = X * s.fLightX + (s.fLightZ * Z + Y * s.fLightY);
            const double Qx = 2.0 * NL * X;
            const double Qy = 2.0 * NL * Y;
            const double Qz = 2.0 * NL * Z + 1.0;
            const double q = 1.0 / std::sqrt(Qx * Qx + Qy * Qy + Qz * Qz);
            const double Hx = Qx * q;
            const double Hy = Qy * q;
            const double Hz = Qz * q;
            double s1 = std::pow(s.fLightX * Hx + Hz * s.fLightZ + s.fLightY * Hy, s.fExponent);
            double s2 = std::pow(Hz * s.fLightZ - s.fLightX * Hx - s.fLightY * Hy, s.fExponent);
            // A negative base under a fractional exponent gives NaN: no light.
            if (!(s1 >= 0.0))
                s1 = 0.0;
            if (!(s2 >= 0.0))
                s2 = 0.0;
            if (NL >= 0.0) {
                sums.fLit += (s1 * m_fSpecular + NL * m_fDiffuse) * Scale::kMax;
                sums.fBack += s2 * m_fTransparency * m_fBackLight * m_fSpecular * Scale::kMax;
            } else {
                sums.fBack += ((s1 + s2) * m_fSpecular - NL * m_fDiffuse) * m_fTransparency * m_fBackLight *
                              Scale::kMax;
            }

            // Refraction: the displacement grows toward the rim as 1/Z.
            const double f = s.fWidthScaled / (s.fHeightScaled * Z) * s.fRefraction;
            double bx = px - f * X / m_fScaleX - s.fBackdropOffsetX;
            double by = py - f * Y / m_fScaleY - s.fBackdropOffsetY;
            bool bSampled = false;
            if (s.bBackdrop) {
                const bool bInsideY = MapBackdropCoordinate(by, s.nBackdropHeight, s.nOutsideMode);
                const bool bInsideX = MapBackdropCoordinate(bx, s.nBackdropWidth, s.nOutsideMode);
                bSampled = s.nOutsideMode != kOutsideColor || (bInsideX && bInsideY);
            }
            if (bSampled) {
                double aSample[A + C];
                SampleBilinear(m_Backdrop, bx, by, aSample);
                if (A) {
                    const double w = aSample[0] * Scale::kInvMax;
                    sums.fAlpha += aSample[0];
                    for (int k = 0; k < C; ++k)
                        sums.aColour[k] += aSample[A + k] * w;
                } else {
                    for (int k = 0; k < C; ++k)
                        sums.aColour[k] += aSample[k];
                }
            } else {
                if (A)
                    sums.fAlpha += Scale::kMax;
                for (int k = 0; k < C; ++k)
                    sums.aColour[k] += s.aOutside[k];
            }
        }
    }
    return nCount;
}

template <class Image>
void OrbelleFilter<Image>::ShadePixel(const Scene& s, const Sums& sums, int64_t nCount, int64_t nSamples,
                                      const typename Image::Component* pSource,
                                      typename Image::Component* pDestination) const
{
    typedef OrbelleScale<Image::kMax> Scale;
    typedef typename Image::Component T;
    constexpr int C = Image::kColours;
    const double fMax = Scale::kMax;

    const double inv = 1.0 / static_cast<double>(nCount);
    const double mA = sums.fLit * inv;
    const double mB = sums.fBack * inv;
    const double mZ = sums.fHeight * inv;
    const double t = 1.0 - mZ;  // 0 at the centre, toward 1 at the rim

    // The material turns white toward the rim.
    const double cf = PowCurve(t, m_fColorFresnelCurve) * m_fColorFresnel;
    const double tp = m_fTransparency -
                      PowCurve(s.bRimFirst ? t : mZ, m_fTransparencyFresnelCurve) * s.fTransparencyFresnel *
                          m_fTransparency;
    const double fr = PowCurve(t, m_fFresnelCurve) * m_fFresnel;

    double out[C];
    for (int k = 0; k < C; ++k) {
        const double L = s.aLight[k];
        const double P = (1.0 - cf) * s.aMaterial[k] + cf * fMax;
        const double V = P * (inv * sums.aColour[k]) * Scale::kInvMax;
        const double Tk = tp * V + (1.0 - tp) * P;
        out[k] = ((P * L * mB + mA * fMax * L) * (1.0 - fr) + Tk * (L + Scale::kMax2)) * Scale::kInvMax2 - fr * Tk;
        out[k] = ClampToScale(out[k], fMax);
    }

    const bool bRim = nCount < nSamples;
    const double cov = bRim ? static_cast<double>(nCount) / static_cast<double>(nSamples) : 1.0;

    if (!Image::kAlpha) {
        for (int k = 0; k < C; ++k) {
            double o = out[k];
            if (bRim) {
                if (m_bSphereOnly)
                    o = o * cov;
                else
                    o = ClampToScale(o * cov + pSource[k] * (1.0 - cov), fMax);
            }
            pDestination[k] = static_cast<T>(static_cast<int32_t>(o));
        }
        return;
    }

    // Transparency follows the colour formula with white light and material
    // and no Fresnel darkening; the colours above are premultiplied.
    const double Pa = fMax * (1.0 - cf) + cf * fMax;
    const double Va = Pa * (inv * sums.fAlpha) * Scale::kInvMax;
    const double Ta = tp * Va + (1.0 - tp) * Pa;
    double outA = (mA * fMax * fMax + Pa * fMax * mB + Ta * Scale::kMax2PlusMax) * Scale::kInvMax2;
    outA = ClampToScale(outA, fMax);

    if (bRim) {
        if (m_bSphereOnly) {
            outA = outA * cov;
            for (int k = 0; k < C; ++k)
                out[k] = out[k] * cov;
        } else {
            const double sa = pSource[m_Source.m_nAlphaOffset];
            const double w = sa * Scale::kInvMax;
            outA = ClampToScale(sa * (1.0 - cov) + outA * cov, fMax);
            for (int k = 0; k < C; ++k)
                out[k] = ClampToScale((pSource[k] * w) * (1.0 - cov) + out[k] * cov, fMax);
        }
    }

    // Back from premultiplied colour; a colour brighter than the
    // transparency raises the transparency to it.
    const double delta = outA + 1e-06;
    double m = out[0];
    for (int k = 1; k < C; ++k)
        if (out[k] > m)
            m = out[k];
    double factor;
    if (m <= delta) {
        factor = fMax / delta;
    } else {
        outA = m;
        factor = fMax / m;
    }
    pDestination[m_Destination.m_nAlphaOffset] = static_cast<T>(static_cast<int32_t>(outA));
    for (int k = 0; k < C; ++k)
        pDestination[k] = static_cast<T>(static_cast<int32_t>(out[k] * factor));
}

template <class Image>
void OrbelleFilter<Image>::CopyOutsidePixel(const typename Image::Component* pSource,
                                            typename Image::Component* pDestination) const
{
    for (int k = 0; k < Image::kColours; ++k)
        pDestination[k] = m_bSphereOnly ? 0 : pSource[k];
    if (Image::kAlpha)
        pDestination[m_Destination.m_nAlphaOffset] = m_bSphereOnly ? 0 : pSource[m_Source.m_nAlphaOffset];
}

template <class Image>
void OrbelleFilter<Image>::CopyOutsidePixels(typename Image::Component* pSource,
                                             typename Image::Component* pDestination, int32_t nCount) const
{
    typedef typename Image::Component T;
    constexpr int32_t kTightStep = (Image::kColours + Image::kAlpha) * static_cast<int32_t>(sizeof(T));
    // Most rows lie mostly outside the ball. When both images hold exactly
    // the format's planes, a run of pixels is one block of memory.
    const bool bTight = m_Source.m_nPixelStep == kTightStep && m_Destination.m_nPixelStep == kTightStep &&
                        (!Image::kAlpha || (m_Source.m_nAlphaOffset == Image::kColours &&
                                            m_Destination.m_nAlphaOffset == Image::kColours));
    if (nCount <= 0)
        return;
    if (bTight) {
        const size_t nBytes = static_cast<size_t>(nCount) * kTightStep;
        if (m_bSphereOnly)
            std::memset(pDestination, 0, nBytes);
        else
            std::memmove(pDestination, pSource, nBytes);
        return;
    }
    for (int32_t i = 0; i < nCount; ++i) {
        CopyOutsidePixel(pSource, pDestination);
        pSource = m_Source.Next(pSource);
        pDestination = m_Destination.Next(pDestination);
    }
}

#define PF_DEFINE_ORBELLE_FILTER(n, T, A, C, MAX) template class OrbelleFilter<DynamicRgbA<0, T, A, C, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_ORBELLE_FILTER)
#undef PF_DEFINE_ORBELLE_FILTER
