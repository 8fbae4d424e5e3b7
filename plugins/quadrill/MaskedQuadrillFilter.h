// The blur of Quadrill's "normal" mode when the host hands a selection: every
// pixel gets a rectangle of its own, the full radii scaled by how far the
// pixel's selection value lies from Focus, so pixels at the Focus level stay
// sharp. Fractional radii weigh the rectangle's outermost columns and rows,
// and its four corner pixels, by the fraction. The sums come from a
// summed-area table of the image, so a pixel costs the same whatever its
// radius; on a tall image the table holds only the rows near those being
// rendered.
#ifndef PLUGINS_QUADRILL_MASKEDQUADRILLFILTER_H
#define PLUGINS_QUADRILL_MASKEDQUADRILLFILTER_H

#include "QuadrillBounds.h"
#include "QuadrillLanes.h"
#include "QuadrillTransfer.h"
#include "QuadrillWorkingMemory.h"
#include "QuadrillSummedAreaRows.h"
#include "SummedAreaTable.h"
#include "QuadrillBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

template <class Image, class Mask>
class MaskedQuadrillFilter : public QuadrillBlur<Image> {
    typedef QuadrillBlur<Image> Base;

public:
    typedef typename Image::Component T;
    static constexpr int A = Image::kAlpha;
    static constexpr int C = Image::kColours;
    static constexpr int N = A + C;
    static constexpr int MAX = Image::kMax;
    typedef QuadrillSummedAreaRows<A, C> Table;
    typedef QuadrillSummedAreaBuilder<Image> Builder;
    static constexpr bool kSampleTable = A == 0 && MAX == 255;
    static constexpr bool kMaskTable = MAX == 255;

    explicit MaskedQuadrillFilter(VelmoraHost* pHost) : Base(pHost) {}

    Mask m_mask;
    // Focus / 255: the selection level that stays sharp. Not clamped: a
    // Focus beyond 0..255 widens the kernels beyond the radius.
    double m_fFocus = 0.0;
    int32_t m_nMaskChannel = 1;

    int32_t Run(int32_t progressPart, int32_t progressParts) override
    {
        const int32_t noError = this->host->NoError();
        this->m_fRadiusX = QuadrillClampRadius(this->m_fRadiusX / this->m_fScaleX);
        this->m_fRadiusY = QuadrillClampRadius(this->m_fRadiusY / this->m_fScaleY);
        const int32_t W = this->m_source.m_nWidth;
        const int32_t H = this->m_source.m_nHeight;
        if (W <= 0 || H <= 0)
            return noError;

        // An 8-bit selection takes one of 256 kernels.
        if constexpr (kMaskTable) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_aKernels[v] = KernelOf(v);
        }
        // A kernel reads table rows up to its radius plus two from its own.
        // The radius grows with the selection's distance from Focus, so the
        // ends of the selection's range hold the tallest kernels. Only where
        // the image repeats does a kernel at one edge read the other.
        const int32_t nReach = std::max(KernelOf(0).iry, KernelOf(MAX).iry) + 2;
        m_table = Table(W, H, nReach, this->m_nOutsideY == kOutsideRepeat);

        QuadrillWorkingMemory memory(this->host);
        m_pDecode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pEncode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        void* pTable = memory.Take<void>(m_table.Bytes());
        float* pTableDecode = memory.Take<float>(Builder::kDecodeBytes);
        if (!memory.AllObtained())
            return this->host->OutOfMemoryError();
        m_table.Use(pTable);
        BuildLinearDecodeTable(m_pDecode, this->m_bGammaCorrection, 32768.0, 1.0);
        BuildRec709EncodeTable(m_pEncode, this->m_bGammaCorrection, MAX);
        // Every 8-bit sample's decoded value, for the corner pixels without
        // the index arithmetic.
        if constexpr (kSampleTable) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_afSamples[v] = m_pDecode[QuadrillTableIndex<MAX>(v)];
        }

        return RenderRows(Builder(this->m_source, this->m_bGammaCorrection, pTableDecode), nReach, progressPart,
                          progressParts);
    }

