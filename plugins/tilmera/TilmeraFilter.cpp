#include "TilmeraFilter.h"

#include "MapOutsideCoordinate.h"
#include "Matrix3.h"
#include "SampleBilinear.h"
#include "Vector3.h"
#include "pfRunValues.h"

#include <cmath>

namespace {

const double kQuarterTurn = 1.5707963267948966;

// The format's scale as the arithmetic uses it. The reciprocal is
// multiplied by, never divided by, and written out, so that every build
// rounds it alike and native and Windows renders agree bit for bit.
template <int MAX>
struct TilmeraScale;

template <>
struct TilmeraScale<255> {
    static constexpr double kMax = 255.0;
    static constexpr double kInvMax = 0.00392156862745098;
};

template <>
struct TilmeraScale<32768> {
    static constexpr double kMax = 32768.0;
    static constexpr double kInvMax = 3.0517578125e-05;
};

// Truncated toward zero into the component type. Values of the type's range
// are stored as they are; beyond it (an outside colour typed past 1, a
// curve that is not a number) they saturate instead of wrapping, and nothing
// undefined reaches the conversion.
template <class T>
inline T StoreComponent(double v)
{
    constexpr double kTypeMax = sizeof(T) == 1 ? 255.0 : 65535.0;
    if (!(v > 0.0))
        return 0;
    if (v >= kTypeMax)
        return static_cast<T>(kTypeMax);
    return static_cast<T>(static_cast<int32_t>(v));
}

}  // namespace

// What one band works out from the fields before its first row.
template <class Image>
struct TilmeraFilter<Image>::Scene {
    int32_t nTileWidth;
    int32_t nTileHeight;
    int32_t nWidth;  // the destination's
    int32_t nSubSamples;  // per axis, 1 to kMaxSubSamples
    int32_t nSamples;  // per pixel
    double fStep;  // 1 / sub-samples per axis
    // False when no ray can meet the plane: no eye in front of the picture,
    // or no tile image to sample. Every pixel is then the outside colour.
    bool bCovers;
    double aOutside[Image::kColours];
    double fOutsideAlpha;
    double kx, ky, ex, ey;  // shear
    double ax, ay;  // aspect
    double s1, c1, s2, c2;  // in-plane turn
    double fPivotX, fPivotY;  // tile pixels
    double fCenterX, fCenterY;
    double fInvSize;
    double fEye;  // F, the eye's distance from the picture
    double fHalfWidth;  // full-resolution pixels from the picture's edge to its centre
    double fHalfHeight;
    double fTileHalfWidth;
    double fTileHalfHeight;
    double fTiledHalfWidth;  // half the tiled area's sides
    double fTiledHalfHeight;
    double fFalloff;
    Matrix3 planeInverse{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    Vector3 normal{0.0, 0.0, 1.0};
};

template <class Image>
int32_t TilmeraFilter<Image>::Run(int32_t nProgressPart, int32_t nProgressParts)
{
    m_nProgressParts = nProgressParts;
    m_nProgressPart = nProgressPart;
    m_fFalloff *= 0.005;
    m_fOrientation += kQuarterTurn;

    // Every row's rays share their column terms; worked out once here, on
    // the calling thread, they spare each sub-sample a division. Without
    // the memory the bands work them out themselves, to the same bits.
    Scene s;
    SetUp(s);
    const uint64_t nTermBytes = static_cast<uint64_t>(s.nWidth > 0 ? s.nWidth : 0) * s.nSubSamples * 2 * sizeof(double);
    double* pTerms = nullptr;
    if (s.bCovers && nTermBytes > 0 && nTermBytes <= kMaxColumnTermBytes)
        pTerms = static_cast<double*>(host->Allocate(nTermBytes));
    if (pTerms != nullptr)
        FillColumnTerms(s, pTerms);
    m_pColumnTerms = pTerms;
    const int32_t status = RunBandJobs(this, &BandJob);
    m_pColumnTerms = nullptr;
    if (pTerms != nullptr)
        host->Free(pTerms);
    return status;
}

template <class Image>
inline void TilmeraFilter<Image>::ColumnTerms(const Scene& s, int32_t x, int32_t sx, double* pDirectionX,
                                              double* pStartX) const
{
    const double px = (x - 0.5) + sx * s.fStep + s.fStep * 0.5;
    *pDirectionX = (px * m_fScaleX - s.fHalfWidth) / s.fEye;
    *pStartX = (m_fOriginX - px) * m_fScaleX;
}

template <class Image>
void TilmeraFilter<Image>::FillColumnTerms(const Scene& s, double* pTerms) const
{
    for (int32_t x = 0; x < s.nWidth; ++x)
        for (int32_t sx = 0; sx < s.nSubSamples; ++sx, pTerms += 2)
            ColumnTerms(s, x, sx, &pTerms[0], &pTerms[1]);
}

template <class Image>
int32_t TilmeraFilter<Image>::BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
{
    return CopyAndRenderBand<TilmeraFilter>(context, jobIndex, jobCount, isCallingThread);
}

template <class Image>
int32_t TilmeraFilter<Image>::RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    Scene s;
    SetUp(s);
    if (s.nWidth <= 0)
        return host->NoError();
    return RenderBandRows(m_destination.m_nHeight, jobIndex, jobCount, reportProgress, m_nProgressPart,
                          m_nProgressParts, [this, &s](int32_t y) { RenderRow(s, y); });
}

