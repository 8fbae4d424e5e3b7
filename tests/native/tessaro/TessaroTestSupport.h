// What the mosaic tests share: host-like image buffers of every pixel
// format, and the mosaic filled the way the plug-in's run function fills it.
#ifndef TESTS_TESSARO_TESSAROTESTSUPPORT_H
#define TESTS_TESSARO_TESSAROTESTSUPPORT_H

#include "FakeResolutionFilter.h"
#include "ThreadedHost.h"
#include "pfPixelFormats.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

// A host image of one format: colour planes, transparency, then an extra
// plane the effect must leave alone, rows padded as a host may pad them.
template <class Format>
class PixelBuffer {
public:
    typedef typename Format::Component T;
    typedef typename Format::Image Image;
    static constexpr int kPlanes = Format::kColours + Format::kAlpha + 1;
    static constexpr int kPadding = 3;  // components at the end of each row

    PixelBuffer(int32_t nWidth, int32_t nHeight)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_lstSamples(size_t(RowComponents()) * size_t(nHeight), T(0))
    {
    }

    int32_t RowComponents() const { return m_nWidth * kPlanes + kPadding; }

    Image View()
    {
        return Image::FromData(m_lstSamples.data(), m_nWidth, m_nHeight,
                               RowComponents() * static_cast<int32_t>(sizeof(T)),
                               kPlanes * static_cast<int32_t>(sizeof(T)), Format::kColours);
    }

    // Value k of a pixel in cell order: transparency first, then colours.
    T& At(int32_t x, int32_t y, int k)
    {
        T* p = &m_lstSamples[size_t(y) * size_t(RowComponents()) + size_t(x) * kPlanes];
        if (Format::kAlpha)
            return k == 0 ? p[Format::kColours] : p[k - 1];
        return p[k];
    }
    T& Extra(int32_t x, int32_t y)
    {
        return m_lstSamples[size_t(y) * size_t(RowComponents()) + size_t(x) * kPlanes + kPlanes - 1];
    }

    void Fill(T nValue) { std::fill(m_lstSamples.begin(), m_lstSamples.end(), nValue); }
    void Randomize(uint32_t nSeed)
    {
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<int> value(0, Format::kMax);
        for (T& sample : m_lstSamples)
            sample = static_cast<T>(value(random));
    }

    bool operator==(const PixelBuffer& other) const { return m_lstSamples == other.m_lstSamples; }
    const std::vector<T>& Samples() const { return m_lstSamples; }

    int32_t m_nWidth;
    int32_t m_nHeight;
    std::vector<T> m_lstSamples;
};

// A selection mask of the format's component type, one sample per pixel.
template <class Format>
class MaskBuffer {
public:
    typedef typename Format::Component T;

    MaskBuffer(int32_t nWidth, int32_t nHeight, T nValue = 0)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_lstSamples(size_t(nWidth) * size_t(nHeight), nValue)
    {
    }

    typename Format::Mask View()
    {
        return Format::Mask::FromData(m_lstSamples.data(), m_nWidth, m_nHeight,
                                      m_nWidth * static_cast<int32_t>(sizeof(T)), static_cast<int32_t>(sizeof(T)), 0);
    }
    T& At(int32_t x, int32_t y) { return m_lstSamples[size_t(y) * size_t(m_nWidth) + size_t(x)]; }

    int32_t m_nWidth;
    int32_t m_nHeight;
    std::vector<T> m_lstSamples;
};

// The panel's values, converted as the run function converts them.
struct MosaicSettings {
    double fOriginX = 0.5;  // fraction of the width
    double fOriginY = 0.5;
    double fResolution = 10.0;
    double fAspect = 0.0;
    double fOrientation = 0.0;  // degrees
    double fPlaneOrientation = 0.0;
    double fPlaneAxis = 0.0;
    int32_t nAntialias = 0;
    int32_t nSelectionAlter = 1;
    double fSelectionScale = 1.0;
};

template <class Format>
using MosaicFilter = FakeResolutionFilter<typename Format::Image, typename Format::Mask>;

template <class Format>
void Configure(MosaicFilter<Format>& filter, const MosaicSettings& settings, const typename Format::Image& source,
               const typename Format::Image& destination)
{
    const double fWidth = source.m_nWidth;
    const double fHeight = source.m_nHeight;
    filter.m_source = source;
    filter.m_destination = destination;
    filter.m_fOriginX = settings.fOriginX * fWidth;
    filter.m_fOriginY = settings.fOriginY * fHeight;
    filter.m_fOrientation = settings.fOrientation * -0.017453292519943295;
    filter.m_fPlaneOrientation = settings.fPlaneOrientation * 0.017453292519943295;
    filter.m_fPlaneAxis = settings.fPlaneAxis * 0.017453292519943295;
    filter.m_fScaleX = 1.0;
    filter.m_fScaleY = 1.0;
    filter.m_fInvCellSize =
        settings.fResolution * (fWidth * filter.m_fScaleX * 0.0015625 + fHeight * filter.m_fScaleY * 0.0020833333333333333);
    filter.m_fAspect = settings.fAspect;
    filter.m_fFocalFactor = 0.5;
    filter.m_nSubSamples = settings.nAntialias + 1;
    filter.m_fSelectionScale = settings.fSelectionScale;
    filter.m_nSelectionAlter = settings.nSelectionAlter;
}

// A whole render, plain or with the mask; returns the status.
template <class Format>
int32_t RenderMosaic(VelmoraHost& host, PixelBuffer<Format>& source, PixelBuffer<Format>& destination,
                     const MosaicSettings& settings, MaskBuffer<Format>* pMask = nullptr,
                     const std::function<void(MosaicFilter<Format>&)>& adjust = nullptr)
{
    MosaicFilter<Format> filter(&host);
    Configure<Format>(filter, settings, source.View(), destination.View());
    if (adjust)
        adjust(filter);
    if (pMask == nullptr)
        return filter.Run(0, 1);
    filter.m_mask = pMask->View();
    return filter.RunSelection(0, 1);
}

// The twelve formats, in the framework's order, for typed tests.
#define TESSARO_ALL_FORMATS                                                                                       \
    pfPixelFormat1, pfPixelFormat2, pfPixelFormat3, pfPixelFormat4, pfPixelFormat5, pfPixelFormat6, pfPixelFormat7, \
        pfPixelFormat8, pfPixelFormat9, pfPixelFormat10, pfPixelFormat11, pfPixelFormat12

#endif
