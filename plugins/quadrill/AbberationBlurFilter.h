// The blur of Quadrill's "abberative" mode: two separable passes, along rows
// into a float working image and then along columns into the destination.
// Each pass cuts a pixel's window into five fifths, and each colour plane
// weighs the fifths with a profile of its own (plain means and linear ramps),
// so that the planes of an edge spread to different sides. Every weighted
// mean is read at fractional positions from four running sums of the line
// (forward, forward of forward, backward, backward of backward), so the work
// per pixel does not depend on the radius, which the selection may vary from
// pixel to pixel.
//
// The 8-bit formats without transparency keep the arithmetic of their own
// line of the product: window positions counted from the start of the line
// sums rather than from the pixel, and table indices divided by 255 rather
// than multiplied by its reciprocal. The last places of a mean, and so some
// truncated outputs, depend on it.
//
// With transparency and gamma correction the premultiplied mean is encoded
// before it is divided by the mean transparency, so that a flat
// half-transparent area keeps its colour; dividing first and encoding the
// quotient darkens it.
#ifndef PLUGINS_QUADRILL_ABBERATIONBLURFILTER_H
#define PLUGINS_QUADRILL_ABBERATIONBLURFILTER_H

#include "QuadrillBounds.h"
#include "QuadrillTransfer.h"
#include "QuadrillWorkingMemory.h"
#include "QuadrillBlur.h"

#include <cmath>
#include <cstdint>

// What one fifth adds to a plane's sum.
enum AbberationTerm : int8_t { kAbberationNone, kAbberationMean, kAbberationFalling, kAbberationRising };

// [inverted][plane][fifth - 1]; an inverted pass also visits the fifths from
// the fifth to the first.
inline constexpr AbberationTerm kAbberationProfiles[2][3][5] = {
    {{kAbberationMean, kAbberationFalling, kAbberationNone, kAbberationNone, kAbberationRising},
     {kAbberationRising, kAbberationMean, kAbberationMean, kAbberationFalling, kAbberationNone},
     {kAbberationNone, kAbberationNone, kAbberationRising, kAbberationMean, kAbberationMean}},
    {{kAbberationFalling, kAbberationNone, kAbberationNone, kAbberationRising, kAbberationMean},
     {kAbberationNone, kAbberationRising, kAbberationMean, kAbberationMean, kAbberationFalling},
     {kAbberationMean, kAbberationMean, kAbberationFalling, kAbberationNone, kAbberationNone}},
};
// Each plane's total weight: its profile's sum is divided by it.
inline constexpr double kAbberationDivisors[3] = {2.0, 3.0, 2.5};

template <class Image, class Mask>
class AbberationBlurFilter : public QuadrillBlur<Image> {
    typedef QuadrillBlur<Image> Base;

public:
    typedef typename Image::Component T;
    static constexpr int A = Image::kAlpha;
    static constexpr int C = Image::kColours;
    static constexpr int N = A + C;
    static constexpr int MAX = Image::kMax;
    static constexpr bool kLineIndexArithmetic = MAX == 255 && A == 0;

    explicit AbberationBlurFilter(VelmoraHost* pHost) : Base(pHost) {}

    Mask m_mask;
    double m_fFocus = 0.0;
    // Which sample of a mask pixel drives the radius: the mask's only one.
    int32_t m_nMaskChannel = 1;
    bool m_bInvertX = false;
    bool m_bInvertY = false;

