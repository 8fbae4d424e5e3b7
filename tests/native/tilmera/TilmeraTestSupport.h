// What the Tilmera tests share: host-like images of every format (the
// mosaic tests' buffers), the effect filled the way the run function fills
// it, and a model of the plane in closed form, written from the geometry
// rather than from the renderer's matrices, with its own fold of the tile
// coordinates and its own bilinear read, to check the renderer against.
#ifndef TESTS_TILMERA_TILMERATESTSUPPORT_H
#define TESTS_TILMERA_TILMERATESTSUPPORT_H

#include "../tessaro/TessaroTestSupport.h"
#include "../tessaro/ThreadedHost.h"
#include "TilmeraFilter.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// The panel's values, converted as the run function converts them.
struct PlaneSettings {
    double fOriginX = 0.5;  // fraction of the width
    double fOriginY = 0.5;
    double fSize = 0.5;
    double fRepeatX = 2.0;
    double fRepeatY = 2.0;
    double fAspect = 0.0;
    double fOrientation = 0.0;  // degrees
    double fPlaneOrientation = 0.0;
    double fPlaneAxis = 0.0;
    double fShearOrientation = 0.0;
    double fShear = 0.0;
    double fFalloff = 0.2;
    double fFalloffCurve = 1.5;
    int32_t nOutsideX = 2;
    int32_t nOutsideY = 2;
    double fRed = 0.0;
    double fGreen = 0.0;
    double fBlue = 0.0;
    int32_t nAntialias = 0;
    double fScale = 1.0;  // the host's reduction, both ways
};

template <class Format>
using PlaneFilter = TilmeraFilter<typename Format::Image>;

constexpr double kRadiansPerDegree = 0.017453292519943295;

template <class Format>
void Configure(PlaneFilter<Format>& filter, const PlaneSettings& settings, const typename Format::Image& source,
               const typename Format::Image& destination)
{
    filter.m_source = source;
    filter.m_destination = destination;
    filter.m_fOriginX = settings.fOriginX * source.m_nWidth;
    filter.m_fOriginY = settings.fOriginY * source.m_nHeight;
    filter.m_fRepeatX = settings.fRepeatX + 0.5;
    filter.m_fRepeatY = settings.fRepeatY + 0.5;
    filter.m_fOrientation = settings.fOrientation * kRadiansPerDegree;
    filter.m_fPlaneOrientation = settings.fPlaneOrientation * kRadiansPerDegree;
    filter.m_fPlaneAxis = settings.fPlaneAxis * kRadiansPerDegree;
    filter.m_fShearOrientation = settings.fShearOrientation * kRadiansPerDegree;
    filter.m_fInvSize = 1.0 / settings.fSize;
    filter.m_fAspect = settings.fAspect;
    filter.m_fFocalFactor = 0.5;
    filter.m_fDepthLimit = 700.0;
    filter.m_fFalloff = settings.fFalloff;
    filter.m_fFalloffCurve = settings.fFalloffCurve;
    filter.m_fShear = settings.fShear;
    filter.m_nOutsideX = settings.nOutsideX;
    filter.m_nOutsideY = settings.nOutsideY;
    filter.m_fOutsideColor[0] = 1.0;
    filter.m_fOutsideColor[1] = settings.fRed;
    filter.m_fOutsideColor[2] = settings.fGreen;
    filter.m_fOutsideColor[3] = settings.fBlue;
    filter.m_nSubSamples = settings.nAntialias + 1;
    filter.m_fScaleX = settings.fScale;
    filter.m_fScaleY = settings.fScale;
}

// A whole render; adjust may change fields after the settings are applied.
template <class Format>
int32_t RenderPlane(VelmoraHost& host, PixelBuffer<Format>& source, PixelBuffer<Format>& destination,
                    const PlaneSettings& settings, const std::function<void(PlaneFilter<Format>&)>& adjust = nullptr)
{
    PlaneFilter<Format> filter(&host);
    Configure<Format>(filter, settings, source.View(), destination.View());
    if (adjust)
        adjust(filter);
    return filter.Run(0, 1);
}

