// A view of an image that the host owns: interleaved planes with a pixel step
// and a row pitch known only at run time. Component type, transparency,
// colour count and full scale are template arguments, so every pixel loop is
// compiled for one format with constant counts and addresses pixels with
// nothing but arithmetic on the view's fields.
#ifndef FRAMEWORK_DYNAMICRGBA_H
#define FRAMEWORK_DYNAMICRGBA_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Zero and Weight are always 0; they keep the argument list parallel to
// StaticArgb's so that code over both reads alike.
template <int Zero, class T, int A, int C, int Weight, int MAX>
class DynamicRgbA {
    static_assert(Zero == 0 && Weight == 0, "host images carry no weight");
    static_assert(A == 0 || A == 1, "transparency is present or not");
    static_assert(C >= 1 && C <= 3, "one to three colour planes");
    static_assert((std::is_same<T, unsigned short>::value && MAX == 32768) ||
                      (std::is_same<T, unsigned char>::value && MAX == 255),
                  "16-bit components run to 32768, 8-bit ones to 255");

public:
    typedef T Component;
    // The selection mask that goes with images of this component type.
    typedef DynamicRgbA<0, T, 0, 1, 0, MAX> Mask;

    static constexpr int kAlpha = A;
    static constexpr int kColours = C;
    static constexpr int kMax = MAX;
    // Values per pixel as SampleBilinear delivers them: transparency first.
    static constexpr int kValues = A + C;

    // The fields in the order the host-facing code relies on; a
    // value-initialised view is the empty view.
    unsigned char* m_pCurrent = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRowBytes = 0;
    int32_t m_nPixelStep = 0;
    int32_t m_nAlphaOffset = 0;  // in components, not bytes
    bool m_bPresent = false;
    unsigned char* m_pBase = nullptr;

    static DynamicRgbA FromData(void* pData, int32_t nWidth, int32_t nHeight, int32_t nRowBytes, int32_t nPixelStep,
                                int32_t nAlphaOffset)
    {
        DynamicRgbA view;
        view.m_pBase = static_cast<unsigned char*>(pData);
        view.m_pCurrent = view.m_pBase;
        view.m_nWidth = nWidth;
        view.m_nHeight = nHeight;
        view.m_nRowBytes = nRowBytes;
        view.m_nPixelStep = nPixelStep;
        view.m_nAlphaOffset = A ? nAlphaOffset : 0;
        view.m_bPresent = pData != nullptr;
        return view;
    }

    unsigned char* Row(int32_t y) const { return m_pBase + static_cast<ptrdiff_t>(y) * m_nRowBytes; }

    T* Pixel(int32_t x, int32_t y) const
    {
        return reinterpret_cast<T*>(Row(y) + static_cast<ptrdiff_t>(x) * m_nPixelStep);
    }

    T* PixelInRow(unsigned char* pRow, int32_t x) const
    {
        return reinterpret_cast<T*>(pRow + static_cast<ptrdiff_t>(x) * m_nPixelStep);
    }

    T* Next(T* pPixel) const { return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(pPixel) + m_nPixelStep); }

    // Colour planes are the first C planes of a pixel, in the host's order.
    static T& Colour(T* pPixel, int k) { return pPixel[k]; }

    // The transparency plane follows every colour plane the host delivers,
    // which may be more than the C that the format uses.
    template <int HasAlpha = A>
    typename std::enable_if<HasAlpha == 1, T&>::type Alpha(T* pPixel) const
    {
        return pPixel[m_nAlphaOffset];
    }
};

#endif
