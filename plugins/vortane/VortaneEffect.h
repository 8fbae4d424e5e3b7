// One Vortane render: the host's images, every parameter in the units the
// pipeline works in, and the pipeline itself. Run fills a float working
// image from the source through the range selection, weights it by the
// host's selection, linearises it, moves it so that the blur's origin falls
// on a pixel centre, blurs it along rays and composes it over the source
// (RenderBand, one band per processor); or, for the selection displays,
// copies the working image or the size selection to the destination.
//
// Image is the format's host view, Mask its one-plane selection view.
#ifndef PLUGINS_VORTANE_VORTANEEFFECT_H
#define PLUGINS_VORTANE_VORTANEEFFECT_H

#include "BlendPixel.h"
#include "CopyImageFilter.h"
#include "HslColor.h"
#include "HslRangeParameters.h"
#include "HslRangeSelectionFilter.h"
#include "MoveSubPixelImageFilter.h"
#include "MultImageFilter.h"
#include "StaticArgb.h"
#include "VelmoraFilter.h"
#include "VolumetricAbberationFilter.h"
#include "VortaneFilter.h"
#include "VortaneParameters.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// The pipeline's stages, each reporting one sixth of the progress.
enum VortaneStage : int32_t {
    VortaneStageRange = 0,
    VortaneStageMultiply = 1,
    VortaneStageLinearise = 2,
    VortaneStageMove = 3,
    VortaneStageBlur = 4,
    VortaneStageCompose = 5,
    VortaneStageCount = 6,
};

// The sub-pixel correction of an origin coordinate in pixels: the offset at
// which the move reads, so that the point lands half a pixel beyond the
// integer origin that the blur works from; 0 for an origin that is not finite.
inline double VortaneSubPixelOffset(double fOrigin)
{
    if (!std::isfinite(fOrigin))
        return 0.0;
    const double d = std::fabs(fOrigin - std::trunc(fOrigin)) - 0.5;
    return fOrigin < 0.0 ? -d : d;
}

// The blur's integer origin, truncated toward zero. The origin has no
// bounds; one far outside the image is held where it still lies outside
// every image rather than wrapping round an int.
inline int32_t VortaneIntegerOrigin(double fOrigin)
{
    const double kFar = 1073741824.0;
    if (!(fOrigin > -kFar))
        return fOrigin != fOrigin ? 0 : -static_cast<int32_t>(kFar);
    if (fOrigin >= kFar)
        return static_cast<int32_t>(kFar);
    return static_cast<int32_t>(std::trunc(fOrigin));
}

// Entry i is the Rec. 709 decode of i / 32768.
inline double VortaneLinearEntry(int32_t i)
{
    const double x = i / 32768.0;
    return x <= 0.081 ? x / 4.5 : std::pow((x + 0.099) / 1.099, 2.2222222222222223);
}

// The index of a component 0..1 in the 32768-entry tables: trunc(v x 32767),
// kept inside the table for any value (NaN reads entry 0).
inline int32_t VortaneTableIndex(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 32767;
    return static_cast<int32_t>(v * 32767.0);
}

// Entry i of the compose band's output table: the corrective gamma and,
// working in linear light, the Rec. 709 encoding.
inline double VortaneOutputEntry(int32_t i, double fGammaExponent, bool bGammaCorrection)
{
    double v = std::pow(i / 32767.0, fGammaExponent);
    if (bGammaCorrection)
        v = v < 0.018 ? 4.5 * v : 1.099 * std::pow(v, 0.45) - 0.099;
    return v;
}

// What a render of the pipeline takes from the parameters and the render's
// size, the same in every pixel format: the run function reads it once.
struct VortaneValues {
    double m_fIntensity = 1.0;
    double m_fStrength = 0.0;
    double m_fZoomStart = 0.0;
    double m_fHoldoutRadius = 0.0;
    bool m_bInvertGradient = false;
    double m_fHue = 0.0;
    double m_fSaturation = 0.0;
    double m_fLightness = 0.0;
    double m_fGammaExponent = 1.0;
    double m_fContrast = 0.0;
    bool m_bAlterColor = false;
    bool m_bGammaCorrection = false;
    int32_t m_nMode = 1;
    int32_t m_nSelectionShow = VortaneShowNormal;
    int32_t m_nBlendMode = BlendNormal;
    double m_fOriginX = 0.0;  // in pixels of this render
    double m_fOriginY = 0.0;
    HslRangeParameters m_RangeSelection;
};

