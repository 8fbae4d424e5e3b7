// The merge's blend across pixels with SSE2, for pixels that hold exactly
// the K planes the merge writes (packed, transparency last) and masks of
// adjacent samples. It gives, value for value, the bytes of the scalar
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
//   just below it; those values, about 2 % of them, are blended in double.
#ifndef FRAMEWORK_MERGEBLEND_H
#define FRAMEWORK_MERGEBLEND_H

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

    // Blends the whole blocks among the first nPixels pixels and returns how
    // many pixels that was; the caller blends the rest. Samples must be at
    // most full scale. Each vector is read from both images before it is
    // written, so the source may be the destination itself.
    static int32_t Blend(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                         int32_t nPixels)
    {
        constexpr ptrdiff_t kPixelBytes = K * static_cast<ptrdiff_t>(sizeof(T));
        int32_t x = 0;
        if constexpr (sizeof(T) == 2) {
            for (; x <= nPixels - kBlock; x += kBlock)
                BlendWordBlock(pSource + x * kPixelBytes, pDestination + x * kPixelBytes, pMask + Offset(x));
        } else {
            // The few values that need the double blend are noted while the
            // chunk is blended and rewritten after it, so that the loop does
            // not branch on them.
            constexpr int32_t kChunk = 64 / kVectors * kBlock;
            Exception aExceptions[kChunk / kBlock * kVectors + 1];
            while (x <= nPixels - kBlock) {
                const int32_t nEnd = x + std::min(kChunk, (nPixels - x) / kBlock * kBlock);
                int32_t nExceptions = 0;
                for (; x < nEnd; x += kBlock)
                    nExceptions += BlendByteBlock(pSource + x * kPixelBytes, pDestination + x * kPixelBytes,
                                                  pMask + x, x * kPixelBytes, aExceptions + nExceptions);
                for (int32_t i = 0; i < nExceptions; ++i)
                    aExceptions[i].Rewrite(pSource, pDestination, pMask);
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

    // A vector of 8-bit values some of which the double blend decides: the
    // destination's values as they were and where the vector lies in the
    // run. The source and the mask are read again where they are: the
    // blend writes neither, unless the source is the destination.
    struct Exception {
        alignas(16) unsigned char aDestination[16];
        uint32_t nOffset;
        uint32_t nLanes;

        // The first value without a loop: most vectors noted hold one.
        void Rewrite(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask) const
        {
            Rewrite(pSource, pDestination, pMask, __builtin_ctz(nLanes));
            for (unsigned n = nLanes & (nLanes - 1); n != 0; n &= n - 1)
                Rewrite(pSource, pDestination, pMask, __builtin_ctz(n));
        }

        void Rewrite(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                     int i) const
        {
            const size_t n = nOffset + static_cast<uint32_t>(i);
            const double m = pMask[n / K] * kScale;
            const unsigned char nSource = pSource == pDestination ? aDestination[i] : pSource[n];
            pDestination[n] =
                static_cast<unsigned char>(static_cast<int32_t>((1.0 - m) * nSource + m * aDestination[i]));
        }
    };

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

    static int32_t BlendByteBlock(const unsigned char* pSource, unsigned char* pDestination, const unsigned char* pMask,
                                  ptrdiff_t nOffset, Exception* pExceptions)
    {
        __m128i aSamples[kVectors];
        ComponentSamples(pMask, aSamples);
        int32_t nExceptions = 0;
        for (int v = 0; v < kVectors; ++v)
            nExceptions += BlendBytes(pSource + 16 * v, pDestination + 16 * v, aSamples[v], nOffset + 16 * v,
                                      pExceptions + nExceptions);
        return nExceptions;
    }

    // Sixteen 8-bit values: N / 255 rounded down in 16 bits (N * 0x8081 >>
    // 23 is exact for every N below 2^16). Where N is a multiple of 255 the
    // vector is noted in *pException (always written, counted only then)
    // for the double blend; returns whether it was. A vector with many such
    // values is blended in double at once.
    static int32_t BlendBytes(const unsigned char* pSource, unsigned char* pDestination, __m128i k, ptrdiff_t nOffset,
                              Exception* pException)
    {
        const __m128i s = Load(pSource);
        const __m128i d = Load(pDestination);
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
        __m128i aQuotients[2];
        __m128i aWhole[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
            const __m128i d16 = h == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            const __m128i k16 = h == 0 ? _mm_unpacklo_epi8(k, zero) : _mm_unpackhi_epi8(k, zero);
            const __m128i n = _mm_add_epi16(_mm_mullo_epi16(s16, _mm_sub_epi16(full, k16)), _mm_mullo_epi16(d16, k16));
            const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(n, reciprocal), 7);
            aQuotients[h] = q;
            aWhole[h] = _mm_cmpeq_epi16(n, _mm_sub_epi16(_mm_slli_epi16(q, 8), q));
        }
        const unsigned nWhole = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(aWhole[0], aWhole[1])));
        // Where the effect left many values as they were (N is a multiple
        // of 255 wherever destination and source agree), the whole vector.
        unsigned nBeyondFour = nWhole;
        for (int i = 0; i < 4; ++i)
            nBeyondFour &= nBeyondFour - 1;
        if (nBeyondFour != 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDestination), BlendBytesInDouble(s, d, k));
            return 0;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDestination), _mm_packus_epi16(aQuotients[0], aQuotients[1]));
        _mm_store_si128(reinterpret_cast<__m128i*>(pException->aDestination), d);
        pException->nOffset = static_cast<uint32_t>(nOffset);
        pException->nLanes = nWhole;
        return nWhole != 0;
    }
};

#endif