private:
    // Two steps a row: its table row, then its output row. Where the table
    // keeps rows that its window passes by, a first pass builds every row
    // for them, and the window rebuilds the others unreported.
    int32_t RenderRows(const Builder& builder, int32_t nReach, int32_t progressPart, int32_t progressParts)
    {
        const int32_t noError = this->host->NoError();
        const int32_t H = m_table.m_nHeight;
        int32_t nStep = 0;
        auto report = [&] { return this->host->Progress(2 * progressPart * H + nStep++, 2 * progressParts * H); };
        auto build = [&](int32_t y) {
            builder.BuildRow(y, m_table.RowToBuild(y), y > 0 ? m_table.Row(y - 1) : nullptr);
        };
        const bool bFirstPass = !m_table.Windowed() || m_table.EdgeBands();
        if (bFirstPass) {
            for (int32_t y = 0; y < H; ++y) {
                build(y);
                const int32_t status = report();
                if (status != noError)
                    return status;
            }
        }
        int32_t nNext = 0;
        for (int32_t y = 0; y < H; ++y) {
            const int64_t nNeeded = std::min<int64_t>(H - 1, static_cast<int64_t>(y) + nReach);
            for (; nNext <= nNeeded; ++nNext) {
                if (bFirstPass && m_table.Kept(nNext))
                    continue;
                build(nNext);
                if (!bFirstPass) {
                    const int32_t status = report();
                    if (status != noError)
                        return status;
                }
            }
            RenderRow(y);
            const int32_t status = report();
            if (status != noError)
                return status;
        }
        return noError;
    }

    // The sums of the rectangle x0 < x <= x1, y0 < y <= y1.
    void Box(double* pRecord, int32_t x0, int32_t x1, int32_t y0, int32_t y1) const
    {
        SummedAreaBoxSum(&m_table, pRecord, this->m_nOutsideX, this->m_nOutsideY, x0, x1, y0, y1, m_table.m_nWidth,
                         m_table.m_nHeight);
    }

    // What a table element holds for the pixel at (x, y), through this run's
    // own decode table, added into pSum.
    void AddCorner(double* pSum, int32_t x, int32_t y) const
    {
        AddPixel(pSum, this->m_source.Pixel(QuadrillMapOutside(x, this->m_source.m_nWidth, this->m_nOutsideX),
                                            QuadrillMapOutside(y, this->m_source.m_nHeight, this->m_nOutsideY)));
    }
    void AddPixel(double* pSum, T* pPixel) const
    {
        if constexpr (A == 1) {
            const int32_t a = QuadrillSample<MAX>(this->m_source.Alpha(pPixel));
            const double fCoverage = a * (1.0 / MAX);
            pSum[0] += a;
            for (int k = 0; k < C; ++k)
                pSum[1 + k] += m_pDecode[QuadrillTableIndex<MAX>(QuadrillSample<MAX>(pPixel[k]) * fCoverage)];
        } else if constexpr (kSampleTable) {
            for (int k = 0; k < C; ++k)
                pSum[k] += m_afSamples[pPixel[k]];
        } else {
            for (int k = 0; k < C; ++k)
                pSum[k] += m_pDecode[QuadrillTableIndex<MAX>(QuadrillSample<MAX>(pPixel[k]))];
        }
    }

    // A pixel's kernel as its selection sample sets it: whole radii,
    // fractions, their product and MAX over the weight sum.
    struct Kernel {
        int32_t irx;
        int32_t iry;
        double fx;
        double fy;
        double fxy;
        double fNorm;
    };

    Kernel KernelOf(int32_t nSample) const
    {
        const double m = nSample * (1.0 / MAX);
        const double d = std::fabs(m - m_fFocus);
        const double rx = QuadrillClampRadius(d * this->m_fRadiusX);
        const double ry = QuadrillClampRadius(d * this->m_fRadiusY);
        Kernel k;
        k.irx = static_cast<int32_t>(rx);
        k.iry = static_cast<int32_t>(ry);
        k.fx = rx - k.irx;
        k.fy = ry - k.iry;
        k.fxy = k.fx * k.fy;
        double S = static_cast<double>(2 * k.irx + 1) * static_cast<double>(2 * k.iry + 1);
        S += 2.0 * k.fx * (2 * k.iry + 1);
        S += 2.0 * k.fy * (2 * k.irx + 1);
        S += 4.0 * k.fxy;
        k.fNorm = MAX / S;
        return k;
    }

    void RenderRow(int32_t y)
    {
        const int32_t W = m_table.m_nWidth;
        const int32_t H = m_table.m_nHeight;
        unsigned char* pRow = this->m_destination.Row(y);
        unsigned char* pMaskRow = m_mask.Row(y);
        for (int32_t x = 0; x < W; ++x) {
            const int32_t nSample = QuadrillSample<MAX>(*m_mask.PixelInRow(pMaskRow, x));
            const Kernel k = kMaskTable ? m_aKernels[nSample] : KernelOf(nSample);
            double K[N];
            // Nearly every kernel, with its strips and corners, lies inside
            // the image: its rectangles and corner pixels are read directly
            // then, with the same sums as through the outside handling.
            if (x - k.irx - 1 >= 0 && x + k.irx + 1 < W && y - k.iry - 1 >= 0 && y + k.iry + 1 < H)
                InsideKernel(K, x, y, k);
            else
                OutsideKernel(K, x, y, k);
            Write(this->m_destination.PixelInRow(pRow, x), K, k.fNorm);
        }
    }

    // The kernel sum of a kernel whose strips and corners lie inside the
    // image, from the twelve table entries that its five rectangles share.
    // Each rectangle sums its entries as the inside box sum does, ((TL + BR)
    // - TR) - BL; an entry in column or row -1 is zero, which leaves the bits
    // as leaving the term out does (no entry is -0). Two components go side
    // by side in the lanes of one register, each rounded as alone.
    void InsideKernel(double* K, int32_t x, int32_t y, const Kernel& k) const
    {
        const int32_t xa = x - k.irx - 2;
        const int32_t xb = x - k.irx - 1;
        const int32_t xc = x + k.irx;
        const int32_t xd = x + k.irx + 1;
        const int32_t ya = y - k.iry - 2;
        const int32_t yb = y - k.iry - 1;
        const int32_t yc = y + k.iry;
        const int32_t yd = y + k.iry + 1;
        static const double kZero[N] = {};
        const double* pAB = xa >= 0 ? m_table.Element(xa, yb) : kZero;
        const double* pAC = xa >= 0 ? m_table.Element(xa, yc) : kZero;
        const double* pBA = ya >= 0 ? m_table.Element(xb, ya) : kZero;
        const double* pCA = ya >= 0 ? m_table.Element(xc, ya) : kZero;
        const double* pBB = m_table.Element(xb, yb);
        const double* pCB = m_table.Element(xc, yb);
        const double* pDB = m_table.Element(xd, yb);
        const double* pBC = m_table.Element(xb, yc);
        const double* pCC = m_table.Element(xc, yc);
        const double* pDC = m_table.Element(xd, yc);
        const double* pBD = m_table.Element(xb, yd);
        const double* pCD = m_table.Element(xc, yd);
        double corners[N];
        for (int c = 0; c < N; ++c)
            corners[c] = 0.0;
        AddPixel(corners, this->m_source.Pixel(xb, yb));
        AddPixel(corners, this->m_source.Pixel(xd, yb));
        AddPixel(corners, this->m_source.Pixel(xb, yd));
        AddPixel(corners, this->m_source.Pixel(xd, yd));
        auto sum = [&](auto load, auto corner, int c) {
            const auto bb = load(pBB + c);
            const auto cb = load(pCB + c);
            const auto bc = load(pBC + c);
            const auto cc = load(pCC + c);
            const auto inner = ((bb + cc) - cb) - bc;
            const auto left = ((load(pAB + c) + bc) - bb) - load(pAC + c);
            const auto right = ((cb + load(pDC + c)) - load(pDB + c)) - cc;
            const auto top = ((load(pBA + c) + cb) - load(pCA + c)) - bb;
            const auto bottom = ((bc + load(pCD + c)) - cc) - load(pBD + c);
            return ((inner + k.fx * (left + right)) + k.fy * (top + bottom)) + k.fxy * corner;
        };
        // The corner sums were just stored one by one: paired from registers,
        // not read back as one 16-byte load, which would wait for the stores.
        int c = 0;
        for (; c + 1 < N; c += 2)
            _mm_storeu_pd(K + c, sum([](const double* p) { return QuadrillLanes(_mm_loadu_pd(p)); },
                                     QuadrillLanes::Of(corners[c], corners[c + 1]), c)
                                     .v);
        if (c < N)
            K[c] = sum([](const double* p) { return *p; }, corners[c], c);
    }

    // The kernel sum of a kernel that reaches beyond the image, its parts
    // beyond the edges resolved by the outside modes.
    void OutsideKernel(double* K, int32_t x, int32_t y, const Kernel& k) const
    {
        const int32_t irx = k.irx;
        const int32_t iry = k.iry;
        double a[N];
        double b[N];
        double corners[N];
        for (int c = 0; c < N; ++c)
            corners[c] = 0.0;
        Box(K, x - irx - 1, x + irx, y - iry - 1, y + iry);
        Box(a, x - irx - 2, x - irx - 1, y - iry - 1, y + iry);
        Box(b, x + irx, x + irx + 1, y - iry - 1, y + iry);
        for (int c = 0; c < N; ++c)
            K[c] += k.fx * (a[c] + b[c]);
        Box(a, x - irx - 1, x + irx, y - iry - 2, y - iry - 1);
        Box(b, x - irx - 1, x + irx, y + iry, y + iry + 1);
        for (int c = 0; c < N; ++c)
            K[c] += k.fy * (a[c] + b[c]);
        AddCorner(corners, x - irx - 1, y - iry - 1);
        AddCorner(corners, x + irx + 1, y - iry - 1);
        AddCorner(corners, x - irx - 1, y + iry + 1);
        AddCorner(corners, x + irx + 1, y + iry + 1);
        for (int c = 0; c < N; ++c)
            K[c] += k.fxy * corners[c];
    }

    void Write(T* pOut, const double* K, double fNorm) const
    {
        double v[C];
        for (int k = 0; k < C; ++k)
            v[k] = m_pEncode[QuadrillTableIndex<MAX>(Clamp(K[A + k] * fNorm))];
        if constexpr (A == 1) {
            this->WriteUnpremultiplied(pOut, Clamp(K[0] * fNorm * (1.0 / MAX)), v);
        } else {
            for (int k = 0; k < C; ++k)
                pOut[k] = static_cast<T>(static_cast<int32_t>(v[k]));
        }
    }

    static double Clamp(double v)
    {
        if (!(v > 0.0))
            return 0.0;
        return v > MAX ? MAX : v;
    }

    Table m_table;
    float m_afSamples[kSampleTable ? 256 : 1] = {};
    Kernel m_aKernels[kMaskTable ? 256 : 1] = {};
    float* m_pDecode = nullptr;
    float* m_pEncode = nullptr;
};

#endif