template <class Image, class Mask>
class VortaneEffect : public VelmoraFilter, public VortaneValues {
public:
    static constexpr int A = Image::kAlpha;
    static constexpr int C = Image::kColours;
    static constexpr int N = A + C;
    static constexpr int MAX = Image::kMax;
    typedef typename Image::Component T;
    typedef typename Mask::Component MaskSample;
    typedef StaticArgb<char, float, A, C, 0, 1> Work;

    Image m_imgSource;
    Image m_imgDestination;
    Image m_imgRangeSource;
    // The host's selection masks the effect, or scales the blur's length:
    // one of the two, never both.
    Mask m_imgSelection;
    Mask m_imgSizeSelection;
    // Set by Run before the compose jobs.
    Work m_imgWork;
    double m_fShiftX = 0.0;
    double m_fShiftY = 0.0;

    explicit VortaneEffect(VelmoraHost* pHost) { host = pHost; }
    VortaneEffect(const VortaneEffect&) = default;

    int32_t Run(int32_t progressPart, int32_t progressParts) override;

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<VortaneEffect>(context, jobIndex, jobCount, isCallingThread);
    }

    // The compose band.
    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress);

private:
    int32_t Linearise(const Work& work, const float* pTable) const;
    int32_t Blur(const Work& work, int32_t nOriginX, int32_t nOriginY) const;
    int32_t ShowSelection(const Work& work) const;
    void ComposeRow(int32_t y, const double* pTable, const double* pWeights, int32_t sx, int32_t sy) const;

    static double SampleFraction(uint32_t v) { return v >= static_cast<uint32_t>(MAX) ? 1.0 : v * (1.0 / MAX); }
    static double Clamp01(double v) { return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; }
};

template <class Image, class Mask>
int32_t VortaneEffect<Image, Mask>::Run(int32_t, int32_t)
{
    const int32_t noError = host->NoError();
    const int32_t W = m_imgDestination.m_nWidth;
    const int32_t H = m_imgDestination.m_nHeight;
    // Room for C + 2 floats a pixel, as the blur's other users reserve.
    const uint64_t nPixels = static_cast<uint64_t>(W > 0 ? W : 0) * static_cast<uint64_t>(H > 0 ? H : 0);
    void* pWork = host->Allocate(nPixels * (C + 2) * sizeof(float));
    float* pTable = pWork != nullptr ? static_cast<float*>(host->Allocate(32768 * sizeof(float))) : nullptr;
    if (pWork == nullptr || pTable == nullptr) {
        host->Free(pTable);
        host->Free(pWork);
        return host->OutOfMemoryError();
    }
    const Work work = Work::Packed(pWork, W, H);
    for (int32_t i = 0; i < 32768; ++i)
        pTable[i] = static_cast<float>(VortaneLinearEntry(i));

    HslRangeSelectionFilter<Image, Work, Image> range(host, m_imgSource, work,
                                                      m_imgSizeSelection.m_bPresent ? m_imgSource : m_imgRangeSource,
                                                      m_RangeSelection);
    int32_t status = range.Run(VortaneStageRange, VortaneStageCount);

    MultImageFilter<Work, Mask> multiply;
    multiply.host = host;
    multiply.m_imgImage = work;
    multiply.m_imgFactor = m_imgSelection;
    if (status == noError)
        status = multiply.Run(VortaneStageMultiply, VortaneStageCount);

    double dx = VortaneSubPixelOffset(m_fOriginX);
    double dy = VortaneSubPixelOffset(m_fOriginY);
    if (status == noError) {
        if (m_nSelectionShow == VortaneShowNormal) {
            if (m_bGammaCorrection)
                status = Linearise(work, pTable);
            if (m_fStrength == 0.0) {
                dx = 0.0;
                dy = 0.0;
            } else if (status == noError) {
                MoveSubPixelImageFilter<Work> move;
                move.host = host;
                move.m_imgImage = work;
                move.m_fOffsetX = dx;
                move.m_fOffsetY = dy;
                status = move.Run(VortaneStageMove, VortaneStageCount);
                if (status == noError)
                    status = Blur(work, VortaneIntegerOrigin(m_fOriginX), VortaneIntegerOrigin(m_fOriginY));
            }
            if (status == noError) {
                m_imgWork = work;
                m_fShiftX = -dx;
                m_fShiftY = -dy;
                status = RunBandJobs(this, &BandJob);
            }
        } else {
            status = ShowSelection(work);
        }
    }
    host->Free(pTable);
    host->Free(pWork);
    return status;
}

