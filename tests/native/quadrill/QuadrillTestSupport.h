// Small images in plain vectors, viewed as the host's images are, and a host
// that counts what a blur takes and gives back, records its progress and can
// refuse memory or cancel on request.
#ifndef TESTS_NATIVE_QUADRILL_QUADRILLTESTSUPPORT_H
#define TESTS_NATIVE_QUADRILL_QUADRILLTESTSUPPORT_H

#include "VelmoraHost.h"
#include "pfPixelFormats.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace quadrilltest {

// A packed image of one format: per pixel the colour planes, then
// transparency (where the format has it).
template <class Format>
class Picture {
public:
    typedef typename Format::Component T;
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    static constexpr int kPlanes = Format::kColours + Format::kAlpha;

    Picture(int32_t nWidth, int32_t nHeight)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_lstSamples(static_cast<size_t>(nWidth) * nHeight * kPlanes + 1)
    {
    }

    T& At(int32_t x, int32_t y, int32_t nPlane)
    {
        return m_lstSamples[(static_cast<size_t>(y) * m_nWidth + x) * kPlanes + nPlane];
    }
    T& Alpha(int32_t x, int32_t y) { return At(x, y, Format::kColours); }
    // Every pixel the same: colours, then transparency.
    void Fill(std::initializer_list<int32_t> values)
    {
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x) {
                int32_t p = 0;
                for (int32_t v : values)
                    At(x, y, p++) = static_cast<T>(v);
            }
    }

    Image View()
    {
        return Image::FromData(m_lstSamples.data(), m_nWidth, m_nHeight,
                               m_nWidth * kPlanes * static_cast<int32_t>(sizeof(T)),
                               kPlanes * static_cast<int32_t>(sizeof(T)), Format::kColours);
    }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    // The image's samples (the store has one more, so that no image is
    // without data).
    std::vector<T> Samples() const { return std::vector<T>(m_lstSamples.begin(), m_lstSamples.end() - 1); }

private:
    int32_t m_nWidth;
    int32_t m_nHeight;
    std::vector<T> m_lstSamples;
};

// A one-plane selection mask of the format's component type.
template <class Format>
class Selection {
public:
    typedef typename Format::Component T;
    Selection(int32_t nWidth, int32_t nHeight, int32_t nValue)
        : m_nWidth(nWidth), m_lstSamples(static_cast<size_t>(nWidth) * nHeight, static_cast<T>(nValue))
    {
    }
    T& At(int32_t x, int32_t y) { return m_lstSamples[static_cast<size_t>(y) * m_nWidth + x]; }
    typename Format::Mask View()
    {
        return Format::Mask::FromData(m_lstSamples.data(), m_nWidth,
                                      static_cast<int32_t>(m_lstSamples.size()) / m_nWidth,
                                      m_nWidth * static_cast<int32_t>(sizeof(T)), static_cast<int32_t>(sizeof(T)), 0);
    }

private:
    int32_t m_nWidth;
    std::vector<T> m_lstSamples;
};

// The Rec. 709 curves written out once more, so that expectations need not
// come from the tables under test.
inline double ReferenceToLinear(double x)
{
    return x <= 0.081 ? x / 4.5 : std::pow((x + 0.099) / 1.099, 1.0 / 0.45);
}
inline double ReferenceToRec709(double x)
{
    return x < 0.018 ? 4.5 * x : 1.099 * std::pow(x, 0.45) - 0.099;
}

// A row of four 16-bit RGB pixels: pixel 0 opaque, of kOpaqueColour, the
// others transparent white, whose colour a blur must not count.
inline constexpr int32_t kOpaqueColour[3] = {8192, 32768, 16384};
inline Picture<pfPixelFormat3> OpaqueAmongTransparent()
{
    Picture<pfPixelFormat3> row(4, 1);
    row.Fill({32768, 32768, 32768, 0});
    for (int p = 0; p < 3; ++p)
        row.At(0, 0, p) = static_cast<unsigned short>(kOpaqueColour[p]);
    row.Alpha(0, 0) = 32768;
    return row;
}

class CountingHost : public VelmoraHost {
public:
    CountingHost() : VelmoraHost("Quadrill test", 1, 1, 0, "") {}

    int32_t Progress(int32_t done, int32_t total) override
    {
        m_lstProgress.emplace_back(done, total);
        if (m_nCancelAfter >= 0 && static_cast<int32_t>(m_lstProgress.size()) > m_nCancelAfter)
            return -128;
        return NoError();
    }
    void* Allocate(uint64_t size) override
    {
        ++m_nRequests;
        m_lstSizes.push_back(size);
        if (m_nFailRequest == m_nRequests)
            return nullptr;
        void* p = VelmoraHost::Allocate(size);
        if (p != nullptr)
            m_setOutstanding.insert(p);
        return p;
    }
    void Free(void* p) override
    {
        ++m_nFrees;
        if (p != nullptr)
            m_setOutstanding.erase(p);
        VelmoraHost::Free(p);
    }
    int32_t OutOfMemoryError() const override { return -108; }

    // Request n (1-based) fails; 0 for none.
    int32_t m_nFailRequest = 0;
    // Progress returns a cancel once it has been called this often; -1 never.
    int32_t m_nCancelAfter = -1;
    int32_t m_nRequests = 0;
    int32_t m_nFrees = 0;
    std::vector<uint64_t> m_lstSizes;
    std::set<void*> m_setOutstanding;
    std::vector<std::pair<int32_t, int32_t>> m_lstProgress;
};

}  // namespace quadrilltest

#endif
