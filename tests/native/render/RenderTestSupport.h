// Host-side images and a probing plug-in for the render path's tests.
#ifndef TESTS_RENDERTESTSUPPORT_H
#define TESTS_RENDERTESTSUPPORT_H

#include "DispatchProcessing.h"
#include "HostInterface.h"
#include "VelmoraHost.h"
#include "pfPixelFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace rendertest {

// The twelve formats that every typed test runs over.
typedef ::testing::Types<pfPixelFormat1, pfPixelFormat2, pfPixelFormat3, pfPixelFormat4, pfPixelFormat5,
                         pfPixelFormat6, pfPixelFormat7, pfPixelFormat8, pfPixelFormat9, pfPixelFormat10,
                         pfPixelFormat11, pfPixelFormat12>
    AllPixelFormats;

// Number the dispatch is expected to report for a format: 6 at 8 bits, plus 3 without
// transparency, plus the colour count. An 8-bit format with three colours and transparency gives 6
// + 0 + 3 = 9; a 16-bit one-colour format without it gives 0 + 3 + 1 = 4. ProbePlugin::RunEffect
// computes the same sum from the image type.
template <class Format>
constexpr int32_t FormatNumber()
{
    return (Format::kMax == 255 ? 6 : 0) + (Format::kAlpha ? 0 : 3) + Format::kColours;
}

// Interleaved host planes in memory the tests control; rows may be padded.
class HostImage {
public:
    // Row bytes are width * planes * component size plus nPadding. Storage rounds that times the
    // height up to whole 8-byte words and adds one spare word, all zeroed.
    HostImage(int32_t nWidth, int32_t nHeight, int32_t nPlanes, int32_t nComponentSize, int32_t nPadding)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_nPlanes(nPlanes), m_nComponentSize(nComponentSize),
          m_nRowBytes(nWidth * nPlanes * nComponentSize + nPadding),
          m_Words((static_cast<size_t>(m_nRowBytes) * nHeight + 7) / 8 + 1, 0)
    {
    }

    unsigned char* Data() { return reinterpret_cast<unsigned char*>(m_Words.data()); }
    int32_t RowBytes() const { return m_nRowBytes; }
    // Size excludes the rounding and the spare word, so Bytes and Fill cover only the image rows.
    size_t Size() const { return static_cast<size_t>(m_nRowBytes) * m_nHeight; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

    // The offset is the row start plus (x * planes + plane) components. For example, x 2 and plane
    // 1 with 4 planes of 2 bytes gives y * RowBytes + 18.
    size_t Offset(int32_t x, int32_t y, int32_t nPlane) const
    {
        return static_cast<size_t>(y) * m_nRowBytes + (static_cast<size_t>(x) * m_nPlanes + nPlane) * m_nComponentSize;
    }
    uint32_t Get(int32_t x, int32_t y, int32_t nPlane)
    {
        const unsigned char* p = Data() + Offset(x, y, nPlane);
        if (m_nComponentSize == 1)
            return *p;
        // memcpy reads a 16-bit component without assuming the byte offset is aligned.
        unsigned short v;
        std::memcpy(&v, p, 2);
        return v;
    }
    void Set(int32_t x, int32_t y, int32_t nPlane, uint32_t nValue)
    {
        unsigned char* p = Data() + Offset(x, y, nPlane);
        if (m_nComponentSize == 1) {
            *p = static_cast<unsigned char>(nValue);
        } else {
            // The value is truncated to the component width, 8 or 16 bits.
            const unsigned short v = static_cast<unsigned short>(nValue);
            std::memcpy(p, &v, 2);
        }
    }
    void Fill(unsigned char nByte) { std::memset(Data(), nByte, Size()); }
    std::vector<unsigned char> Bytes() { return std::vector<unsigned char>(Data(), Data() + Size()); }

private:
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nPlanes;
    int32_t m_nComponentSize;
    int32_t m_nRowBytes;
    std::vector<uint64_t> m_Words;  // 8-byte aligned, as host buffers are
};

// A layout that reaches the format with a plane the format does not use:
// the colour planes as layer planes, the transparency (when the format has
// it) and one layer mask after them.
template <class Format>
struct CanonicalLayout {
    // One byte per component for formats whose maximum is 255, two bytes for all others.
    static constexpr int32_t kComponentSize = Format::kMax == 255 ? 1 : 2;
    // The colours, then the transparency when the format has one, then one layer mask that no
    // format reads.
    static constexpr int32_t kPlanes = Format::kColours + Format::kAlpha + 1;
    // With transparency, its plane follows the colours. Three colours, for example, put it at 3
    // and the layer mask at 4.
    static constexpr int32_t kAlphaOffset = Format::kAlpha ? Format::kColours : 0;
    static constexpr int32_t kExtraPlane = Format::kColours + Format::kAlpha;