// A tile coordinate beyond the tile image brought back into it, written out
// from the outside modes' rule (1 clamp, 2 mirror about 0 and n, 3 repeat;
// a mirrored or repeated result on n itself becomes n - 0.0001), not taken
// from the renderer's own helper.
inline double FoldTileCoordinate(double v, int32_t n, int32_t nMode)
{
    const double fN = n;
    if (v >= 0.0 && v < fN)
        return v;
    if (v < 0.0) {
        switch (nMode) {
        case 1:
            return 0.0;
        case 2: {
            const double q = std::trunc(v / fN), r = std::fmod(v, fN);
            const double w = std::fmod(q, 2.0) == 0.0 ? -r : r + fN;
            return w == fN ? fN - 0.0001 : w;
        }
        case 3: {
            const double w = std::fmod(v, fN) + fN;
            return w == fN ? fN - 0.0001 : w;
        }
        default:
            return v;
        }
    }
    switch (nMode) {
    case 1:
        return fN - 1.0;
    case 2: {
        const double q = std::trunc(v / fN), r = std::fmod(v, fN);
        if (std::fmod(q, 2.0) == 0.0)
            return r;
        return fN - r == fN ? fN - 0.0001 : fN - r;
    }
    case 3:
        return std::fmod(v, fN);
    default:
        return v;
    }
}

// The bilinear read of the tile image at (x, y), -1 < x < W, -1 < y < H:
// the pixel truncated toward zero and its neighbours on the side of the
// fraction (the pixel itself beyond an edge), weighted by the fractions, on
// the image's own scale.
template <class Format>
void SampleTile(const typename Format::Image& image, double x, double y, double* pOut)
{
    constexpr int kValues = Format::kAlpha + Format::kColours;
    const int32_t ix = static_cast<int32_t>(std::trunc(x)), iy = static_cast<int32_t>(std::trunc(y));
    const double fx = std::fabs(x - ix), fy = std::fabs(y - iy);
    int32_t sx = x - ix > 0.0 ? 1 : -1, sy = y - iy > 0.0 ? 1 : -1;
    if ((ix == 0 && sx < 0) || (ix == image.m_nWidth - 1 && sx > 0))
        sx = 0;
    if ((iy == 0 && sy < 0) || (iy == image.m_nHeight - 1 && sy > 0))
        sy = 0;
    const int32_t px[4] = {ix, ix + sx, ix, ix + sx}, py[4] = {iy, iy, iy + sy, iy + sy};
    const double wx = 1.0 - fx, wy = 1.0 - fy;
    const double w[4] = {wx * wy, (1.0 - wx) * wy, wx * (1.0 - wy), (1.0 - wx) * (1.0 - wy)};
    for (int k = 0; k < kValues; ++k)
        pOut[k] = 0.0;
    for (int i = 0; i < 4; ++i) {
        const auto* pPixel = reinterpret_cast<const typename Format::Component*>(
            reinterpret_cast<const uint8_t*>(image.m_pBase) + py[i] * image.m_nRowBytes + px[i] * image.m_nPixelStep);
        if (Format::kAlpha)
            pOut[0] += w[i] * pPixel[image.m_nAlphaOffset];
        for (int c = 0; c < Format::kColours; ++c)
            pOut[Format::kAlpha + c] += w[i] * pPixel[c];
    }
}

