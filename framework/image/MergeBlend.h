// The merge's blend across pixels with SSE2 (8-bit values with AVX2 where
// the processor has it, MergeBlendAvx2), for pixels that hold exactly the K
// planes the merge writes (packed, transparency last) and masks of adjacent
// samples. It gives, value for value, the bytes of the scalar
// blend
//
//   m = sample * kScale; result = (int32)((1.0 - m) * source + m * destination)
//
// without doing its five double operations per value where integers give
// the same result:
//
// - 16-bit: kScale is 2^-15, so every step of the double blend is exact
//   (each intermediate is an integer of at most 32 bits over 2^15) and the
//   result is (source * (32768 - sample) + destination * sample) >> 15.
// - 8-bit: the double blend is within 1e-12 of v = N / 255, with
//   N = source * (255 - sample) + destination * sample, so it truncates to
//   N / 255 rounded down wherever v is not a whole number (then v is at
//   least 1/255 away from one). Where v is whole the double result may fall
//   just below it; those values, about 2 % of random ones, are blended in
//   double after their chunk.
#ifndef FRAMEWORK_MERGEBLEND_H
#define FRAMEWORK_MERGEBLEND_H

#include "MergeBlendAvx2.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <class T, int K>
class MergeBlend {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2, "8-bit or 16-bit components");
    static_assert(K >= 1 && K <= 4, "one to four planes per pixel");

    static constexpr int32_t Gcd(int32_t a, int32_t b) { return b == 0 ? a : Gcd(b, a % b); }

public:
    static constexpr int32_t kMax = sizeof(T) == 1 ? 255 : 32768;
    // The sample is multiplied by the reciprocal, never divided by kMax:
    // 2^-15 for 16-bit masks, 1/255 rounded to double for 8-bit ones.
    static constexpr double kScale = sizeof(T) == 1 ? 0.00392156862745098 : 3.0517578125e-05;
    // Components in one 16-byte vector; a block is the fewest whole pixels
    // that fill whole vectors.
    static constexpr int32_t kPerVector = 16 / static_cast<int32_t>(sizeof(T));
    static constexpr int32_t kBlock = kPerVector / Gcd(K, kPerVector);
    static constexpr int32_t kVectors = kBlock * K / kPerVector;
    // Vectors of 8-bit values blended before the noted ones are settled
    // (a bit each in 64-bit words).
    static constexpr int32_t kChunkVectors = 128;
    static_assert(kChunkVectors % 64 == 0, "whole bit words");

    // The first pixel from x on whose sample is 0 or at least full scale.
    // For 16-bit samples, 1 to 32767 are exactly the positive ones when
    // read as signed.
    static int32_t PartialRunEnd(const unsigned char* pMask, int32_t x, int32_t nWidth)
    {
        const __m128i zero = _mm_setzero_si128();
        for (; x <= nWidth - kPerVector; x += kPerVector) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pMask + Offset(x)));
            const int nOutside =
                sizeof(T) == 1
                    ? _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, _mm_set1_epi8(-1))))
                    : ~_mm_movemask_epi8(_mm_cmpgt_epi16(v, zero)) & 0xFFFF;
            if (nOutside != 0)
                return x + __builtin_ctz(static_cast<unsigned>(nOutside)) / static_cast<int32_t>(sizeof(T));
        }
        for (; x < nWidth; ++x) {
            T nSample;
            std::memcpy(&nSample, pMask + Offset(x), sizeof(T));
            if (nSample == 0 || nSample >= kMax)
                break;
        }
        return x;
    }

    // Whether 8-bit values are blended 32 at a time (MergeBlendAvx2).
    static bool Avx2()
    {
        static const bool bAvx2 = MergeBlendAvx2<K>::Supported();
        return bAvx2;
    }

    // Blends the whole blocks among the first nPixels pixels and returns how
    // many pixels that was; the caller blends the rest. Samples must be at
    // most full scale. Each vector is read from both images before it is
    // written, so the source may be the destination itself. bAvx2 false
    // keeps to SSE2 (both give the same bytes).
    static int32_t Blend(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                         int32_t nPixels, bool bAvx2 = Avx2())
    {
        constexpr ptrdiff_t kPixelBytes = K * static_cast<ptrdiff_t>(sizeof(T));
        int32_t x = 0;
        if constexpr (sizeof(T) == 2) {
            for (; x <= nPixels - kBlock; x += kBlock)
                BlendWordBlock(pSource + x * kPixelBytes, pDestination + x * kPixelBytes, pMask + Offset(x));
        } else {
            // The values that need the double blend are noted while a chunk
            // is blended and settled after it, so that the loop does not
            // branch on them.
            constexpr int32_t kChunk = kChunkVectors / kVectors * kBlock;
            alignas(16) unsigned char aBefore[kChunkVectors][16];
            alignas(16) uint16_t aExact[kChunkVectors];
            std::memset(aExact, 0xFF, sizeof(aExact));
            // Where the effect left values as they were, nearly every vector
            // holds many noted values (N is a multiple of 255 wherever source
            // and destination agree): after a chunk of mostly noted vectors
            // the next blends those in double at once.
            bool bDense = false;
            while (x <= nPixels - kBlock) {
                const int32_t nFirst = x;
                const int32_t nEnd = x + std::min(kChunk, (nPixels - x) / kBlock * kBlock);
                int32_t nVectors = 0;
                int32_t nInDouble = 0;
                if (bAvx2 && !bDense) {
                    const int32_t nDone = MergeBlendAvx2<K>::Blend(pSource + x * kPixelBytes,
                                                                   pDestination + x * kPixelBytes, pMask + x,
                                                                   nEnd - x, aBefore, aExact);
                    x += nDone;
                    nVectors = nDone * K / 16;
                }
                for (; x < nEnd; x += kBlock, nVectors += kVectors) {
                    if (bDense)
                        nInDouble += BlendByteBlock<true>(pSource + x * kPixelBytes, pDestination + x * kPixelBytes,
                                                          pMask + x, aBefore + nVectors, aExact + nVectors);
                    else
                        BlendByteBlock<false>(pSource + x * kPixelBytes, pDestination + x * kPixelBytes, pMask + x,
                                              aBefore + nVectors, aExact + nVectors);
                }
                const int32_t nNoted = Settle(pSource + nFirst * kPixelBytes, pDestination + nFirst * kPixelBytes,
                                              pMask + nFirst, aBefore, aExact, nVectors);
                bDense = 4 * (nNoted + nInDouble) > 3 * nVectors;
            }
        }
        return x;
    }