    // Fills a zeroed record as a host would for this layout. The mode tables are indexed by
    // colours - 1, so a format must have one to three colours.
    static void Describe(FilterRecord* pRecord, int32_t nWidth, int32_t nHeight)
    {
        static const int16_t kModes8[3] = {plugInModeGrayScale, plugInModeMultichannel, plugInModeRGBColor};
        static const int16_t kModes16[3] = {plugInModeGray16, plugInModeDeepMultichannel, plugInModeRGB48};
        std::memset(pRecord, 0, sizeof(*pRecord));
        pRecord->imageMode = (kComponentSize == 1 ? kModes8 : kModes16)[Format::kColours - 1];
        pRecord->depth = kComponentSize == 1 ? 8 : 16;
        pRecord->planes = kPlanes;
        pRecord->inLayerPlanes = Format::kColours;
        pRecord->inTransparencyMask = Format::kAlpha;
        pRecord->inLayerMasks = 1;
        // The output rectangle starts at (100, 50) rather than the origin; right and bottom are
        // that corner plus the width and height, narrowed to 16 bits.
        pRecord->outRect.left = 100;
        pRecord->outRect.top = 50;
        pRecord->outRect.right = static_cast<int16_t>(100 + nWidth);
        pRecord->outRect.bottom = static_cast<int16_t>(50 + nHeight);
    }
};

// The view fields that a run function received, without their types.
struct ViewFields {
    // The defaults of null and -1 distinguish a field that was never recorded from one the view
    // set to zero.
    unsigned char* pCurrent = nullptr;
    unsigned char* pBase = nullptr;
    int32_t nWidth = -1;
    int32_t nHeight = -1;
    int32_t nRowBytes = -1;
    int32_t nPixelStep = -1;
    int32_t nAlphaOffset = -1;
    bool bPresent = false;

    // Copies the fields by name, so it works for any view type that has these members.
    template <class View>
    static ViewFields Of(const View& view)
    {
        ViewFields f;
        f.pCurrent = view.m_pCurrent;
        f.pBase = view.m_pBase;
        f.nWidth = view.m_nWidth;
        f.nHeight = view.m_nHeight;
        f.nRowBytes = view.m_nRowBytes;
        f.nPixelStep = view.m_nPixelStep;
        f.nAlphaOffset = view.m_nAlphaOffset;
        f.bPresent = view.m_bPresent;
        return f;
    }
};

// A plug-in that records what the dispatch hands it and marks every pixel it
// can reach: colour k becomes 10 + k, the transparency 99.
class ProbePlugin : public VelmoraHost {
public:
    ProbePlugin() : VelmoraHost("Probe", 1, 1, 0, "") {}

    int32_t m_nCalls = 0;
    int32_t m_nFormat = 0;
    ViewFields m_Source;
    ViewFields m_Destination;
    ViewFields m_Mask;
    FilterRecord* m_pRecord = nullptr;
    std::vector<uint32_t> m_lstMaskRow0;  // the first mask row as the mask view reads it
    // False by default, so the probe records only and leaves the buffers as they were.
    bool m_bMark = false;
    // RunEffect returns this status, so a test can make the run report a failure.
    int16_t m_nStatus = noErr;

    // The dispatch calls this with typed views. It records the call count, the format number, each
    // view's fields and the record. When the mask is present it reads mask row 0 through Pixel and
    // Next. When m_bMark is set, it writes 10 + k into each colour k and 99 into the transparency
    // of every destination pixel.
    template <class Image, class Mask>
    static int16_t RunEffect(ProbePlugin* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord)
    {
        ++pPlugin->m_nCalls;
        pPlugin->m_nFormat = (Image::kMax == 255 ? 6 : 0) + (Image::kAlpha ? 0 : 3) + Image::kColours;
        pPlugin->m_Source = ViewFields::Of(source);
        pPlugin->m_Destination = ViewFields::Of(destination);
        pPlugin->m_Mask = ViewFields::Of(mask);
        pPlugin->m_pRecord = pFilterRecord;
        // Cleared on every call, so an absent mask leaves the list empty instead of holding the
        // row from an earlier run.
        pPlugin->m_lstMaskRow0.clear();
        if (mask.m_bPresent) {
            typename Mask::Component* p = mask.Pixel(0, 0);
            for (int32_t x = 0; x < mask.m_nWidth; ++x, p = mask.Next(p))
                pPlugin->m_lstMaskRow0.push_back(Mask::Colour(p, 0));
        }
        if (pPlugin->m_bMark) {
            for (int32_t y = 0; y < destination.m_nHeight; ++y) {
                typename Image::Component* p = destination.Pixel(0, y);
                for (int32_t x = 0; x < destination.m_nWidth; ++x, p = destination.Next(p)) {
                    for (int k = 0; k < Image::kColours; ++k)
                        Image::Colour(p, k) = static_cast<typename Image::Component>(10 + k);
                    MarkAlpha(destination, p);
                }
            }
        }
        return pPlugin->m_nStatus;
    }

private:
    // Chooses an overload from a compile-time flag, so Alpha is only instantiated for formats with
    // transparency.
    template <class Image>
    static void MarkAlpha(const Image& view, typename Image::Component* p)
    {
        MarkAlphaIf(view, p, std::integral_constant<bool, Image::kAlpha == 1>());
    }
    template <class Image>
    static void MarkAlphaIf(const Image& view, typename Image::Component* p, std::true_type)
    {
        view.Alpha(p) = 99;
    }
    template <class Image>
    static void MarkAlphaIf(const Image&, typename Image::Component*, std::false_type)
    {
    }
};

}  // namespace rendertest

#endif