template <class Image>
void TilmeraFilter<Image>::SetUp(Scene& s) const
{
    typedef TilmeraScale<Image::kMax> Scale;
    s.nTileWidth = m_destination.m_nWidth;
    s.nTileHeight = m_destination.m_nHeight;
    s.nWidth = m_destination.m_nWidth;
    const int32_t nHeight = m_destination.m_nHeight;

    // Outside colour; without a transparency plane it is weighted by its
    // own transparency.
    const double fAlpha = m_fOutsideColor[0];
    s.fOutsideAlpha = fAlpha * Scale::kMax;
    for (int k = 0; k < Image::kColours; ++k) {
        const double c = m_fOutsideColor[k + 1] * Scale::kMax;
        s.aOutside[k] = Image::kAlpha ? c : c * (fAlpha * Scale::kMax) * Scale::kInvMax;
    }

    const double sigma = m_fShearOrientation;
    s.kx = std::sin(sigma) * (1.0 / m_fScaleX);
    s.ky = std::cos(sigma) * (1.0 / m_fScaleY);
    s.ex = std::sin(sigma + kQuarterTurn);
    s.ey = std::cos(sigma + kQuarterTurn);

    s.fPivotX = s.nTileWidth * m_fScaleX * m_fPivotX;
    s.fPivotY = s.nTileHeight * m_fPivotY * m_fScaleY;
    s.fCenterX = (m_fCenterX + 0.5) * s.nTileWidth;
    s.fCenterY = (m_fCenterY + 0.5) * s.nTileHeight;

    // One axis shortened, the other lengthened by the same factor; at -1
    // and 1 a factor is infinite and no sub-sample lands in the tiled area.
    double fAspect = m_fAspect;
    if (fAspect > 0.0) {
        s.ax = (1.0 - fAspect) * (1.0 / m_fScaleX);
        s.ay = (1.0 / (1.0 - fAspect)) * (1.0 / m_fScaleY);
    } else {
        fAspect = -fAspect;
        s.ax = (1.0 / (1.0 - fAspect)) * (1.0 / m_fScaleX);
        s.ay = (1.0 - fAspect) * (1.0 / m_fScaleY);
    }

    s.fInvSize = m_fInvSize;
    if (std::fabs(s.fInvSize) < 0.00001)
        s.fInvSize = 0.00001;

    const double theta = m_fOrientation;
    s.s1 = std::sin(theta);
    s.c1 = std::cos(theta);
    s.s2 = std::sin(theta + kQuarterTurn);
    s.c2 = std::cos(theta + kQuarterTurn);

    // A frame whose z axis is the tilt axis, the tilt about that axis, and
    // the frame undone again: the plane turns by the tilt about an axis that
    // lies in the picture.
    const double g = std::cos(m_fPlaneAxis);
    const double h = std::sin(m_fPlaneAxis);
    const double ga = std::sqrt(g * g);
    const double gs = g / ga;
    Matrix3 frame(0.0, 0.0, gs, 0.0, 1.0, 0.0, -gs, 0.0, 0.0);
    frame *= Matrix3(1.0, 0.0, 0.0, 0.0, ga, -h, 0.0, h, ga);
    const Matrix3 frameInverse = frame.Inverse();
    const double phi = m_fPlaneOrientation;
    Matrix3 plane = frame;
    plane *= Matrix3(std::cos(phi), -std::sin(phi), 0.0, std::sin(phi), std::cos(phi), 0.0, 0.0, 0.0, 1.0);
    plane *= frameInverse;
    s.planeInverse = plane.Inverse();
    s.normal = Vector3{0.0, 0.0, 1.0};
    s.normal *= plane;
    // Rounding leaves tiny components where an untilted plane has none; left
    // in, they would tilt a flat plane by a hair.
    if (std::fabs(s.normal.x) < 0.00001)
        s.normal.x = 0.0;
    if (std::fabs(s.normal.y) < 0.00001)
        s.normal.y = 0.0;
    if (std::fabs(s.normal.z) < 0.00001)
        s.normal.z = 0.0;

    const int32_t nSubSamples = pfSubSamplesWithin(m_nSubSamples, kMaxSubSamples);
    s.nSubSamples = nSubSamples;
    s.nSamples = nSubSamples * nSubSamples;
    s.fStep = 1.0 / nSubSamples;

    const double fFullWidth = pfWholeImageExtent(s.nWidth, m_fScaleX);
    const double fFullHeight = pfWholeImageExtent(nHeight, m_fScaleY);
    s.fEye = (fFullWidth + fFullHeight) * m_fFocalFactor;
    s.fHalfWidth = fFullWidth * 0.5;
    s.fHalfHeight = fFullHeight * 0.5;
    s.fTileHalfWidth = s.nTileWidth * 0.5;
    s.fTileHalfHeight = s.nTileHeight * 0.5;
    s.fTiledHalfWidth = s.nTileWidth * m_fRepeatX;
    s.fTiledHalfHeight = s.nTileHeight * m_fRepeatY;
    s.fFalloff = m_fFalloff;
    // An eye at or behind the picture (a render scale of 0, or a host
    // record with an inverted rectangle) would divide every ray by zero or
    // look away from the plane: then nothing is covered.
    s.bCovers = s.fEye > 0.0 && std::isfinite(s.fEye) && m_source.m_bPresent && m_source.m_pBase != nullptr &&
                m_source.m_nWidth > 0 && m_source.m_nHeight > 0;

}

