// The 8-bit part of the merge's blend across pixels with AVX2, where the
// processor has it: 32 values at a time, with the same integer blend and
// the same notes for the double blend as the SSE2 kernel (MergeBlend),
// which settles the noted values and blends whatever is left. The code is
// compiled for AVX2 only in these functions; nothing else of a build needs
// the instructions.
#ifndef FRAMEWORK_MERGEBLENDAVX2_H
#define FRAMEWORK_MERGEBLENDAVX2_H

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

template <int K>
class MergeBlendAvx2 {
    static_assert(K >= 1 && K <= 4, "one to four planes per pixel");

public:
    // Pixels per step: those of 32 values, a whole number of pixels for
    // one, two and four planes; 32 pixels (three steps of 32 values) for
    // three.
    static constexpr int32_t kBlock = K == 3 ? 32 : 32 / K;
    static constexpr int32_t kSteps = K == 3 ? 3 : 1;

    static bool Supported()
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }

    // Blends the whole blocks among the first nPixels pixels and returns
    // how many pixels that was. For each 16 values blended, pBefore gets
    // the destination's values as they were and pExact a bit for each
    // value the integer blend gives exactly (see MergeBlend::BlendBytes).
    __attribute__((target("avx2"))) static int32_t Blend(const unsigned char* pSource, unsigned char* pDestination,
                                                          const unsigned char* pMask, int32_t nPixels,
                                                          unsigned char (*pBefore)[16], uint16_t* pExact)
    {
        int32_t x = 0;
        for (; x <= nPixels - kBlock; x += kBlock, pBefore += 2 * kSteps, pExact += 2 * kSteps) {
            __m256i aSamples[kSteps];
            ComponentSamples(pMask + x, aSamples);
            for (int v = 0; v < kSteps; ++v) {
                const ptrdiff_t nOffset = static_cast<ptrdiff_t>(x) * K + 32 * v;
                const uint32_t nExact =
                    BlendBytes(pSource + nOffset, pDestination + nOffset, aSamples[v], pBefore[2 * v]);
                pExact[2 * v] = static_cast<uint16_t>(nExact);
                pExact[2 * v + 1] = static_cast<uint16_t>(nExact >> 16);
            }
        }
        return x;
    }

private:
    // Each value's sample: every 128-bit half gets the samples it needs and
    // spreads them with a byte shuffle.
    __attribute__((target("avx2"))) static void ComponentSamples(const unsigned char* pMask, __m256i* pSamples)
    {
        if constexpr (K == 1) {
            pSamples[0] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pMask));
        } else if constexpr (K == 2) {
            const __m256i all = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pMask)));
            pSamples[0] = _mm256_shuffle_epi8(all, _mm256_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8,
                                                                    8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14,
                                                                    15, 15));
        } else if constexpr (K == 4) {
            int64_t n;
            std::memcpy(&n, pMask, sizeof(n));
            const __m256i all = _mm256_set1_epi64x(n);
            pSamples[0] = _mm256_shuffle_epi8(all, _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4,
                                                                    4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7));
        } else {
            // Value i of the 96 belongs to pixel i / 3: halves 0 to 2 take
            // their pixels from the first 16 samples, halves 3 to 5 from
            // the last 16, so nothing beyond the block is read.
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pMask));
            const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pMask + 16));
            pSamples[0] = _mm256_shuffle_epi8(_mm256_set_m128i(first, first),
                                              _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6,
                                                               6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10));
            pSamples[1] = _mm256_shuffle_epi8(_mm256_set_m128i(last, first),
                                              _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15,
                                                               15, 15, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4,
                                                               5));
            pSamples[2] = _mm256_shuffle_epi8(_mm256_set_m128i(last, last),
                                              _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10,
                                                               11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15,
                                                               15));
        }
    }

    // MergeBlend::BlendBytes on 32 values.
    __attribute__((target("avx2"))) static uint32_t BlendBytes(const unsigned char* pSource,
                                                                unsigned char* pDestination, __m256i k,
                                                                unsigned char* pBefore)
    {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSource));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pDestination));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i full = _mm256_set1_epi16(255);
        __m256i aQuotients[2];
        __m256i aBelow[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i s16 = h == 0 ? _mm256_unpacklo_epi8(s, zero) : _mm256_unpackhi_epi8(s, zero);
            const __m256i d16 = h == 0 ? _mm256_unpacklo_epi8(d, zero) : _mm256_unpackhi_epi8(d, zero);
            const __m256i k16 = h == 0 ? _mm256_unpacklo_epi8(k, zero) : _mm256_unpackhi_epi8(k, zero);
            const __m256i n =
                _mm256_add_epi16(_mm256_mullo_epi16(s16, _mm256_sub_epi16(full, k16)), _mm256_mullo_epi16(d16, k16));
            aQuotients[h] = _mm256_srli_epi16(_mm256_mulhi_epu16(n, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
            aBelow[h] = _mm256_mulhi_epu16(n, _mm256_set1_epi16(257));
        }
        // Unpacking and packing both work within 128-bit halves, so the
        // values come back in their order.
        const __m256i result = _mm256_packus_epi16(aQuotients[0], aQuotients[1]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDestination), result);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pBefore), d);
        return static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(result, _mm256_packus_epi16(aBelow[0], aBelow[1]))));
    }
};

#endif
