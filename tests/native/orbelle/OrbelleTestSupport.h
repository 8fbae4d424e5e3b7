// Host images and filter set-ups shared by Orbelle's tests.
#ifndef TESTS_ORBELLETESTSUPPORT_H
#define TESTS_ORBELLETESTSUPPORT_H

#include "OrbelleFilter.h"
#include "VelmoraHost.h"
#include "pfPixelFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orbelletest {

typedef ::testing::Types<pfPixelFormat1, pfPixelFormat2, pfPixelFormat3, pfPixelFormat4, pfPixelFormat5,
                         pfPixelFormat6, pfPixelFormat7, pfPixelFormat8, pfPixelFormat9, pfPixelFormat10,
                         pfPixelFormat11, pfPixelFormat12>
    AllPixelFormats;

constexpr double kDegrees = 0.017453292519943295;

// Interleaved planes as a host delivers them: the format's colour planes,
// nExtraPlanes more that the format must leave alone, then transparency. A
// margin of sentinel pixels surrounds the part that the view covers, so a
// read beyond the view shows up in the result.
template <class Image>
class TestImage {
public:
    typedef typename Image::Component T;

    TestImage(int32_t nWidth, int32_t nHeight, int32_t nExtraPlanes = 0, int32_t nMargin = 0, T nSentinel = 0)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_nMargin(nMargin),
          m_nColourPlanes(Image::kColours + nExtraPlanes), m_nPlanes(m_nColourPlanes + Image::kAlpha),
          m_nRowComponents((nWidth + 2 * nMargin) * m_nPlanes + 3),  // rows padded beyond the pixels
          m_Data(static_cast<size_t>(m_nRowComponents) * (nHeight + 2 * nMargin), nSentinel)
    {
    }

    Image View()
    {
        return Image::FromData(Pixel(0, 0), m_nWidth, m_nHeight, m_nRowComponents * static_cast<int32_t>(sizeof(T)),
                               m_nPlanes * static_cast<int32_t>(sizeof(T)), m_nColourPlanes);
    }

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

    // Plane p of pixel (x, y); x and y may reach into the margin.
    T* Pixel(int32_t x, int32_t y)
    {
        return &m_Data[static_cast<size_t>(y + m_nMargin) * m_nRowComponents + (x + m_nMargin) * m_nPlanes];
    }
    T& Colour(int32_t x, int32_t y, int32_t k) { return Pixel(x, y)[k]; }
    T& Alpha(int32_t x, int32_t y) { return Pixel(x, y)[m_nColourPlanes]; }
    T& Plane(int32_t x, int32_t y, int32_t p) { return Pixel(x, y)[p]; }
    int32_t Planes() const { return m_nPlanes; }

    // Every plane of every pixel of the view, colour and extra planes alike.
    void FillColour(T nValue)
    {
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x)
                for (int32_t p = 0; p < m_nColourPlanes; ++p)
                    Pixel(x, y)[p] = nValue;
    }
    void FillAlpha(T nValue)
    {
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x)
                Alpha(x, y) = nValue;
    }

    const std::vector<T>& Data() const { return m_Data; }

private:
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nMargin;
    int32_t m_nColourPlanes;
    int32_t m_nPlanes;
    int32_t m_nRowComponents;
    std::vector<T> m_Data;
};

// The filter as the run function fills it from a fresh plug-in (every
// parameter at its default) for a full-resolution render.
template <class Image>
OrbelleFilter<Image> DefaultSphere(VelmoraHost* pHost, const Image& source, const Image& destination)
{
    OrbelleFilter<Image> filter(pHost);
    filter.m_Source = source;
    filter.m_Destination = destination;
    filter.m_Backdrop = source;
    filter.m_fPositionX = 0.5;
    filter.m_fPositionY = 0.5;
    filter.m_fRadiusX = 35;
    filter.m_fRadiusY = 50;
    filter.m_fRefraction = 3;
    filter.m_fDirection = -50 * kDegrees;
    filter.m_nSubSamples = 1;
    filter.m_nOutsideMode = 1;
    filter.m_bSphereOnly = false;
    filter.m_fDiffuse = 0.1;
    filter.m_fSpecular = 1;
    filter.m_fGlossiness = 1;
    filter.m_fFresnel = 0.7;
    filter.m_fFresnelCurve = 1;
    filter.m_fBackLight = 1;
    filter.m_fTransparency = 1;
    filter.m_fTransparencyFresnel = 0;
    filter.m_fTransparencyFresnelCurve = 1;
    filter.m_fColorFresnel = 0;
    filter.m_fColorFresnelCurve = 1;
    filter.m_fLightDirection = -340 * kDegrees;
    filter.m_fLightInclination = -25 * kDegrees;
    filter.m_fLightRed = filter.m_fLightGreen = filter.m_fLightBlue = 1;
    filter.m_fOutsideRed = filter.m_fOutsideGreen = filter.m_fOutsideBlue = 0;
    filter.m_fMaterialRed = filter.m_fMaterialGreen = filter.m_fMaterialBlue = 1;
    filter.m_fScaleX = 1;
    filter.m_fScaleY = 1;
    return filter;
}

// A clear glass ball: no light, no Fresnel, white material, fully
// transparent. It shows the backdrop at (1 + 1/MAX) times its value, which
// truncates back to the value itself, so what the ball reads is what it shows.
template <class Image>
void MakeClearGlass(OrbelleFilter<Image>& filter)
{
    filter.m_fDiffuse = 0;
    filter.m_fSpecular = 0;
    filter.m_fFresnel = 0;
    filter.m_fColorFresnel = 0;
    filter.m_fTransparency = 1;
    filter.m_fTransparencyFresnel = 0;
    filter.m_fLightRed = filter.m_fLightGreen = filter.m_fLightBlue = 1;
    filter.m_fMaterialRed = filter.m_fMaterialGreen = filter.m_fMaterialBlue = 1;
}

}  // namespace orbelletest

#endif
