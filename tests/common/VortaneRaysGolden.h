// Vortane's blurs along rays run on float working images that the tests
// make, without the plug-in, and a table of cases reduced to a 64-bit hash of
// the result's bytes. The native tests and the Windows tests check the same
// table at one, two and eight threads, which proves that every build and
// every thread count adds the rays' sums to the same bytes.
#ifndef TESTS_VORTANERAYSGOLDEN_H
#define TESTS_VORTANERAYSGOLDEN_H

#include "DynamicRgbA.h"
#include "RenderGolden.h"
#include "StaticArgb.h"
#include "VelmoraHost.h"
#include "VolumetricAbberationFilter.h"
#include "VortaneFilter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vortanerays {

// A float working image of layout <A, C> with an optional strength image of
// component type T, both owned here.
template <class T, int A, int C>
struct RaysImage {
    static constexpr int kMax = sizeof(T) == 2 ? 32768 : 255;
    static constexpr int kComponents = A + C;
    typedef StaticArgb<char, float, A, C, 0, 1> Work;
    typedef DynamicRgbA<0, T, 0, 1, 0, kMax> Strength;

    int32_t nWidth;
    int32_t nHeight;
    std::vector<float> lstPixels;
    std::vector<T> lstStrength;  // empty: no strength image

    RaysImage(int32_t w, int32_t h) : nWidth(w), nHeight(h), lstPixels(static_cast<size_t>(w) * h * kComponents) {}

    float& At(int32_t x, int32_t y, int c) { return lstPixels[(static_cast<size_t>(y) * nWidth + x) * kComponents + c]; }
    Work View() { return Work::Packed(lstPixels.data(), nWidth, nHeight); }
    Strength StrengthView()
    {
        if (lstStrength.empty())
            return Strength();
        return Strength::FromData(lstStrength.data(), nWidth, nHeight, nWidth * static_cast<int32_t>(sizeof(T)),
                                  static_cast<int32_t>(sizeof(T)), 0);
    }
};

struct RaySettings {
    int32_t nOriginX = 0;
    int32_t nOriginY = 0;
    double fStrength = 0.25;
    double fZoomStart = 0.5;
    double fHoldout = 0.0;
    bool bInvert = false;
};

template <class P, class M>
void SetInvert(VortaneFilter<P, M>&, bool)
{
}
template <class P, class M>
void SetInvert(VolumetricAbberationFilter<P, M>& filter, bool bInvert)
{
    filter.m_bInvertGradient = bInvert;
}

// Builds the filter as the effect pipeline does, in place on the image, and
// runs it with the pipeline's progress pair.
template <template <class, class> class Filter, class T, int A, int C>
int32_t RunRays(RaysImage<T, A, C>& image, const RaySettings& s, VelmoraHost& host)
{
    typedef RaysImage<T, A, C> Image;
    Filter<typename Image::Work, typename Image::Strength> filter(&host);
    filter.m_imgSource = image.View();
    filter.m_imgDestination = image.View();
    filter.m_imgStrength = image.StrengthView();
    filter.m_fZoomStart = s.fZoomStart;
    filter.m_fStrength = s.fStrength;
    filter.m_nOriginX = s.nOriginX;
    filter.m_nOriginY = s.nOriginY;
    filter.m_fHoldoutRadius = s.fHoldout;
    SetInvert(filter, s.bInvert);
    return filter.Run(4, 6);
}

// The table's image: 29 x 23 with values over the whole 0 to 1 range, a few
// of them exactly 0 and 1; the strength image a ramp with some full values.
constexpr int32_t kWidth = 29;
constexpr int32_t kHeight = 23;

