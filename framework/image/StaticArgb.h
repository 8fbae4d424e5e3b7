// A packed floating-point working image that an effect allocates itself.
// An element is the transparency value (when A), C colour values and the
// weight (when W), with no gap; layout and scale are fixed at compile time.
#ifndef FRAMEWORK_STATICARGB_H
#define FRAMEWORK_STATICARGB_H

#include <cstddef>
#include <cstdint>

template <class Tag, class V, int A, int C, int W, int MAX>
class StaticArgb {
    static_assert(A == 0 || A == 1, "transparency is present or not");
    static_assert(C >= 1 && C <= 3, "one to three colour values");
    static_assert(W == 0 || W == 1, "a weight is present or not");

public:
    typedef V Value;

    static constexpr int kAlpha = A;
    static constexpr int kColours = C;
    static constexpr int kWeight = W;
    static constexpr int kMax = MAX;
    static constexpr int kValuesPerElement = A + C + W;
    static constexpr int kElementSize = static_cast<int>(sizeof(V)) * (A + C + W);
    // Indices of the values within an element.
    static constexpr int kAlphaIndex = 0;
    static constexpr int kColourIndex = A;
    static constexpr int kWeightIndex = A + C;

    // A value-initialised view is the empty view.
    unsigned char* m_pCurrent = nullptr;
    unsigned char* m_pBase = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRowBytes = 0;
    bool m_bPresent = false;

    // Bytes that a packed image of the given size needs; 64-bit so that the
    // product of the sides never wraps before the host refuses it.
    static uint64_t PackedSize(int32_t nWidth, int32_t nHeight)
    {
        return static_cast<uint64_t>(nWidth < 0 ? 0 : nWidth) * static_cast<uint64_t>(nHeight < 0 ? 0 : nHeight) *
               static_cast<uint64_t>(kElementSize);
    }

    // Views a buffer as a packed image (rows of width elements, no padding).
    static StaticArgb Packed(void* pBuffer, int32_t nWidth, int32_t nHeight)
    {
        StaticArgb view;
        view.m_pBase = static_cast<unsigned char*>(pBuffer);
        view.m_pCurrent = view.m_pBase;
        view.m_nWidth = nWidth;
        view.m_nHeight = nHeight;
        view.m_nRowBytes = nWidth * kElementSize;
        view.m_bPresent = pBuffer != nullptr;
        return view;
    }

    V* Row(int32_t y) const { return reinterpret_cast<V*>(m_pBase + static_cast<ptrdiff_t>(y) * m_nRowBytes); }

    V* Element(int32_t x, int32_t y) const
    {
        return reinterpret_cast<V*>(m_pBase + static_cast<ptrdiff_t>(y) * m_nRowBytes +
                                    static_cast<ptrdiff_t>(x) * kElementSize);
    }
};

#endif
