// The plain blur of Quadrill's "normal" mode: every pixel becomes the mean of
// a rectangle of fixed radii centred on it, whose outermost column and row on
// each side count with the radius's fractional part. One sweep of running
// sums: a row of column sums slides down the image, and a horizontal sum
// slides along each row, so the cost per pixel does not depend on the radius.
//
// With transparency, colour is averaged premultiplied and divided back at the
// end; where the brightest premultiplied colour exceeds the mean
// transparency, the transparency is raised to it. With gamma correction and
// transparency, each sample is premultiplied before it is decoded into linear
// light (as the other two blurs do): decoding first and encoding the
// premultiplied mean would make a flat half-transparent area come out more
// opaque than it went in.
#ifndef PLUGINS_QUADRILL_QUADRILLFILTER_H
#define PLUGINS_QUADRILL_QUADRILLFILTER_H

#include "QuadrillBounds.h"
#include "QuadrillTransfer.h"
#include "QuadrillWorkingMemory.h"
#include "QuadrillBlur.h"

#include <cstdint>

template <class Image>
class QuadrillFilter : public QuadrillBlur<Image> {
    typedef QuadrillBlur<Image> Base;

public:
    typedef typename Image::Component T;
    static constexpr int A = Image::kAlpha;
    static constexpr int P = Image::kColours;
    static constexpr int N = A + P;
    static constexpr int MAX = Image::kMax;

    explicit QuadrillFilter(VelmoraHost* pHost) : Base(pHost) {}

    int32_t Run(int32_t progressPart, int32_t progressParts) override
    {
        const int32_t noError = this->host->NoError();
        int32_t status = noError;
        const int32_t W = this->m_source.m_nWidth;
        const int32_t H = this->m_source.m_nHeight;
        this->m_fRadiusX = QuadrillClampRadius(this->m_fRadiusX / this->m_fScaleX) + 1.0;
        this->m_fRadiusY = QuadrillClampRadius(this->m_fRadiusY / this->m_fScaleY) + 1.0;
        if (W <= 0 || H <= 0)
            return noError;
        const int32_t nX = static_cast<int32_t>(this->m_fRadiusX);
        const int32_t nY = static_cast<int32_t>(this->m_fRadiusY);
        const double fX = this->m_fRadiusX - nX;
        const double fY = this->m_fRadiusY - nY;
        const double fNormX = 1.0 / (2.0 * this->m_fRadiusX - 1.0);
        const double fNormY = 1.0 / (2.0 * this->m_fRadiusY - 1.0);

        QuadrillWorkingMemory memory(this->host);
        m_pDecode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pEncode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        double* pColumns = memory.Take<double>(QuadrillBytes(W, sizeof(double) * N));
        if (!memory.AllObtained())
            return this->host->OutOfMemoryError();
        BuildLinearDecodeTable(m_pDecode, this->m_bGammaCorrection, 32768.0, MAX);
        BuildRec709EncodeTable(m_pEncode, this->m_bGammaCorrection, MAX);
        // Every 8-bit sample's decoded value, read without the index
        // arithmetic: each row is decoded four times on its way through the
        // vertical window. Small enough to live in the object, so the run
        // asks the host for no more than its three blocks.
        if constexpr (MAX == 255) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_afSamples[v] = m_pDecode[QuadrillTableIndex<MAX>(v)];
        }
        m_bPremultiplyFirst = A == 1 && this->m_bGammaCorrection;
        for (int64_t i = 0; i < static_cast<int64_t>(W) * N; ++i)
            pColumns[i] = 0.0;

        // The vertical window of output row 0, its whole-weight rows first.
        for (int32_t j = 1 - nY; j <= nY - 1; ++j) {
            AddRow(pColumns, MapY(j), 1.0);
            status = this->host->Progress(2 * H * progressPart + j, 2 * H * progressParts);
            if (status != noError)
                return status;
        }
        AddRow(pColumns, MapY(-nY), fY);
        AddRow(pColumns, MapY(nY), fY);

