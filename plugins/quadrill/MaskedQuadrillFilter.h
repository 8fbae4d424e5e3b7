// The blur of Quadrill's "normal" mode when the host hands a selection: every
// pixel gets a rectangle of its own, the full radii scaled by how far the
// pixel's selection value lies from Focus, so pixels at the Focus level stay
// sharp. Fractional radii weigh the rectangle's outermost columns and rows,
// and its four corner pixels, by the fraction. The sums come from a
// summed-area table of the whole image, so a pixel costs the same whatever
// its radius.
#ifndef PLUGINS_QUADRILL_MASKEDQUADRILLFILTER_H
#define PLUGINS_QUADRILL_MASKEDQUADRILLFILTER_H

#include "QuadrillBounds.h"
#include "QuadrillTransfer.h"
#include "QuadrillWorkingMemory.h"
#include "SummedAreaTable.h"
#include "QuadrillBlur.h"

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
    typedef QuadrillSummedArea<A, C> Table;
    static constexpr bool kSampleTable = A == 0 && MAX == 255;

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

        QuadrillWorkingMemory memory(this->host);
        m_pDecode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pEncode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        void* pTable = memory.Take<void>(QuadrillSummedAreaBytes<A, C>(W, H));
        if (!memory.AllObtained())
            return this->host->OutOfMemoryError();
        m_table = Table::Packed(pTable, W, H);
        int32_t status =
            BuildSummedAreaTable(this->m_source, m_table, this->m_bGammaCorrection, 2 * progressPart, 2 * progressParts,
                                 this->host);
        if (status != noError)
            return status;
        BuildLinearDecodeTable(m_pDecode, this->m_bGammaCorrection, 32768.0, 1.0);
        BuildRec709EncodeTable(m_pEncode, this->m_bGammaCorrection, MAX);
        // Every 8-bit sample's decoded value, for the corner pixels without
        // the index arithmetic.
        if constexpr (kSampleTable) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_afSamples[v] = m_pDecode[QuadrillTableIndex<MAX>(v)];
        }

        for (int32_t y = 0; y < H; ++y) {
            unsigned char* pRow = this->m_destination.Row(y);
            for (int32_t x = 0; x < W; ++x)
                RenderPixel(x, y, this->m_destination.PixelInRow(pRow, x));
            status = this->host->Progress((2 * progressPart + 1) * H + y, 2 * progressParts * H);
            if (status != noError)
                return status;
        }
        return status;
    }

private:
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

    // The sums of an inside rectangle, as Box gives them.
    void InsideBox(double* pRecord, int32_t x0, int32_t x1, int32_t y0, int32_t y1) const
    {
        for (int c = 0; c < N; ++c)
            pRecord[c] = 0.0;
        AddInsideBox(&m_table, pRecord, x0, x1, y0, y1, 1.0);
    }

    void RenderPixel(int32_t x, int32_t y, T* pOut) const
    {
        const double m = QuadrillSample<MAX>(*m_mask.Pixel(x, y)) * (1.0 / MAX);
        const double d = std::fabs(m - m_fFocus);
        const double rx = QuadrillClampRadius(d * this->m_fRadiusX);
        const double ry = QuadrillClampRadius(d * this->m_fRadiusY);
        const int32_t irx = static_cast<int32_t>(rx);
        const int32_t iry = static_cast<int32_t>(ry);
        const double fx = rx - irx;
        const double fy = ry - iry;

        // Nearly every kernel, with its strips and corners, lies inside the
        // image: its rectangles and corner pixels are read directly then,
        // with the same sums as through the outside handling.
        const bool bInside = x - irx - 1 >= 0 && x + irx + 1 < m_table.m_nWidth && y - iry - 1 >= 0 &&
                             y + iry + 1 < m_table.m_nHeight;
        double K[N];
        double a[N];
        double b[N];
        double corners[N];
        for (int c = 0; c < N; ++c)
            corners[c] = 0.0;
        if (bInside) {
            InsideBox(K, x - irx - 1, x + irx, y - iry - 1, y + iry);
            InsideBox(a, x - irx - 2, x - irx - 1, y - iry - 1, y + iry);
            InsideBox(b, x + irx, x + irx + 1, y - iry - 1, y + iry);
        } else {
            Box(K, x - irx - 1, x + irx, y - iry - 1, y + iry);
            Box(a, x - irx - 2, x - irx - 1, y - iry - 1, y + iry);
            Box(b, x + irx, x + irx + 1, y - iry - 1, y + iry);
        }
        double S = static_cast<double>(2 * irx + 1) * static_cast<double>(2 * iry + 1);
        for (int c = 0; c < N; ++c)
            K[c] += fx * (a[c] + b[c]);
        S += 2.0 * fx * (2 * iry + 1);

        if (bInside) {
            InsideBox(a, x - irx - 1, x + irx, y - iry - 2, y - iry - 1);
            InsideBox(b, x - irx - 1, x + irx, y + iry, y + iry + 1);
        } else {
            Box(a, x - irx - 1, x + irx, y - iry - 2, y - iry - 1);
            Box(b, x - irx - 1, x + irx, y + iry, y + iry + 1);
        }
        for (int c = 0; c < N; ++c)
            K[c] += fy * (a[c] + b[c]);
        S += 2.0 * fy * (2 * irx + 1);

        if (bInside) {
            AddPixel(corners, this->m_source.Pixel(x - irx - 1, y - iry - 1));
            AddPixel(corners, this->m_source.Pixel(x + irx + 1, y - iry - 1));
            AddPixel(corners, this->m_source.Pixel(x - irx - 1, y + iry + 1));
            AddPixel(corners, this->m_source.Pixel(x + irx + 1, y + iry + 1));
        } else {
            AddCorner(corners, x - irx - 1, y - iry - 1);
            AddCorner(corners, x + irx + 1, y - iry - 1);
            AddCorner(corners, x - irx - 1, y + iry + 1);
            AddCorner(corners, x + irx + 1, y + iry + 1);
        }
        for (int c = 0; c < N; ++c)
            K[c] += fx * fy * corners[c];
        S += 4.0 * fx * fy;

        const double fNorm = MAX / S;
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
    float* m_pDecode = nullptr;
    float* m_pEncode = nullptr;
};

#endif
