// One render per pixel format through the whole render path (dispatch,
// views, band jobs, outside mapping, bilinear sampling, merge), on synthetic
// images, reduced to a 64-bit hash of the destination bytes. The native and
// the Windows builds check the same table, which proves that both compute
// the same bytes: same view layout, same dispatch, same floating point.
#ifndef TESTS_RENDERGOLDEN_H
#define TESTS_RENDERGOLDEN_H

#include "DispatchProcessing.h"
#include "HostInterface.h"
#include "MapOutsideCoordinate.h"
#include "MergeImageFilter.h"
#include "SampleBilinear.h"
#include "VelmoraFilter.h"
#include "VelmoraHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace golden {

struct RenderGoldenCase {
    const char* szName;
    int16_t nImageMode;
    int16_t nDepth;
    int16_t nPlanes;
    int16_t nLayerPlanes;
    int16_t nTransparencyMask;
    int16_t nLayerMasks;
    int16_t nNonLayerPlanes;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nRowPadding;  // bytes beyond width x pixel step in every row
    bool bMask;
    int32_t nExpectedFormat;
    uint64_t nExpectedHash;
};

// In format order; each case reaches its format through a different layout
// (extra layer masks, non-layer planes, padded rows, a missing selection).
static const RenderGoldenCase kRenderGoldenCases[12] = {
    {"16-bit grey with transparency", plugInModeGray16, 16, 2, 1, 1, 0, 0, 23, 17, 6, true, 1,
     0xa05b6148fa081ff8ull},
    {"16-bit two channels with transparency and a layer mask", plugInModeDeepMultichannel, 16, 4, 2, 1, 1, 0, 19, 13,
     0, true, 2, 0x183070e47cea55f3ull},
    {"16-bit RGB layer with transparency", plugInModeRGB48, 16, 4, 3, 1, 0, 0, 31, 9, 2, true, 3,
     0xe4ec2da7b4e25759ull},
    {"16-bit grey background", plugInModeGray16, 16, 1, 0, 0, 0, 1, 17, 21, 4, true, 4, 0xaa1e0fb378a5a46eull},
    {"16-bit multichannel of two", plugInModeDeepMultichannel, 16, 2, 0, 0, 0, 2, 16, 16, 0, true, 5,
     0xb9a07bf4193cd972ull},
    {"16-bit multichannel of five", plugInModeDeepMultichannel, 16, 5, 0, 0, 0, 5, 13, 11, 10, true, 6,
     0xf91bb50c69d225d6ull},
    {"8-bit grey with transparency", plugInModeGrayScale, 8, 2, 1, 1, 0, 0, 29, 7, 3, true, 7,
     0x6e99384b80c36096ull},
    {"8-bit two channels with transparency", plugInModeMultichannel, 8, 3, 2, 1, 0, 0, 12, 19, 1, true, 8,
     0x274a543e2ae0a5d7ull},
    {"8-bit RGB layer with transparency and a layer mask", plugInModeRGBColor, 8, 5, 3, 1, 1, 0, 27, 15, 5, true, 9,
     0x1f0cf859f1a61506ull},
    {"8-bit grey without selection", plugInModeGrayScale, 0, 1, 0, 0, 0, 1, 21, 12, 7, false, 10,
     0x6ac9887cb486eb89ull},
    {"8-bit multichannel of two", plugInModeMultichannel, 8, 2, 0, 0, 0, 2, 14, 22, 2, true, 11,
     0x565d50080450da11ull},
    {"8-bit RGB background", plugInModeRGBColor, 8, 3, 0, 0, 0, 3, 33, 10, 9, true, 12, 0x1dcaceda7b9ca2c1ull},
};

inline uint64_t Fnv1a64(const unsigned char* pBytes, size_t nSize, uint64_t nHash = 0xcbf29ce484222325ull)
{
    for (size_t i = 0; i < nSize; ++i) {
        nHash ^= pBytes[i];
        nHash *= 0x100000001b3ull;
    }
    return nHash;
}

// A small deterministic generator (xorshift32), the same on every platform.
class Noise {
public:
    explicit Noise(uint32_t nSeed) : m_nState(nSeed ? nSeed : 1u) {}
    uint32_t Next()
    {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return m_nState;
    }

private:
    uint32_t m_nState;
};