        const double K = ((fNormY * fNormX) * (1.0 / MAX)) * MAX;
        for (int32_t y = 0; y < H; ++y) {
            double s[N];
            for (int c = 0; c < N; ++c)
                s[c] = 0.0;
            for (int32_t k = 1 - nX; k <= nX - 1; ++k)
                AddScaled(s, pColumns + static_cast<int64_t>(MapX(k)) * N, 1.0);
            AddScaled(s, pColumns + static_cast<int64_t>(MapX(-nX)) * N, fX);
            AddScaled(s, pColumns + static_cast<int64_t>(MapX(nX)) * N, fX);

            unsigned char* pRow = this->m_destination.Row(y);
            for (int32_t x = 0; x < W; ++x) {
                WritePixel(this->m_destination.PixelInRow(pRow, x), s, K);
                AddScaled(s, pColumns + static_cast<int64_t>(MapX(x - nX)) * N, -fX);
                AddScaled(s, pColumns + static_cast<int64_t>(MapX(x - nX + 1)) * N, -(1.0 - fX));
                AddScaled(s, pColumns + static_cast<int64_t>(MapX(x + nX)) * N, 1.0 - fX);
                AddScaled(s, pColumns + static_cast<int64_t>(MapX(x + nX + 1)) * N, fX);
            }

            const int32_t anRows[4] = {MapY(y - nY), MapY(y - nY + 1), MapY(y + nY), MapY(y + nY + 1)};
            const double afWeights[4] = {-fY, -(1.0 - fY), 1.0 - fY, fY};
            SlideRows(pColumns, anRows, afWeights);
            status = this->host->Progress((2 * progressPart + 1) * H + y, 2 * H * progressParts);
            if (status != noError)
                return status;
        }
        return status;
    }

private:
    int32_t MapX(int32_t k) const { return QuadrillMapOutside(k, this->m_source.m_nWidth, this->m_nOutsideX); }
    int32_t MapY(int32_t k) const { return QuadrillMapOutside(k, this->m_source.m_nHeight, this->m_nOutsideY); }

    // The decoded value of a stored sample v (0..MAX). A 16-bit sample's
    // index v x 32767 / 32768 lies in [v - 1, v), so it is v - 1 (0 for 0).
    float Sample(int32_t v) const
    {
        if constexpr (MAX == 255)
            return m_afSamples[v];
        else
            return m_pDecode[v > 0 ? v - 1 : 0];
    }

    static void AddScaled(double* s, const double* pRecord, double w)
    {
        for (int c = 0; c < N; ++c)
            s[c] += w * pRecord[c];
    }

    // Adds w times the pixel to its column's record.
    void AddPixel(double* pRecord, const T* pPixel, double w) const
    {
        if constexpr (A == 1) {
            const int32_t a = QuadrillSample<MAX>(pPixel[this->m_source.m_nAlphaOffset]);
            const double fCoverage = a * (1.0 / MAX);
            pRecord[0] += w * a;
            for (int i = 0; i < P; ++i) {
                const int32_t v = QuadrillSample<MAX>(pPixel[i]);
                if (m_bPremultiplyFirst)
                    pRecord[1 + i] += w * m_pDecode[QuadrillTableIndex<MAX>(v * fCoverage)];
                else
                    pRecord[1 + i] += w * (fCoverage * Sample(v));
            }
        } else {
            for (int i = 0; i < P; ++i)
                pRecord[i] += w * Sample(QuadrillSample<MAX>(pPixel[i]));
        }
    }

    // Adds w times every pixel of source row r to its column's record.
    void AddRow(double* pColumns, int32_t r, double w) const
    {
        unsigned char* pRow = this->m_source.Row(r);
        for (int32_t x = 0; x < this->m_source.m_nWidth; ++x)
            AddPixel(pColumns + static_cast<int64_t>(x) * N, this->m_source.PixelInRow(pRow, x), w);
    }

    // The vertical window's step to the next row: four rows with their
    // weights, added to each record in turn in one sweep.
    void SlideRows(double* pColumns, const int32_t (&anRows)[4], const double (&afWeights)[4]) const
    {
        unsigned char* apRows[4];
        for (int k = 0; k < 4; ++k)
            apRows[k] = this->m_source.Row(anRows[k]);
        for (int32_t x = 0; x < this->m_source.m_nWidth; ++x) {
            double* pRecord = pColumns + static_cast<int64_t>(x) * N;
            for (int k = 0; k < 4; ++k)
                AddPixel(pRecord, this->m_source.PixelInRow(apRows[k], x), afWeights[k]);
        }
    }

    void WritePixel(T* pPixel, const double* s, double K) const
    {
        if constexpr (A == 1) {
            double v[P];
            for (int i = 0; i < P; ++i)
                v[i] = m_pEncode[QuadrillTableIndex<MAX>(s[1 + i] * K)];
            this->WriteUnpremultiplied(pPixel, s[0] * K, v);
        } else {
            for (int i = 0; i < P; ++i)
                pPixel[i] = Base::ToComponent(m_pEncode[QuadrillTableIndex<MAX>(s[i] * K)]);
        }
    }

    float* m_pDecode = nullptr;
    float* m_pEncode = nullptr;
    float m_afSamples[MAX == 255 ? 256 : 1] = {};
    bool m_bPremultiplyFirst = false;
};

#endif