// Rotation of column vectors by fAngle about the unit axis (kx, ky, 0).
struct AxisRotation {
    double m[3][3];
    AxisRotation(double kx, double ky, double fAngle)
    {
        const double c = std::cos(fAngle), s = std::sin(fAngle), C = 1.0 - c;
        const double k[3] = {kx, ky, 0.0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = k[i] * k[j] * C + (i == j ? c : 0.0);
        // The cross-product part, s [k]x.
        m[0][1] -= s * k[2];
        m[0][2] += s * k[1];
        m[1][0] += s * k[2];
        m[1][2] -= s * k[0];
        m[2][0] -= s * k[1];
        m[2][1] += s * k[0];
    }
    void Apply(const double v[3], double out[3]) const
    {
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    }
};

// The value of one pixel in closed form: the plane turned by the tilt about
// the axis (-cos PlaneAxis, sin PlaneAxis, 0) in the picture, the eye at
// (W + H) / 2 full-resolution pixels in front of the picture's centre, the
// tile coordinates turned by the Orientation, stretched by the aspect and
// sheared, as the plug-in's documentation derives them. Values in cell order
// (transparency first), on the format's scale, before truncation.
template <class Format>
std::vector<double> ClosedFormPixel(const PlaneSettings& st, typename Format::Image source, int32_t x, int32_t y)
{
    constexpr int kValues = Format::kAlpha + Format::kColours;
    const double W = source.m_nWidth, H = source.m_nHeight, sc = st.fScale;
    const double Ox = st.fOriginX * W, Oy = st.fOriginY * H;
    const double rho = st.fPlaneAxis * kRadiansPerDegree, phi = st.fPlaneOrientation * kRadiansPerDegree;
    const double alpha = st.fOrientation * kRadiansPerDegree, sigma = st.fShearOrientation * kRadiansPerDegree;
    const AxisRotation toPlane(-std::cos(rho), std::sin(rho), -phi);
    const double n[3] = {std::sin(rho) * std::sin(phi), std::cos(rho) * std::sin(phi), std::cos(phi)};
    const double F = (W + H) * sc * 0.5;
    const double a = std::fabs(st.fAspect);
    const double ax = (st.fAspect > 0 ? 1.0 - a : 1.0 / (1.0 - a)) / sc;
    const double ay = (st.fAspect > 0 ? 1.0 / (1.0 - a) : 1.0 - a) / sc;
    const int S = st.nAntialias + 1;

    int nHits = 0;
    double fDepthSum = 0.0;
    std::vector<double> sums(kValues, 0.0);
    for (int sy = 0; sy < S; ++sy)
        for (int sx = 0; sx < S; ++sx) {
            const double px = x - 0.5 + (sx + 0.5) / S, py = y - 0.5 + (sy + 0.5) / S;
            const double r[3] = {(px - W * 0.5) * sc / F, (py - H * 0.5) * sc / F, 1.0};
            const double Q[3] = {(Ox - px) * sc, (Oy - py) * sc, 0.0};
            const double d = r[0] * n[0] + r[1] * n[1] + r[2] * n[2];
            if (std::fabs(d) < 1e-12)
                continue;
            const double t = -(n[0] * Q[0] + n[1] * Q[1]) / d;
            if (!(t < 700.0 && t * 1.01 < F))
                continue;
            const double X[3] = {Q[0] + r[0] * t, Q[1] + r[1] * t, t};
            double P[3];
            toPlane.Apply(X, P);
            const double ut = -ax / st.fSize * (std::cos(alpha) * P[0] + std::sin(alpha) * P[1]);
            const double vt = ay / st.fSize * (std::sin(alpha) * P[0] - std::cos(alpha) * P[1]);
            const double e = st.fShear * ((ut - Ox) * std::sin(sigma) + (vt - Oy) * std::cos(sigma));
            double u = ut + e * std::cos(sigma) + W * 0.5;
            double v = vt - e * std::sin(sigma) + H * 0.5;
            if (!(std::fabs(u - W * 0.5) < W * (st.fRepeatX + 0.5) && std::fabs(v - H * 0.5) < H * (st.fRepeatY + 0.5)))
                continue;
            ++nHits;
            fDepthSum += t;
            u = FoldTileCoordinate(u, source.m_nWidth, st.nOutsideX);
            v = FoldTileCoordinate(v, source.m_nHeight, st.nOutsideY);
            double aSample[kValues];
            SampleTile<Format>(source, u, v, aSample);
            for (int i = 0; i < kValues; ++i)
                sums[i] += aSample[i];
        }

    const double fMax = Format::kMax;
    const double aOutside[3] = {st.fRed * fMax, st.fGreen * fMax, st.fBlue * fMax};
    std::vector<double> out(kValues);
    const double cov = double(nHits) / (S * S);
    double p = 1.0;
    if (nHits > 0) {
        const double k = std::min(1.0, std::max(0.0, -st.fFalloff * 0.005 * fDepthSum / nHits));
        p = std::pow(1.0 - k, st.fFalloffCurve);
    }
    if (Format::kAlpha)
        out[0] = (1.0 - cov) * fMax + (nHits > 0 ? sums[0] / nHits : 0.0) * cov;
    for (int c = 0; c < Format::kColours; ++c) {
        const double fMean = nHits > 0 ? sums[Format::kAlpha + c] / nHits : 0.0;
        out[Format::kAlpha + c] = (1.0 - cov) * aOutside[c] + cov * (p * fMean + (1.0 - p) * aOutside[c]);
    }
    return out;
}

#endif
