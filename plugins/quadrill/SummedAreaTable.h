// The summed-area table of an image and the sum over any rectangle read from
// it in a fixed number of reads, with the parts of the rectangle beyond the
// image resolved per axis by the outside modes. The selection-driven blur
// reads every kernel from it, so its cost per pixel does not depend on the
// kernel's size.
//
// An element holds the pixel's transparency as stored (0..MAX), then each
// colour premultiplied by transparency and decoded into linear light (0..1).
// The table holds doubles: its entries grow toward the far corner to the
// sum of the whole image (transparency alone reaches W x H x MAX), and a box
// sum is the difference of such entries, so single precision would turn the
// sums of a small box far from the origin of a large image into noise.
#ifndef PLUGINS_QUADRILL_SUMMEDAREATABLE_H
#define PLUGINS_QUADRILL_SUMMEDAREATABLE_H

#include "QuadrillTransfer.h"
#include "StaticArgb.h"

#include <cstdint>

template <int A, int C>
using QuadrillSummedArea = StaticArgb<char, double, A, C, 0, 1>;

// Columns nFirst to nLast of the image, each counted fCount times.
struct QuadrillSpan {
    int32_t nFirst;
    int32_t nLast;
    double fCount;
};

constexpr int kQuadrillMaxSpans = 8;

namespace quadrillspans {

inline void Add(QuadrillSpan* pSpans, int& nSpans, int64_t nFirst, int64_t nLast, int64_t nCount)
{
    if (nFirst <= nLast && nCount > 0)
        pSpans[nSpans++] = QuadrillSpan{static_cast<int32_t>(nFirst), static_cast<int32_t>(nLast),
                                        static_cast<double>(nCount)};
}

// Positions t to u (0 <= t <= u < 2n - 1) of one mirror period: t < n is
// column t, t >= n is column 2n - 1 - t.
inline void AddMirrored(QuadrillSpan* pSpans, int& nSpans, int64_t t, int64_t u, int64_t n, int64_t nCount)
{
    Add(pSpans, nSpans, t, u < n - 1 ? u : n - 1, nCount);
    const int64_t t2 = t > n ? t : n;
    if (t2 <= u)
        Add(pSpans, nSpans, 2 * n - 1 - u, 2 * n - 1 - t2, nCount);
}

}  // namespace quadrillspans

// The columns lo < c <= hi of an axis of n >= 1 columns as spans inside it.
// Beyond the edges: 1 "border color" repeats the edge column; 3 "repeat
// image" has period n; 2 "mirror image" reflects about column 0 (column -k
// takes column k) and about n - 1/2 (column n + k takes n - 1 - k), period
// 2n - 1, as the outside mapping does within one image size of the edge.
// Any other mode leaves the columns beyond the edges out. Returns the count
// of spans (at most kQuadrillMaxSpans).
inline int QuadrillAxisSpans(int32_t lo, int32_t hi, int32_t n, int32_t nMode, QuadrillSpan* pSpans)
{
    using namespace quadrillspans;
    int nSpans = 0;
    const int64_t first = static_cast<int64_t>(lo) + 1;
    const int64_t last = hi;
    if (first > last || n <= 0)
        return 0;
    if (first >= 0 && last < n) {
        Add(pSpans, nSpans, first, last, 1);
        return nSpans;
    }
    const int64_t N = n;
    if (nMode == 1 || nMode < 1 || nMode > 3) {
        const bool bBorder = nMode == 1;
        if (bBorder)
            Add(pSpans, nSpans, 0, 0, (last < -1 ? last : -1) - first + 1);
        Add(pSpans, nSpans, first > 0 ? first : 0, last < N - 1 ? last : N - 1, 1);
        if (bBorder)
            Add(pSpans, nSpans, N - 1, N - 1, last - (first > N ? first : N) + 1);
        return nSpans;
    }
    const int64_t P = nMode == 3 ? N : 2 * N - 1;
    int64_t t = first % P;
    if (t < 0)
        t += P;
    int64_t nLeft = last - first + 1;
    auto addPiece = [&](int64_t from, int64_t to, int64_t nCount) {
        if (nMode == 3)
            Add(pSpans, nSpans, from, to, nCount);
        else
            AddMirrored(pSpans, nSpans, from, to, N, nCount);
    };
    // The rest of the period that the first column falls in, then whole
    // periods, then the start of one more.
    const int64_t nHead = (P - t) < nLeft ? (P - t) : nLeft;
    addPiece(t, t + nHead - 1, 1);
    nLeft -= nHead;
    if (nLeft >= P) {
        addPiece(0, P - 1, nLeft / P);
        nLeft %= P;
    }
    if (nLeft > 0)
        addPiece(0, nLeft - 1, 1);
    return nSpans;
}

// The rows of the table of source, one at a time: entry (x, y) holds the
// sums of the elements of all pixels up to and including column x and row
// y, so a row is its running sums plus the row above. A row comes out the
// same bits however often it is built.
template <class Image>
class QuadrillSummedAreaBuilder {
    static constexpr int A = Image::kAlpha;
    static constexpr int C = Image::kColours;
    static constexpr int N = A + C;
    static constexpr int MAX = Image::kMax;
    // Without transparency an 8-bit sample takes one of 256 decoded values:
    // read them without the index arithmetic.
    static constexpr bool kSampleTable = A == 0 && MAX == 255;

public:
    static constexpr uint64_t kDecodeBytes = kQuadrillTableSize * sizeof(float);