template <class Image, class Mask>
int32_t VortaneEffect<Image, Mask>::Linearise(const Work& work, const float* pTable) const
{
    const int32_t noError = host->NoError();
    const int32_t H = work.m_nHeight;
    for (int32_t y = 0; y < H; ++y) {
        float* p = work.Row(y);
        for (int32_t x = 0; x < work.m_nWidth; ++x, p += N)
            for (int k = A; k < N; ++k)
                p[k] = pTable[VortaneTableIndex(p[k])];
        const int32_t status = host->Progress(VortaneStageLinearise * H + y, VortaneStageCount * H);
        if (status != noError)
            return status;
    }
    return noError;
}

template <class Image, class Mask>
int32_t VortaneEffect<Image, Mask>::Blur(const Work& work, int32_t nOriginX, int32_t nOriginY) const
{
    auto setUp = [&](auto& blur) {
        blur.m_imgSource = work;
        blur.m_imgDestination = work;
        // An empty view when the selection masks the effect instead.
        blur.m_imgStrength = m_imgSizeSelection.m_bPresent ? m_imgSizeSelection : Mask();
        blur.m_fZoomStart = m_fZoomStart;
        blur.m_fStrength = m_fStrength;
        blur.m_nOriginX = nOriginX;
        blur.m_nOriginY = nOriginY;
        blur.m_fHoldoutRadius = m_fHoldoutRadius;
    };
    if (m_nMode == 1) {
        VortaneFilter<Work, Mask> blur(host);
        setUp(blur);
        return blur.Run(VortaneStageBlur, VortaneStageCount);
    }
    VolumetricAbberationFilter<Work, Mask> blur(host);
    setUp(blur);
    blur.m_bInvertGradient = m_bInvertGradient;
    return blur.Run(VortaneStageBlur, VortaneStageCount);
}

template <class Image, class Mask>
int32_t VortaneEffect<Image, Mask>::ShowSelection(const Work& work) const
{
    const int32_t noError = host->NoError();
    CopyImageFilter<Work, Image> copy;
    copy.host = host;
    copy.m_imgSource = work;
    copy.m_imgDestination = m_imgDestination;
    int32_t status = copy.Run(VortaneStageCompose, VortaneStageCount);
    for (int32_t y = 0; y < m_imgDestination.m_nHeight && status == noError; ++y) {
        T* pPixel = m_imgDestination.Pixel(0, y);
        for (int32_t x = 0; x < m_imgDestination.m_nWidth; ++x, pPixel = m_imgDestination.Next(pPixel)) {
            if (m_nSelectionShow == VortaneShowSizeSelection) {
                T v = static_cast<T>(MAX);
                if (m_imgSizeSelection.m_bPresent) {
                    const MaskSample s = *m_imgSizeSelection.Pixel(x, y);
                    // A sample beyond full scale shows as full.
                    v = s > static_cast<MaskSample>(MAX) ? static_cast<T>(MAX) : static_cast<T>(s);
                }
                for (int k = 0; k < C; ++k)
                    Image::Colour(pPixel, k) = v;
            }
            if constexpr (A == 1)
                m_imgDestination.Alpha(pPixel) = static_cast<T>(MAX);
        }
        status = host->Progress(100, 100);
    }
    return status;
}