    int32_t Run(int32_t progressPart, int32_t progressParts) override
    {
        const int32_t noError = this->host->NoError();
        int32_t status = noError;
        if (!(m_fFocus >= 0.0))
            m_fFocus = 0.0;
        if (m_fFocus > 1.0)
            m_fFocus = 1.0;
        this->m_fRadiusX = QuadrillClampRadius(this->m_fRadiusX / this->m_fScaleX);
        this->m_fRadiusY = QuadrillClampRadius(this->m_fRadiusY / this->m_fScaleY);
        const int32_t W = this->m_source.m_nWidth;
        const int32_t H = this->m_source.m_nHeight;
        if (W <= 0 || H <= 0)
            return noError;
        const double fLarger = this->m_fRadiusX > this->m_fRadiusY ? this->m_fRadiusX : this->m_fRadiusY;
        m_nMargin = static_cast<int32_t>(fLarger + 3.0);
        const int64_t nLine = static_cast<int64_t>(W > H ? W : H) + 2 * static_cast<int64_t>(m_nMargin);

        QuadrillWorkingMemory memory(this->host);
        m_pDecode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pEncode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pWork = memory.Take<float>(QuadrillBytes(static_cast<int64_t>(W) * H, sizeof(float) * N));
        m_pF = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N));
        m_pFF = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N));
        m_pB = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N));
        m_pBB = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N));
        if (!memory.AllObtained())
            return this->host->OutOfMemoryError();
        BuildLinearDecodeTable(m_pDecode, this->m_bGammaCorrection, 32768.0, MAX);
        BuildRec709EncodeTable(m_pEncode, this->m_bGammaCorrection, MAX);
        ClearLineSums(nLine);

        for (int32_t y = 0; y < H; ++y) {
            RowPass(y);
            status = this->host->Progress(progressPart * H + y, (progressParts + 1) * H);
            if (status != noError)
                return status;
        }
        ClearLineSums(nLine);
        for (int32_t x = 0; x < W; ++x) {
            ColumnPass(x);
            status = this->host->Progress((progressPart + 1) * W + x, (progressParts + 1) * W);
            if (status != noError)
                return status;
        }
        return status;
    }