    // pDecode: kDecodeBytes of working memory, the builder's for its life.
    QuadrillSummedAreaBuilder(Image source, bool bGammaCorrection, float* pDecode)
        : m_source(source), m_pDecode(pDecode)
    {
        BuildLinearDecodeTable(m_pDecode, bGammaCorrection, 32767.0, 1.0);
        if constexpr (kSampleTable) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_afSamples[v] = m_pDecode[QuadrillTableIndex<MAX>(v)];
        }
    }

    // Row y into pEntry; pAbove is row y - 1, null for row 0.
    void BuildRow(int32_t y, double* pEntry, const double* pAbove) const
    {
        const int32_t W = m_source.m_nWidth;
        double running[N];
        for (int c = 0; c < N; ++c)
            running[c] = 0.0;
        unsigned char* pRow = m_source.Row(y);
        for (int32_t x = 0; x < W; ++x, pEntry += N) {
            typename Image::Component* pPixel = m_source.PixelInRow(pRow, x);
            if constexpr (A == 1) {
                const int32_t a = QuadrillSample<MAX>(m_source.Alpha(pPixel));
                const double fCoverage = a * (1.0 / MAX);
                running[0] += a;
                for (int k = 0; k < C; ++k)
                    running[1 + k] += m_pDecode[QuadrillTableIndex<MAX>(QuadrillSample<MAX>(pPixel[k]) * fCoverage)];
            } else if constexpr (kSampleTable) {
                for (int k = 0; k < C; ++k)
                    running[k] += m_afSamples[pPixel[k]];
            } else {
                for (int k = 0; k < C; ++k)
                    running[k] += m_pDecode[QuadrillTableIndex<MAX>(QuadrillSample<MAX>(pPixel[k]))];
            }
            for (int c = 0; c < N; ++c)
                pEntry[c] = pAbove != nullptr ? running[c] + pAbove[static_cast<int64_t>(x) * N + c] : running[c];
        }
    }

private:
    Image m_source;
    float* m_pDecode;
    float m_afSamples[kSampleTable ? 256 : 1] = {};
};

// Adds fCount times the sums over the pixels left < x <= right, top < y <=
// bottom, all inside the table (-1 <= left < right, -1 <= top < bottom), to
// pRecord: the four corner entries, those at -1 left out.
template <class Table>
void AddInsideBox(const Table* pTable, double* pRecord, int32_t left, int32_t right, int32_t top, int32_t bottom,
                  double fCount)
{
    constexpr int N = Table::kValuesPerElement;
    const double* pBR = pTable->Element(right, bottom);
    const double* pTL = left >= 0 && top >= 0 ? pTable->Element(left, top) : nullptr;
    const double* pTR = top >= 0 ? pTable->Element(right, top) : nullptr;
    const double* pBL = left >= 0 ? pTable->Element(left, bottom) : nullptr;
    for (int c = 0; c < N; ++c) {
        double s = 0.0;
        if (pTL != nullptr)
            s += pTL[c];
        s += pBR[c];
        if (pTR != nullptr)
            s -= pTR[c];
        if (pBL != nullptr)
            s -= pBL[c];
        pRecord[c] += fCount == 1.0 ? s : fCount * s;
    }
}

// The sums over the pixels x0 < x <= x1, y0 < y <= y1 into pRecord (A + C
// values, transparency first), the parts beyond the image resolved by the
// two outside modes. Returns the rectangle's pixel count.
template <class Table>
int64_t SummedAreaBoxSum(const Table* pTable, double* pRecord, int32_t nModeX, int32_t nModeY, int32_t x0,
                         int32_t x1, int32_t y0, int32_t y1, int32_t W, int32_t H)
{
    constexpr int N = Table::kValuesPerElement;
    for (int c = 0; c < N; ++c)
        pRecord[c] = 0.0;
    const int64_t nCount = (static_cast<int64_t>(x1) - x0) * (static_cast<int64_t>(y1) - y0);
    if (x0 >= -1 && x0 < x1 && x1 < W && y0 >= -1 && y0 < y1 && y1 < H) {
        // Inside the image, as nearly every rectangle of a blur is.
        AddInsideBox(pTable, pRecord, x0, x1, y0, y1, 1.0);
        return nCount;
    }
    QuadrillSpan aX[kQuadrillMaxSpans];
    QuadrillSpan aY[kQuadrillMaxSpans];
    const int nX = QuadrillAxisSpans(x0, x1, W, nModeX, aX);
    const int nY = QuadrillAxisSpans(y0, y1, H, nModeY, aY);
    for (int j = 0; j < nY; ++j) {
        const int32_t top = aY[j].nFirst - 1;
        const int32_t bottom = aY[j].nLast;
        for (int i = 0; i < nX; ++i)
            AddInsideBox(pTable, pRecord, aX[i].nFirst - 1, aX[i].nLast, top, bottom, aX[i].fCount * aY[j].fCount);
    }
    return nCount;
}

#endif