template <class Image, class Mask>
int32_t VortaneEffect<Image, Mask>::RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    double* pTable = static_cast<double*>(host->Allocate(32768 * sizeof(double)));
    if (pTable == nullptr)
        return host->OutOfMemoryError();
    for (int32_t i = 0; i < 32768; ++i)
        pTable[i] = VortaneOutputEntry(i, m_fGammaExponent, m_bGammaCorrection);
    const int32_t sx = m_fShiftX > 0.0 ? 1 : -1;
    const int32_t sy = m_fShiftY > 0.0 ? 1 : -1;
    const double ax = std::fabs(m_fShiftX);
    const double ay = std::fabs(m_fShiftY);
    const double weights[4] = {(1.0 - ax) * (1.0 - ay), ax * (1.0 - ay), (1.0 - ax) * ay, ax * ay};
    const int32_t status = RenderBandRows(m_imgDestination.m_nHeight, jobIndex, jobCount, reportProgress,
                                          VortaneStageCompose, VortaneStageCount,
                                          [&](int32_t y) { ComposeRow(y, pTable, weights, sx, sy); });
    host->Free(pTable);
    return status;
}

template <class Image, class Mask>
void VortaneEffect<Image, Mask>::ComposeRow(int32_t y, const double* pTable, const double* pWeights, int32_t sx,
                                             int32_t sy) const
{
    const int32_t W = m_imgDestination.m_nWidth;
    const int32_t H = m_imgDestination.m_nHeight;
    const int32_t stepY = (y == 0 && sy < 0) || (y == H - 1 && sy > 0) ? 0 : sy;
    const float* pRow = m_imgWork.Row(y);
    const float* pNextRow = m_imgWork.Row(y + stepY);
    T* pSource = m_imgSource.Pixel(0, y);
    T* pDestination = m_imgDestination.Pixel(0, y);
    for (int32_t x = 0; x < W; ++x, pSource = m_imgSource.Next(pSource),
                 pDestination = m_imgDestination.Next(pDestination)) {
        const int32_t stepX = (x == 0 && sx < 0) || (x == W - 1 && sx > 0) ? 0 : sx;
        const float* p00 = pRow + static_cast<ptrdiff_t>(x) * N;
        const float* p10 = p00 + stepX * N;
        const float* p01 = pNextRow + static_cast<ptrdiff_t>(x) * N;
        const float* p11 = p01 + stepX * N;
        double composed[N];
        for (int k = 0; k < N; ++k)
            composed[k] = (((pWeights[0] * p00[k] + pWeights[1] * p10[k]) + pWeights[2] * p01[k]) +
                           pWeights[3] * p11[k]) *
                          m_fIntensity;

        double base[N];
        if constexpr (A == 1)
            base[0] = SampleFraction(m_imgSource.Alpha(pSource));
        for (int k = 0; k < C; ++k)
            base[A + k] = SampleFraction(Image::Colour(pSource, k));

        for (int k = A; k < N; ++k)
            composed[k] += (composed[k] - 0.5) * m_fContrast;
        for (int k = 0; k < N; ++k)
            composed[k] = Clamp01(composed[k]);
        for (int k = A; k < N; ++k)
            composed[k] = pTable[VortaneTableIndex(composed[k])];
        if constexpr (C == 3) {
            if (m_bAlterColor)
                AlterColor<A>(composed, m_fHue, m_fSaturation, m_fLightness);
        }
        if constexpr (A == 1) {
            double m = composed[1];
            for (int k = 2; k < N; ++k)
                m = composed[k] > m ? composed[k] : m;
            double d = composed[0] + 0.000001;
            if (m > d) {
                composed[0] = m;
                d = m;
            }
            for (int k = 1; k < N; ++k)
                composed[k] *= 1.0 / d;
        }
        BlendPixel<A, C>(base, composed, m_nBlendMode);

        if constexpr (A == 1)
            m_imgDestination.Alpha(pDestination) = static_cast<T>(static_cast<int32_t>(base[0] * MAX));
        for (int k = 0; k < C; ++k)
            Image::Colour(pDestination, k) = static_cast<T>(static_cast<int32_t>(base[A + k] * MAX));
    }
}

#endif