template <class Image>
inline bool TilmeraFilter<Image>::MapToTile(const Scene& s, double rx, double qx, double ry, double qy, double* pU,
                                            double* pV, double* pT) const
{
    const Vector3 n = s.normal;
    const Vector3 r{rx, ry, 1.0};
    const Vector3 q{qx, qy, 0.0};
    const double d = r.x * n.x + r.y * n.y + n.z;
    if (d == 0.0)
        return false;
    // A division by 1 is exact: a plane facing the picture skips it.
    const double fNumerator = -(n.x * q.x + n.y * q.y);
    const double t = d == 1.0 ? fNumerator : fNumerator / d;
    // Written so that a t that is not a number fails too.
    if (!(t < m_fDepthLimit && t * 1.01 < s.fEye))
        return false;
    Vector3 X = q + r * t;
    X *= s.planeInverse;
    const double pa = s.fPivotX - s.fInvSize * X.x;
    const double pb = X.y * s.fInvSize + s.fPivotY;
    const double ut = (s.s2 * pb + s.s1 * pa - s.fPivotX) * s.ax;
    const double vt = (s.c1 * pa + s.c2 * pb - s.fPivotY) * s.ay;
    const double e = m_fShear * ((vt - m_fOriginY) * m_fScaleY * s.ky + (ut - m_fOriginX) * m_fScaleX * s.kx);
    const double u = ut + (s.ex * e + s.fCenterX);
    const double v = vt + (e * s.ey + s.fCenterY);
    // Also false for coordinates that are not numbers or infinite.
    if (!(std::fabs(u - s.fTileHalfWidth) < s.fTiledHalfWidth && std::fabs(v - s.fTileHalfHeight) < s.fTiledHalfHeight))
        return false;
    *pU = u;
    *pV = v;
    *pT = t;
    return true;
}