private:
    void ClearLineSums(int64_t nLine)
    {
        for (int64_t i = 0; i < nLine * N; ++i) {
            m_pF[i] = 0.0;
            m_pFF[i] = 0.0;
            m_pB[i] = 0.0;
            m_pBB[i] = 0.0;
        }
    }

    // The table index of a value on the 0..MAX scale.
    static int32_t Index(double v)
    {
        if constexpr (kLineIndexArithmetic) {
            const double t = v * 32767.0 / 255.0;
            if (!(t > 0.0))
                return 0;
            return t >= kQuadrillLastEntry ? kQuadrillLastEntry : static_cast<int32_t>(t);
        } else {
            return QuadrillTableIndex<MAX>(v);
        }
    }

    // The line's records at positions -margin .. n + margin - 1 go into the
    // backward double sums first, which the backward sweep then overwrites
    // from the end, after it has read each record.
    template <class RecordAt>
    void BuildLineSums(int32_t n, int32_t nMode, RecordAt recordAt)
    {
        const int32_t nEnd = n + 2 * m_nMargin;
        for (int32_t j = 0; j < nEnd; ++j) {
            recordAt(QuadrillMapOutside(j - m_nMargin, n, nMode), m_pBB + static_cast<int64_t>(j) * N);
        }
        for (int32_t j = 1; j < nEnd; ++j) {
            double* pF = m_pF + static_cast<int64_t>(j) * N;
            double* pFF = m_pFF + static_cast<int64_t>(j) * N;
            const double* pV = m_pBB + static_cast<int64_t>(j) * N;
            for (int c = 0; c < N; ++c) {
                pF[c] = pF[c - N] + pV[c];
                pFF[c] = pFF[c - N] + pF[c];
            }
        }
        double* pLast = m_pBB + static_cast<int64_t>(nEnd - 1) * N;
        for (int c = 0; c < N; ++c)
            pLast[c] = 0.0;
        for (int32_t j = nEnd - 2; j >= 0; --j) {
            double* pB = m_pB + static_cast<int64_t>(j) * N;
            double* pBB = m_pBB + static_cast<int64_t>(j) * N;
            for (int c = 0; c < N; ++c) {
                const double v = pBB[c];
                pB[c] = pB[c + N] + v;
                pBB[c] = pBB[c + N] + pB[c];
            }
        }
    }

    // floor(t), exactly, without a call into the maths library (positions
    // are far inside the range of a 64-bit integer).
    static double Floor(double t)
    {
        const double k = static_cast<double>(static_cast<int64_t>(t));
        return k > t ? k - 1.0 : k;
    }

    // Line sum X, value c, at the real position t.
    double Read(const double* X, double t, int c) const
    {
        const double k = Floor(t);
        const double g = t - k;
        const int64_t i = static_cast<int64_t>(k) + m_nReadOffset;
        return (1.0 - g) * X[i * N + c] + g * X[(i + 1) * N + c];
    }
    double At(const double* X, double k, int c) const
    {
        return X[(static_cast<int64_t>(k) + m_nReadOffset) * N + c];
    }

    // The mean over [a, b], widened to one pixel toward its start.
    double Mean(double a, double b, int c) const
    {
        const double lo = b - a > 1.0 ? a : b - 1.0;
        if constexpr (kLineIndexArithmetic) {
            return (Read(m_pF, b, c) - Read(m_pF, lo, c)) / (b - lo);
        } else {
            const double j = Floor(lo) + 1.0;
            const double u = j - lo;
            const double i = Floor(b);
            const double g = b - i;
            const double fDifference =
                ((-At(m_pF, j - 1.0, c) * u - (1.0 - u) * At(m_pF, j, c)) + (1.0 - g) * At(m_pF, i, c)) +
                g * At(m_pF, i + 1.0, c);
            return fDifference / (b - lo);
        }
    }

    // Weights falling away from a; widened to one pixel toward the start.
    double Falling(double a, double b, int c) const
    {
        const double lo = b - a >= 1.0 ? a : b - 1.0;
        const double w = b - lo;
        const int64_t m = static_cast<int64_t>(w);
        const double f = w - m;
        const double e = b - f;
        const double S = Read(m_pFF, e, c) - Read(m_pFF, lo, c) - (e - lo) * Read(m_pF, lo, c);
        const double fNumerator = S + (m + 1) * f * Mean(e, e + 1.0, c);
        return fNumerator / ((m + 1) * f + static_cast<double>(m * (m + 1) / 2));
    }

    // Weights rising toward b; widened to one pixel toward the end.
    double Rising(double a, double b, int c) const
    {
        const double hi = b - a >= 1.0 ? b : a + 1.0;
        const double w = hi - a;
        const int64_t m = static_cast<int64_t>(w);
        const double f = w - m;
        const double s = a + f;
        const double S = Read(m_pBB, s, c) - Read(m_pBB, hi, c) - (hi - s) * Read(m_pB, hi, c);
        const double Mb = (Read(m_pB, s + 1.0, c) - Read(m_pB, s - 1.0, c)) / ((s + 1.0) - (s - 1.0));
        const double fNumerator = S - (m + 1) * f * Mb;
        return fNumerator / ((m + 1) * f + static_cast<double>(m * (m + 1) / 2));
    }

    // The planes' values at line position u with radius r, clamped to
    // 0..MAX, and (with transparency) the alpha mean.
    template <bool Invert>
    void Profiles(int32_t u, double r, double* pOut) const
    {
        const double p0 = (kLineIndexArithmetic ? static_cast<double>(u + m_nMargin) : static_cast<double>(u)) - r;
        double p[6];
        p[0] = p0;
        for (int j = 1; j <= 5; ++j)
            p[j] = (r * 2.0 * j) / 5.0 + p0;
        // The profile is known at compile time: unrolled, each plane's few
        // terms are all that is left.
#pragma GCC unroll 3
        for (int k = 0; k < C; ++k) {
            const int c = A + k;
            double S = 0.0;
#pragma GCC unroll 5
            for (int step = 0; step < 5; ++step) {
                const int j = Invert ? 4 - step : step;
                switch (kAbberationProfiles[Invert ? 1 : 0][k][j]) {
                case kAbberationMean:
                    S += Mean(p[j], p[j + 1], c);
                    break;
                case kAbberationFalling:
                    S += 0.5 * Falling(p[j], p[j + 1], c);
                    break;
                case kAbberationRising:
                    S += 0.5 * Rising(p[j], p[j + 1], c);
                    break;
                default:
                    break;
                }
            }
            double v = S / kAbberationDivisors[k];
            if (!(v > 0.0))
                v = 0.0;
            if (v > MAX)
                v = MAX;
            pOut[c] = v;
        }
        if constexpr (A == 1)
            pOut[0] = Mean(p[0], p[5], 0);
    }

    // The pass's radius at pixel (x, y), scaled by the selection distance.
    double RadiusAt(int32_t x, int32_t y, double fRadius) const
    {
        if (!m_mask.m_bPresent || m_mask.m_pBase == nullptr)
            return fRadius;
        const int32_t mx = x + (m_mask.m_nWidth - this->m_source.m_nWidth) / 2;
        const int32_t my = y + (m_mask.m_nHeight - this->m_source.m_nHeight) / 2;
        if (mx < 0 || mx >= m_mask.m_nWidth || my < 0 || my >= m_mask.m_nHeight)
            return fRadius;
        const double m = QuadrillSample<MAX>(*m_mask.Pixel(mx, my)) / static_cast<double>(MAX);
        return std::fabs(m - m_fFocus) * fRadius;
    }

    void RowPass(int32_t y)
    {
        const int32_t W = this->m_source.m_nWidth;
        unsigned char* pRow = this->m_source.Row(y);
        BuildLineSums(W, this->m_nOutsideX, [&](int32_t x, double* pRecord) {
            T* pPixel = this->m_source.PixelInRow(pRow, x);
            double fCoverage = 1.0;
            if constexpr (A == 1) {
                const int32_t a = QuadrillSample<MAX>(this->m_source.Alpha(pPixel));
                pRecord[0] = a;
                fCoverage = a * (1.0 / MAX);
            } else if constexpr (!kLineIndexArithmetic) {
                fCoverage = MAX * (1.0 / MAX);
            }
            for (int k = 0; k < C; ++k) {
                const int32_t v = QuadrillSample<MAX>(pPixel[k]);
                pRecord[A + k] = m_pDecode[Index(kLineIndexArithmetic ? v : v * fCoverage)];
            }
        });
        m_nReadOffset = kLineIndexArithmetic ? 0 : m_nMargin;
        // The working image is held column by column: the column pass then
        // reads each column in one run, and this pass's writes to a row's
        // neighbours land in the few cache lines that the row before filled.
        const int32_t H = this->m_source.m_nHeight;
        float* pOut = m_pWork + static_cast<int64_t>(y) * N;
        for (int32_t x = 0; x < W; ++x, pOut += static_cast<int64_t>(H) * N) {
            double values[N];
            const double r = RadiusAt(x, y, this->m_fRadiusX);
            if (m_bInvertX)
                Profiles<true>(x, r, values);
            else
                Profiles<false>(x, r, values);
            for (int c = 0; c < N; ++c)
                pOut[c] = static_cast<float>(values[c]);
        }
    }

    void ColumnPass(int32_t x)
    {
        const int32_t H = this->m_source.m_nHeight;
        BuildLineSums(H, this->m_nOutsideY, [&](int32_t y, double* pRecord) {
            const float* pIn = m_pWork + (static_cast<int64_t>(x) * H + y) * N;
            for (int c = 0; c < N; ++c)
                pRecord[c] = pIn[c];
        });
        m_nReadOffset = kLineIndexArithmetic ? 0 : m_nMargin;
        for (int32_t y = 0; y < H; ++y) {
            double values[N];
            const double r = RadiusAt(x, y, this->m_fRadiusY);
            if (m_bInvertY)
                Profiles<true>(y, r, values);
            else
                Profiles<false>(y, r, values);
            WritePixel(this->m_destination.Pixel(x, y), values);
        }
    }

    void WritePixel(T* pPixel, const double* values) const
    {
        if constexpr (A == 1) {
            const double a = values[0];
            const double aE = a + 0.000001;
            double planes[C];
            // With gamma correction the premultiplied means are encoded
            // before the division (see the head of this file).
            for (int k = 0; k < C; ++k)
                planes[k] = this->m_bGammaCorrection ? m_pEncode[Index(values[A + k])] : values[A + k];
            double mx = planes[0];
            for (int k = 1; k < C; ++k)
                if (planes[k] > mx)
                    mx = planes[k];
            double fDivisor = aE;
            double fAlpha = a;
            if (!(aE >= mx)) {
                fDivisor = mx;
                fAlpha = mx;
            }
            const double q = MAX / fDivisor;
            this->m_destination.Alpha(pPixel) = Base::ToComponent(fAlpha);
            for (int k = 0; k < C; ++k) {
                const double v = planes[k] * q;
                pPixel[k] = Base::ToComponent(this->m_bGammaCorrection ? v : m_pEncode[Index(v)]);
            }
        } else {
            for (int k = 0; k < C; ++k)
                pPixel[k] = Base::ToComponent(m_pEncode[Index(values[k])]);
        }
    }

    float* m_pDecode = nullptr;
    float* m_pEncode = nullptr;
    float* m_pWork = nullptr;
    double* m_pF = nullptr;
    double* m_pFF = nullptr;
    double* m_pB = nullptr;
    double* m_pBB = nullptr;
    int32_t m_nMargin = 0;
    int32_t m_nReadOffset = 0;
};

#endif