// Host memory for one plane buffer, filled with components on the format's
// scale; some 16-bit samples go beyond full scale, as a host may deliver.
struct Buffer {
    unsigned char* pBytes = nullptr;
    size_t nSize = 0;
    Buffer(size_t nBytes, int32_t nComponentSize, uint32_t nSeed)
        : pBytes(static_cast<unsigned char*>(std::calloc(nBytes + 1, 1))), nSize(nBytes)
    {
        Noise noise(nSeed);
        if (nComponentSize == 2) {
            unsigned short* p = reinterpret_cast<unsigned short*>(pBytes);
            for (size_t i = 0; i < nBytes / 2; ++i) {
                const uint32_t r = noise.Next();
                p[i] = static_cast<unsigned short>(r % 64 == 0 ? 32768 + r % 300 : r % 32769);
            }
        } else {
            for (size_t i = 0; i < nBytes; ++i)
                pBytes[i] = static_cast<unsigned char>(noise.Next() >> 7);
        }
    }
    ~Buffer() { std::free(pBytes); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

// Samples the source at a scaled, shifted position folded in by the outside
// mode of the row, and writes the inverse. Enough arithmetic in double to
// show any difference in floating point between builds.
template <class Image>
class InvertSampledFilter : public VelmoraFilter {
public:
    Image m_Source;
    Image m_Destination;
    int32_t progressPart = 0;
    int32_t progressParts = 1;

    InvertSampledFilter(VelmoraHost* pHost, const Image& source, const Image& destination)
        : m_Source(source), m_Destination(destination)
    {
        host = pHost;
    }

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        progressPart = nProgressPart;
        progressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<InvertSampledFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        return RenderBandRows(m_Destination.m_nHeight, jobIndex, jobCount, reportProgress, progressPart,
                              progressParts, [this](int32_t y) { RenderRow(y); });
    }

private:
    typedef typename Image::Component T;

    void RenderRow(int32_t y) const
    {
        const int32_t nMode = 1 + y % 3;
        double fy = y * 1.1 - 2.45;
        MapOutsideCoordinate(fy, m_Source.m_nHeight, nMode);
        double values[Image::kValues];
        T* pPixel = m_Destination.Pixel(0, y);
        for (int32_t x = 0; x < m_Destination.m_nWidth; ++x, pPixel = m_Destination.Next(pPixel)) {
            double fx = (x - 0.35) * 1.25 - 3.0;
            MapOutsideCoordinate(fx, m_Source.m_nWidth, nMode);
            SampleBilinear(m_Source, fx, fy, values);
            int i = 0;
            if constexpr (Image::kAlpha == 1)
                m_Destination.Alpha(pPixel) = static_cast<T>(static_cast<int32_t>(Image::kMax - values[i++]));
            for (int k = 0; k < Image::kColours; ++k)
                Image::Colour(pPixel, k) = static_cast<T>(static_cast<int32_t>(Image::kMax - values[i++]));
        }
    }
};

// A stand-in plug-in: cuts every render into three bands, run in turn.
class InvertPlugin : public VelmoraHost {
public:
    InvertPlugin() : VelmoraHost("Golden", 1, 1, 0, "") {}
    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = 3;
        return NoError();
    }

    int32_t m_nFormatSeen = 0;

    template <class Image, class Mask>
    static int16_t RunEffect(InvertPlugin* pPlugin, Image source, Image destination, Mask mask, FilterRecord*)
    {
        pPlugin->m_nFormatSeen = (Image::kMax == 255 ? 6 : 0) + (Image::kAlpha ? 0 : 3) + Image::kColours;
        InvertSampledFilter<Image> effect(pPlugin, source, destination);
        int32_t status = effect.Run(0, 2);
        if (status != pPlugin->NoError())
            return static_cast<int16_t>(status);
        MergeImageFilter<Image, Mask> merge(pPlugin, source, destination, mask);
        return static_cast<int16_t>(merge.Run(1, 2));
    }
};

struct RenderGoldenResult {
    int16_t nStatus = 0;
    int32_t nFormat = 0;
    uint64_t nHash = 0;
};

inline RenderGoldenResult RenderGolden(const RenderGoldenCase& c)
{
    const int32_t nComponentSize = c.nDepth == 16 ? 2 : 1;
    const int32_t nPixelStep = (c.nLayerPlanes + c.nTransparencyMask + c.nLayerMasks + c.nNonLayerPlanes) *
                               nComponentSize;
    const int32_t nRowBytes = c.nWidth * nPixelStep + c.nRowPadding;
    const int32_t nMaskRowBytes = c.nWidth * nComponentSize + c.nRowPadding;
    const uint32_t nSeed = static_cast<uint32_t>(c.nExpectedFormat) * 7919u;
    Buffer source(static_cast<size_t>(nRowBytes) * c.nHeight, nComponentSize, nSeed + 1);
    Buffer destination(static_cast<size_t>(nRowBytes) * c.nHeight, nComponentSize, nSeed + 2);
    Buffer mask(static_cast<size_t>(nMaskRowBytes) * c.nHeight, nComponentSize, nSeed + 3);

    FilterRecord record;
    std::memset(&record, 0, sizeof(record));
    record.imageMode = c.nImageMode;
    record.depth = c.nDepth;
    record.planes = c.nPlanes;
    record.inLayerPlanes = c.nLayerPlanes;
    record.inTransparencyMask = c.nTransparencyMask;
    record.inLayerMasks = c.nLayerMasks;
    record.inNonLayerPlanes = c.nNonLayerPlanes;
    record.outRect.left = 5;
    record.outRect.top = 3;
    record.outRect.right = static_cast<int16_t>(5 + c.nWidth);
    record.outRect.bottom = static_cast<int16_t>(3 + c.nHeight);
    record.inData = source.pBytes;
    record.inRowBytes = nRowBytes;
    record.outData = destination.pBytes;
    record.outRowBytes = nRowBytes;
    record.maskData = c.bMask ? mask.pBytes : nullptr;
    record.maskRowBytes = nMaskRowBytes;

    InvertPlugin plugin;
    RenderGoldenResult result;
    result.nStatus = DispatchProcessing(&plugin, &record);
    result.nFormat = plugin.m_nFormatSeen;
    result.nHash = Fnv1a64(destination.pBytes, destination.nSize);
    return result;
}

}  // namespace golden

#endif