template <class Image>
void TilmeraFilter<Image>::RenderRow(const Scene& s, int32_t y) const
{
    typedef typename Image::Component T;
    constexpr int kValues = Image::kValues;
    constexpr int kFirstColour = Image::kAlpha;
    const int32_t S = s.nSubSamples;
    const double w = s.fStep;

    // The row goes in groups of pixels whose sub-samples of one sub-row
    // make a batch: their rays are followed one after another, independent
    // of each other, before any is sampled. Each pixel still sums its hits
    // sub-row by sub-row, left to right.
    const int32_t nGroup = kBatch / S;
    struct Sums {
        int32_t nHits;
        double fDepth;
        double a[kValues];
    };
    Sums aSums[kBatch];
    double aU[kBatch], aV[kBatch], aT[kBatch];
    bool abHit[kBatch];

    T* pDestination = m_destination.Pixel(0, y);
    for (int32_t x0 = 0; x0 < s.nWidth; x0 += nGroup) {
        const int32_t nPixels = s.nWidth - x0 < nGroup ? s.nWidth - x0 : nGroup;
        for (int32_t p = 0; p < nPixels; ++p) {
            aSums[p].nHits = 0;
            aSums[p].fDepth = 0.0;
            for (int i = 0; i < kValues; ++i)
                aSums[p].a[i] = 0.0;
        }
        const double* pColumnTerms = m_pColumnTerms != nullptr ? m_pColumnTerms + 2 * static_cast<size_t>(x0) * S : nullptr;
        for (int32_t sy = 0; s.bCovers && sy < S; ++sy) {
            const double py = (y - 0.5) + sy * w + w * 0.5;
            const double ry = (py * m_fScaleY - s.fHalfHeight) / s.fEye;
            const double qy = (m_fOriginY - py) * m_fScaleY;
            int32_t i = 0;
            for (int32_t p = 0; p < nPixels; ++p)
                for (int32_t sx = 0; sx < S; ++sx, ++i) {
                    double rx, qx;
                    if (pColumnTerms != nullptr) {
                        rx = pColumnTerms[2 * i];
                        qx = pColumnTerms[2 * i + 1];
                    } else {
                        ColumnTerms(s, x0 + p, sx, &rx, &qx);
                    }
                    abHit[i] = MapToTile(s, rx, qx, ry, qy, &aU[i], &aV[i], &aT[i]);
                }
            i = 0;
            for (int32_t p = 0; p < nPixels; ++p)
                for (int32_t sx = 0; sx < S; ++sx, ++i) {
                    if (!abHit[i])
                        continue;
                    Sums& sums = aSums[p];
                    ++sums.nHits;
                    sums.fDepth += aT[i];
                    double u = aU[i];
                    double v = aV[i];
                    MapOutsideCoordinate(u, s.nTileWidth, m_nOutsideX);
                    MapOutsideCoordinate(v, s.nTileHeight, m_nOutsideY);
                    double aSample[kValues];
                    SampleBilinear(m_source, u, v, aSample);
                    for (int k = 0; k < kValues; ++k)
                        sums.a[k] += aSample[k];
                }
        }

        for (int32_t p = 0; p < nPixels; ++p, pDestination = m_destination.Next(pDestination)) {
            Sums& sums = aSums[p];
            const int32_t nHits = sums.nHits;
            double aColour[Image::kColours];
            double fAlphaMean = 0.0;
            if (nHits > 0) {
                const double q = 1.0 / nHits;
                for (int i = 0; i < kValues; ++i)
                    sums.a[i] *= q;
                double k = -(q * (s.fFalloff * sums.fDepth));
                if (!(k <= 1.0))
                    k = 1.0;
                else if (k < 0.0)
                    k = 0.0;
                // pow(1, y) is 1 for every y: hits in front of the picture,
                // and every hit without falloff, skip the call.
                const double fBase = 1.0 - k;
                const double fKeep = fBase == 1.0 ? 1.0 : std::pow(fBase, m_fFalloffCurve);
                for (int c = 0; c < Image::kColours; ++c)
                    aColour[c] = fKeep * sums.a[kFirstColour + c] + (1.0 - fKeep) * s.aOutside[c];
                if (Image::kAlpha)
                    fAlphaMean = sums.a[0];
            } else {
                for (int c = 0; c < Image::kColours; ++c)
                    aColour[c] = 0.0;
            }

            const double cov = static_cast<double>(nHits) / static_cast<double>(s.nSamples);
            if (Image::kAlpha)
                pDestination[m_destination.m_nAlphaOffset] =
                    StoreComponent<T>(s.fOutsideAlpha * (1.0 - cov) + fAlphaMean * cov);
            for (int c = 0; c < Image::kColours; ++c)
                pDestination[c] = StoreComponent<T>((1.0 - cov) * s.aOutside[c] + cov * aColour[c]);
        }
    }
}

#define PF_DEFINE_TILMERA_FILTER(n, T, A, C, MAX) template class TilmeraFilter<DynamicRgbA<0, T, A, C, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_TILMERA_FILTER)
#undef PF_DEFINE_TILMERA_FILTER