private:
    static constexpr ptrdiff_t Offset(int32_t x) { return static_cast<ptrdiff_t>(x) * sizeof(T); }

    static __m128i Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

    // A block's samples, one for every component of its pixel.
    static void ComponentSamples(const unsigned char* pMask, __m128i* pSamples)
    {
        if constexpr (K == 1) {
            pSamples[0] = Load(pMask);
        } else if constexpr (K == 2 || K == 4) {
            __m128i v = kBlock * sizeof(T) == 8 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pMask))
                                                : _mm_cvtsi32_si128(LoadInt32(pMask));
            // Each sample doubled once or twice.
            v = sizeof(T) == 1 ? _mm_unpacklo_epi8(v, v) : _mm_unpacklo_epi16(v, v);
            if constexpr (K == 4)
                v = sizeof(T) == 1 ? _mm_unpacklo_epi16(v, v) : _mm_unpacklo_epi32(v, v);
            pSamples[0] = v;
        } else if constexpr (sizeof(T) == 1) {
            const __m128i all = Load(pMask);
            __m128i aWords[6];
            Triple(_mm_unpacklo_epi8(all, _mm_setzero_si128()), aWords);
            Triple(_mm_unpackhi_epi8(all, _mm_setzero_si128()), aWords + 3);
            for (int v = 0; v < 3; ++v)
                pSamples[v] = _mm_packus_epi16(aWords[2 * v], aWords[2 * v + 1]);
        } else {
            Triple(Load(pMask), pSamples);
        }
    }

    // Eight 16-bit samples, each three times in a row: 24 words.
    static void Triple(__m128i w, __m128i* pWords)
    {
        pWords[0] = _mm_unpacklo_epi64(_mm_shufflelo_epi16(w, _MM_SHUFFLE(1, 0, 0, 0)),
                                       _mm_shufflelo_epi16(w, _MM_SHUFFLE(2, 2, 1, 1)));
        pWords[1] = _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(_mm_shufflehi_epi16(w, _MM_SHUFFLE(1, 0, 0, 0))),
                                                 _mm_castsi128_pd(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 3, 3, 2)))));
        pWords[2] = _mm_unpackhi_epi64(_mm_shufflehi_epi16(w, _MM_SHUFFLE(2, 2, 1, 1)),
                                       _mm_shufflehi_epi16(w, _MM_SHUFFLE(3, 3, 3, 2)));
    }

    static int32_t LoadInt32(const unsigned char* p)
    {
        int32_t n;
        std::memcpy(&n, p, sizeof(n));
        return n;
    }

    static void BlendWordBlock(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask)
    {
        __m128i aSamples[kVectors];
        ComponentSamples(pMask, aSamples);
        for (int v = 0; v < kVectors; ++v)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDestination + 16 * v),
                             BlendWords(Load(pSource + 16 * v), Load(pDestination + 16 * v), aSamples[v]));
    }

    // Eight 16-bit values: (s * (32768 - k) + d * k) >> 15 in 32 bits.
    static __m128i BlendWords(__m128i s, __m128i d, __m128i k)
    {
        const __m128i w = _mm_sub_epi16(_mm_set1_epi16(-32768), k);
        const __m128i sLow = _mm_mullo_epi16(s, w);
        const __m128i sHigh = _mm_mulhi_epu16(s, w);
        const __m128i dLow = _mm_mullo_epi16(d, k);
        const __m128i dHigh = _mm_mulhi_epu16(d, k);
        const __m128i n0 = _mm_add_epi32(_mm_unpacklo_epi16(sLow, sHigh), _mm_unpacklo_epi16(dLow, dHigh));
        const __m128i n1 = _mm_add_epi32(_mm_unpackhi_epi16(sLow, sHigh), _mm_unpackhi_epi16(dLow, dHigh));
        // Results reach 65535, beyond what SSE2 packs without loss: packed
        // offset by 32768.
        const __m128i bias = _mm_set1_epi32(32768);
        const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(_mm_srli_epi32(n0, 15), bias),
                                               _mm_sub_epi32(_mm_srli_epi32(n1, 15), bias));
        return _mm_xor_si128(packed, _mm_set1_epi16(-32768));
    }

    // The scalar blend's operations on sixteen 8-bit values, two at a time.
    static __m128i BlendBytesInDouble(__m128i s, __m128i d, __m128i k)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128d scale = _mm_set1_pd(kScale);
        const __m128d one = _mm_set1_pd(1.0);
        __m128i aQuads[4];
        for (int q = 0; q < 4; ++q) {
            const __m128i s16 = q < 2 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
            const __m128i d16 = q < 2 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            const __m128i k16 = q < 2 ? _mm_unpacklo_epi8(k, zero) : _mm_unpackhi_epi8(k, zero);
            const __m128i s32 = q % 2 == 0 ? _mm_unpacklo_epi16(s16, zero) : _mm_unpackhi_epi16(s16, zero);
            const __m128i d32 = q % 2 == 0 ? _mm_unpacklo_epi16(d16, zero) : _mm_unpackhi_epi16(d16, zero);
            const __m128i k32 = q % 2 == 0 ? _mm_unpacklo_epi16(k16, zero) : _mm_unpackhi_epi16(k16, zero);
            __m128i aHalves[2];
            for (int h = 0; h < 2; ++h) {
                const __m128d m = _mm_mul_pd(_mm_cvtepi32_pd(h == 0 ? k32 : _mm_unpackhi_epi64(k32, k32)), scale);
                const __m128d fSource = _mm_cvtepi32_pd(h == 0 ? s32 : _mm_unpackhi_epi64(s32, s32));
                const __m128d fDestination = _mm_cvtepi32_pd(h == 0 ? d32 : _mm_unpackhi_epi64(d32, d32));
                aHalves[h] = _mm_cvttpd_epi32(
                    _mm_add_pd(_mm_mul_pd(_mm_sub_pd(one, m), fSource), _mm_mul_pd(m, fDestination)));
            }
            aQuads[q] = _mm_unpacklo_epi64(aHalves[0], aHalves[1]);
        }
        return _mm_packus_epi16(_mm_packs_epi32(aQuads[0], aQuads[1]), _mm_packs_epi32(aQuads[2], aQuads[3]));
    }

    // Returns how many vectors were blended in double at once.
    template <bool bDense>
    static int32_t BlendByteBlock(const unsigned char* pSource, unsigned char* pDestination,
                                  const unsigned char* pMask, unsigned char (*pBefore)[16], uint16_t* pExact)
    {
        __m128i aSamples[kVectors];
        ComponentSamples(pMask, aSamples);
        int32_t nInDouble = 0;
        for (int v = 0; v < kVectors; ++v)
            pExact[v] =
                BlendBytes<bDense>(pSource + 16 * v, pDestination + 16 * v, aSamples[v], pBefore[v], nInDouble);
        return nInDouble;
    }

    // Sixteen 8-bit values: N / 255 rounded down in 16 bits (N * 0x8081 >>
    // 23 is exact for every N below 2^16). Keeps the destination's values as
    // they were in pBefore and returns a bit for each value that is settled:
    // set where N is not a positive multiple of 255, found without another
    // division, as N * 257 >> 16 is N / 255 rounded down but one less at
    // exactly those multiples. bDense: a vector with more than four such
    // values is blended in double at once (counted in nInDouble) and has
    // none left to settle.
    template <bool bDense>
    static uint16_t BlendBytes(const unsigned char* pSource, unsigned char* pDestination, __m128i k,
                               unsigned char* pBefore, int32_t& nInDouble)
    {
        const __m128i s = Load(pSource);
        const __m128i d = Load(pDestination);
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        __m128i aQuotients[2];
        __m128i aBelow[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
            const __m128i d16 = h == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            const __m128i k16 = h == 0 ? _mm_unpacklo_epi8(k, zero) : _mm_unpackhi_epi8(k, zero);
            const __m128i n = _mm_add_epi16(_mm_mullo_epi16(s16, _mm_sub_epi16(full, k16)), _mm_mullo_epi16(d16, k16));
            aQuotients[h] = _mm_srli_epi16(_mm_mulhi_epu16(n, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
            aBelow[h] = _mm_mulhi_epu16(n, _mm_set1_epi16(257));
        }
        const __m128i result = _mm_packus_epi16(aQuotients[0], aQuotients[1]);
        const unsigned nExact = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(result, _mm_packus_epi16(aBelow[0], aBelow[1]))));
        if (bDense && __builtin_popcount(~nExact & 0xFFFFu) > 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDestination), BlendBytesInDouble(s, d, k));
            ++nInDouble;
            return 0xFFFF;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDestination), result);
        _mm_store_si128(reinterpret_cast<__m128i*>(pBefore), d);
        return static_cast<uint16_t>(nExact);
    }

    // Blends the noted values of a chunk's nVectors vectors (pExact holds
    // kChunkVectors slots) in double and returns how many vectors held any.
    // The source is read again where it is (the blend did not write it,
    // unless it is the destination: then it was what pBefore holds).
    static int32_t Settle(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                          const unsigned char (*pBefore)[16], const uint16_t* pExact, int32_t nVectors)
    {
        const __m128i all = _mm_set1_epi16(-1);
        const bool bInPlace = pSource == pDestination;
        int32_t nCount = 0;
        for (int32_t nWord = 0; nWord < kChunkVectors && nWord < nVectors; nWord += 64) {
            // The word's slots are all read (those past nVectors hold
            // earlier notes or none) and the bits past nVectors dropped.
            uint64_t nNoted = 0;
            for (int32_t v = 0; v < 64; v += 8) {
                const __m128i exact = _mm_load_si128(reinterpret_cast<const __m128i*>(pExact + nWord + v));
                const unsigned nAll = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(exact, all), _mm_setzero_si128())));
                nNoted |= static_cast<uint64_t>(~nAll & 0xFFu) << v;
            }
            if (nVectors - nWord < 64)
                nNoted &= (uint64_t(1) << (nVectors - nWord)) - 1;
            for (; nNoted != 0; nNoted &= nNoted - 1, ++nCount) {
                const int v = nWord + __builtin_ctzll(nNoted);
                const unsigned nLanes = ~static_cast<unsigned>(pExact[v]) & 0xFFFFu;
                const unsigned nRest = nLanes & (nLanes - 1);
                if ((nRest & (nRest - 1)) != 0) {
                    SettleMany(pSource, pDestination, pMask, pBefore[v], v, nLanes, bInPlace);
                    continue;
                }
                // Most noted vectors hold one value or two: both settled
                // without a branch, the first twice where there is no second.
                const ptrdiff_t nOffset = 16 * static_cast<ptrdiff_t>(v);
                SettleValue(pSource, pDestination, pMask, pBefore[v], nOffset + __builtin_ctz(nLanes), bInPlace);
                SettleValue(pSource, pDestination, pMask, pBefore[v],
                            nOffset + __builtin_ctz(nRest | (nLanes & (0u - static_cast<unsigned>(nRest == 0)))),
                            bInPlace);
            }
        }
        return nCount;
    }

    // Three or more values of vector v; more than four (where the effect
    // left values as they were, every one is noted) the whole vector.
    static void SettleMany(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                           const unsigned char* pBefore, int v, unsigned nLanes, bool bInPlace)
    {
        const ptrdiff_t nOffset = 16 * static_cast<ptrdiff_t>(v);
        if (__builtin_popcount(nLanes) <= 4) {
            for (unsigned n = nLanes; n != 0; n &= n - 1)
                SettleValue(pSource, pDestination, pMask, pBefore, nOffset + __builtin_ctz(n), bInPlace);
            return;
        }
        __m128i aSamples[kVectors];
        ComponentSamples(pMask + v / kVectors * kBlock, aSamples);
        const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(pBefore));
        const __m128i s = bInPlace ? d : Load(pSource + nOffset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDestination + nOffset),
                         BlendBytesInDouble(s, d, aSamples[v % kVectors]));
    }

    // Value n of the chunk (pBefore is its vector's) by the scalar blend.
    static void SettleValue(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                            const unsigned char* pBefore, ptrdiff_t n, bool bInPlace)
    {
        const double m = pMask[n / K] * kScale;
        const unsigned char nDestination = pBefore[n % 16];
        const unsigned char nSource = bInPlace ? nDestination : pSource[n];
        pDestination[n] = static_cast<unsigned char>(static_cast<int32_t>((1.0 - m) * nSource + m * nDestination));
    }
};

#endif