inline uint32_t Mix(uint32_t h)
{
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

inline float SampleValue(int32_t x, int32_t y, int c)
{
    const uint32_t h = Mix(static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                           static_cast<uint32_t>(c + 1) * 0xC2B2AE3Du);
    return static_cast<float>(h % 1001u) / 1000.0f;
}

template <class T, int A, int C>
RaysImage<T, A, C> TableImage(bool bStrength)
{
    RaysImage<T, A, C> image(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int c = 0; c < A + C; ++c)
                image.At(x, y, c) = SampleValue(x, y, c);
    if (bStrength) {
        image.lstStrength.resize(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const int64_t v = static_cast<int64_t>(RaysImage<T, A, C>::kMax) * (x + 2 * y) / (kWidth + kHeight);
                image.lstStrength[static_cast<size_t>(y) * kWidth + x] =
                    static_cast<T>(v > RaysImage<T, A, C>::kMax ? RaysImage<T, A, C>::kMax : v);
            }
    }
    return image;
}

// The hash of a float image's values, each as its four little-endian bytes.
inline uint64_t HashFloats(const std::vector<float>& lstValues)
{
    uint64_t nHash = 0xcbf29ce484222325ull;
    for (float v : lstValues) {
        uint32_t nBits;
        std::memcpy(&nBits, &v, 4);
        const unsigned char bytes[4] = {static_cast<unsigned char>(nBits), static_cast<unsigned char>(nBits >> 8),
                                        static_cast<unsigned char>(nBits >> 16),
                                        static_cast<unsigned char>(nBits >> 24)};
        nHash = golden::Fnv1a64(bytes, 4, nHash);
    }
    return nHash;
}

struct GoldenCase {
    int32_t nFormat;  // 1 to 12: strength depth and working layout in format order
    bool bSpectral;
    double fOriginX;  // "Origin" as a share of the width and height
    double fOriginY;
    double fStrength;
    double fZoomStart;
    double fHoldout;
    bool bInvert;
    bool bStrengthImage;
    uint64_t nExpectedHash;
};

// Every format plainly and spectrally, the origin inside, on an edge, beyond
// a border and beyond a corner, every ZoomStart end and the middle, hold-out,
// InvertGradient and the strength image spread over them.
static const GoldenCase kGoldenCases[] = {
    {1, false, 0.5, 0.5, 0.25, 0.5, 0.0, false, false, 0x4a02fac6b60c5b8full},
    {2, true, 0.3, 0.6, 0.5, 0.0, 0.1, false, true, 0xc5ca519ed57bd5c7ull},
    {3, false, -0.4, 0.5, 0.7, -0.5, 0.0, false, true, 0xa58903b81b8d3e5cull},
    {4, true, 1.3, 1.2, 0.4, 0.5, 0.2, true, false, 0x08e4713c57190895ull},
    {5, false, 0.0, 0.0, 1.0, 0.25, 0.0, false, false, 0x2743ce804db1fb2dull},
    {6, true, 0.5, -0.3, 0.25, 0.5, 0.0, false, true, 0xe6bef5cfd1e56918ull},
    {7, false, 0.7, 0.2, 0.3, 0.5, 0.3, false, true, 0xfe72cfa5edd2c56full},
    {8, true, 0.5, 0.5, 0.6, -0.5, 0.0, true, false, 0x7ed7aff844566a3bull},
    {9, true, -0.2, 1.4, 0.35, 0.5, 0.0, false, true, 0xa8c3d99e0857bd71ull},
    {10, false, 0.99, 0.5, 0.8, 0.0, 0.05, false, false, 0xf4858d7b4ce4662bull},
    {11, true, 0.25, 0.75, 1.0, 0.5, 0.0, true, true, 0xef7d92c668b7a394ull},
    {12, false, 0.5, 0.5, 0.25, 0.5, 0.0, false, false, 0x9e519c7239b0a8eeull},
    {12, true, 0.5, 0.5, 0.25, 0.5, 0.0, false, false, 0x3a3e970d3e92b0c0ull},
    {12, true, 0.6, 0.4, 0.5, 0.2, 0.1, true, true, 0xa5206a9d1e417a6cull},
};

struct GoldenResult {
    int32_t nStatus = -1;
    uint64_t nHash = 0;
    int32_t nChanged = 0;  // values the blur changed
};

template <class T, int A, int C>
GoldenResult RunGoldenFormat(const GoldenCase& c, VelmoraHost& host)
{
    RaysImage<T, A, C> image = TableImage<T, A, C>(c.bStrengthImage);
    const std::vector<float> lstBefore = image.lstPixels;
    RaySettings s;
    s.nOriginX = static_cast<int32_t>(c.fOriginX * kWidth);
    s.nOriginY = static_cast<int32_t>(c.fOriginY * kHeight);
    s.fStrength = c.fStrength;
    s.fZoomStart = c.fZoomStart;
    s.fHoldout = c.fHoldout;
    s.bInvert = c.bInvert;
    GoldenResult result;
    result.nStatus = c.bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                 : RunRays<VortaneFilter>(image, s, host);
    result.nHash = HashFloats(image.lstPixels);
    for (size_t i = 0; i < lstBefore.size(); ++i)
        result.nChanged += lstBefore[i] != image.lstPixels[i] ? 1 : 0;
    return result;
}

inline GoldenResult RunGolden(const GoldenCase& c, VelmoraHost& host)
{
    switch (c.nFormat) {
#define VORTANE_GOLDEN_FORMAT(n, T, A, C, MAX) \
    case n:                                    \
        return RunGoldenFormat<T, A, C>(c, host);
        PF_FOR_EACH_PIXEL_FORMAT(VORTANE_GOLDEN_FORMAT)
#undef VORTANE_GOLDEN_FORMAT
    default:
        return GoldenResult();
    }
}

}  // namespace vortanerays

#endif
