// What the pipeline tests share: host-like images of every pixel format,
// float working images, and the host with real threads of the Tessaro tests.
#ifndef TESTS_VORTANE_VORTANETESTSUPPORT_H
#define TESTS_VORTANE_VORTANETESTSUPPORT_H

#include "../tessaro/ThreadedHost.h"
#include "StaticArgb.h"
#include "pfPixelFormats.h"

#include <cstdint>
#include <vector>

// A host image of one format: colour planes, then transparency, then one
// plane that no stage may touch, each row padded by two components.
template <class Format>
class HostPixels {
public:
    typedef typename Format::Component T;
    typedef typename Format::Image Image;
    static constexpr int kPlanes = Format::kColours + Format::kAlpha + 1;

    HostPixels(int32_t nWidth, int32_t nHeight, T nFill = 0)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_lstSamples(size_t(RowComponents()) * size_t(nHeight), nFill)
    {
    }
    int32_t RowComponents() const { return m_nWidth * kPlanes + 2; }

    Image View()
    {
        return Image::FromData(m_lstSamples.data(), m_nWidth, m_nHeight,
                               RowComponents() * static_cast<int32_t>(sizeof(T)),
                               kPlanes * static_cast<int32_t>(sizeof(T)), Format::kColours);
    }

    // Value k of a pixel in working order: transparency first, then colours.
    T& At(int32_t x, int32_t y, int k)
    {
        T* p = &m_lstSamples[size_t(y) * size_t(RowComponents()) + size_t(x) * kPlanes];
        if (Format::kAlpha)
            return k == 0 ? p[Format::kColours] : p[k - 1];
        return p[k];
    }
    // Sets every pixel to the values given in working order.
    void Set(const std::vector<uint32_t>& lstValues)
    {
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x)
                for (int k = 0; k < Format::kAlpha + Format::kColours; ++k)
                    At(x, y, k) = static_cast<T>(lstValues[k]);
    }
    T& Extra(int32_t x, int32_t y)
    {
        return m_lstSamples[size_t(y) * size_t(RowComponents()) + size_t(x) * kPlanes + kPlanes - 1];
    }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

private:
    int32_t m_nWidth, m_nHeight;
    std::vector<T> m_lstSamples;
};

// A one-plane selection of the format's depth.
template <class Format>
class HostMask {
public:
    typedef typename Format::Component T;
    typedef typename Format::Mask Mask;
    HostMask(int32_t nWidth, int32_t nHeight, T nFill)
        : m_nWidth(nWidth), m_lstSamples(size_t(nWidth) * size_t(nHeight), nFill), m_nHeight(nHeight)
    {
    }
    Mask View()
    {
        return Mask::FromData(m_lstSamples.data(), m_nWidth, m_nHeight, m_nWidth * static_cast<int32_t>(sizeof(T)),
                              static_cast<int32_t>(sizeof(T)), 0);
    }
    T& At(int32_t x, int32_t y) { return m_lstSamples[size_t(y) * size_t(m_nWidth) + size_t(x)]; }

private:
    int32_t m_nWidth;
    std::vector<T> m_lstSamples;
    int32_t m_nHeight;
};

// A packed float working image with A + C floats a pixel.
template <int A, int C>
class FloatPixels {
public:
    typedef StaticArgb<char, float, A, C, 0, 1> Work;
    FloatPixels(int32_t nWidth, int32_t nHeight, float fFill = 0.0f)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_lstValues(size_t(nWidth) * size_t(nHeight) * (A + C), fFill)
    {
    }
    Work View() { return Work::Packed(m_lstValues.data(), m_nWidth, m_nHeight); }
    float& At(int32_t x, int32_t y, int k) { return m_lstValues[(size_t(y) * size_t(m_nWidth) + size_t(x)) * (A + C) + k]; }
    std::vector<float>& Values() { return m_lstValues; }

private:
    int32_t m_nWidth, m_nHeight;
    std::vector<float> m_lstValues;
};

#endif
