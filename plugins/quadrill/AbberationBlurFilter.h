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
#include "QuadrillLanes.h"
#include "QuadrillLanesAvx2.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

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
// About how much of the row-blurred image one strip of columns fills.
inline constexpr int64_t kAbberationStripBytes = int64_t(16) << 20;

// Each plane's total weight: its profile's sum is divided by it.
inline constexpr double kAbberationDivisors[3] = {2.0, 3.0, 2.5};

// Lanes: how many pixels of a line are worked out side by side at most (4:
// four where the processor has AVX2, else two; 2; or 1 for the plain scalar
// form: all give the same bytes). StripBytes: about how much of the
// row-blurred image a strip of columns fills (0: the whole image in one
// strip, the plain order of work, which gives the same bytes).
template <class Image, class Mask, int Lanes = 4, int64_t StripBytes = kAbberationStripBytes>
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
        // Each of the 256 samples' decoded values, read without the index
        // arithmetic (a division per sample).
        if constexpr (kLineIndexArithmetic) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_afSamples[v] = m_pDecode[Index(v)];
        }

        // The image is blurred in strips of whole columns: the rows of a
        // strip, then its columns. The rows' progress is reported once, in
        // the first strip, so the host sees the reports and the cancel
        // points of one pass over all rows and one over all columns. Every
        // strip reuses the start of the row-blurred image: a fresh block
        // costs a page fault per page at its first touch. Behind the strip
        // the first strip leaves, for each row and each later strip, the
        // running sums just outside the positions that strip reads, from
        // which its line sums go on as they went the first time.
        m_nStrip = StripColumns(W, H);
        m_nStrips = (W + m_nStrip - 1) / m_nStrip;
        m_pResume = m_nStrips > 1 ? reinterpret_cast<double*>(m_pWork + ResumeOffset(m_nStrip, H)) : nullptr;
        for (int32_t x0 = 0; x0 < W; x0 += m_nStrip) {
            const int32_t x1 = W - x0 > m_nStrip ? x0 + m_nStrip : W;
            ClearLineSums(nLine);
            for (int32_t y = 0; y < H; ++y) {
                RowPass(y, x0, x1);
                if (x0 == 0) {
                    status = this->host->Progress(progressPart * H + y, (progressParts + 1) * H);
                    if (status != noError)
                        return status;
                }
            }
            ClearLineSums(nLine);
            for (int32_t x = x0; x < x1; ++x) {
                ColumnPass(x, x0);
                status = this->host->Progress((progressPart + 1) * W + x, (progressParts + 1) * W);
                if (status != noError)
                    return status;
            }
        }
        return status;
    }

private:
    // Where, in floats from the start of the row-blurred image, the
    // resumption sums follow a strip of nStrip columns (on a double's
    // boundary).
    static int64_t ResumeOffset(int32_t nStrip, int32_t H)
    {
        const int64_t nFloats = static_cast<int64_t>(nStrip) * H * N;
        return nFloats + (nFloats & 1);
    }

    // Doubles of the resumption sums of one row for one strip: F and FF
    // before its first position, B and BB after its last.
    static constexpr int kResumeRecord = 4 * N;

    // The row-blurred columns of one strip: as many as about StripBytes
    // hold, at least one; the whole image where the strip and the
    // resumption sums would not fit in its block.
    static int32_t StripColumns(int32_t W, int32_t H)
    {
        const int64_t nColumnFloats = static_cast<int64_t>(H) * N;
        int64_t nColumns = StripBytes / (nColumnFloats * static_cast<int64_t>(sizeof(float)));
        nColumns = nColumns < 1 ? 1 : nColumns;
        if (StripBytes <= 0 || nColumns >= W)
            return W;
        const int64_t nStrips = (W + nColumns - 1) / nColumns;
        const int64_t nFloats = ResumeOffset(static_cast<int32_t>(nColumns), H) +
                                (nStrips - 1) * H * kResumeRecord * static_cast<int64_t>(sizeof(double) / sizeof(float));
        return nFloats <= static_cast<int64_t>(W) * nColumnFloats ? static_cast<int32_t>(nColumns) : W;
    }

    // The line sums of row y for the strip that starts at column x0. The
    // first strip builds them whole and leaves each later strip's
    // resumption sums; a later strip builds only the positions that its
    // windows read (from x0 to its last column plus twice the margin, and
    // one more: every read position lies within the margin less 2 of its
    // pixel, counted from the start of the sums, and reads the record after
    // it too), going on from those sums with the same additions.
    template <class RecordAt>
    void RowLineSums(int32_t y, int32_t x0, RecordAt recordAt)
    {
        const int32_t W = this->m_source.m_nWidth;
        const int32_t nEnd = W + 2 * m_nMargin;
        if (m_nStrips == 1) {
            BuildLineSums(W, this->m_nOutsideX, recordAt);
            return;
        }
        double* pResumeRow = m_pResume + static_cast<int64_t>(y) * (m_nStrips - 1) * kResumeRecord;
        if (x0 == 0) {
            BuildLineSums(W, this->m_nOutsideX, recordAt);
            for (int32_t s = 1; s < m_nStrips; ++s) {
                const int32_t nLo = s * m_nStrip;
                const int32_t nTop = ResumeTop(nLo, nEnd);
                double* pResume = pResumeRow + static_cast<int64_t>(s - 1) * kResumeRecord;
                for (int c = 0; c < N; ++c) {
                    pResume[c] = m_pF[static_cast<int64_t>(nLo - 1) * N + c];
                    pResume[N + c] = m_pFF[static_cast<int64_t>(nLo - 1) * N + c];
                    pResume[2 * N + c] = m_pB[static_cast<int64_t>(nTop) * N + c];
                    pResume[3 * N + c] = m_pBB[static_cast<int64_t>(nTop) * N + c];
                }
            }
            return;
        }
        // Forward up to nHi, backward from nTop (past nHi, or the line's
        // end, where the backward sums are 0).
        const int32_t nHi = ResumeTop(x0, nEnd) - (ResumeTop(x0, nEnd) < nEnd - 1 ? 1 : 0);
        const int32_t nTop = ResumeTop(x0, nEnd);
        for (int32_t j = x0; j <= nHi; ++j)
            recordAt(QuadrillMapOutside(j - m_nMargin, W, this->m_nOutsideX), m_pBB + static_cast<int64_t>(j) * N);
        for (int64_t i = static_cast<int64_t>(x0) * N; i < static_cast<int64_t>(nHi + 1) * N; ++i)
            m_pF[i] = m_pBB[i];
        const double* pResume = pResumeRow + static_cast<int64_t>(x0 / m_nStrip - 1) * kResumeRecord;
        for (int c = 0; c < N; ++c) {
            m_pF[static_cast<int64_t>(x0 - 1) * N + c] = pResume[c];
            m_pFF[static_cast<int64_t>(x0 - 1) * N + c] = pResume[N + c];
            m_pB[static_cast<int64_t>(nTop) * N + c] = pResume[2 * N + c];
            m_pBB[static_cast<int64_t>(nTop) * N + c] = pResume[3 * N + c];
        }
        Sweep(x0, nTop, nTop - x0);
        if (nHi == nTop) {
            double* pF = m_pF + static_cast<int64_t>(nHi) * N;
            double* pFF = m_pFF + static_cast<int64_t>(nHi) * N;
            for (int c = 0; c < N; ++c) {
                pF[c] = pF[c - N] + pF[c];
                pFF[c] = pFF[c - N] + pF[c];
            }
        }
    }

    // The position after the last that the strip from x0 reads, where its
    // backward sums start; at most the line's end.
    int32_t ResumeTop(int32_t x0, int32_t nEnd) const
    {
        const int64_t nTop = static_cast<int64_t>(x0) + m_nStrip + 2 * static_cast<int64_t>(m_nMargin) + 1;
        return nTop < nEnd - 1 ? static_cast<int32_t>(nTop) : nEnd - 1;
    }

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
        // The forward sweep adds the records in place of the forward sums
        // (the first one stays 0), so that the two sweeps, each a chain of
        // dependent additions, run side by side.
        for (int64_t i = N; i < static_cast<int64_t>(nEnd) * N; ++i)
            m_pF[i] = m_pBB[i];
        double* pLast = m_pBB + static_cast<int64_t>(nEnd - 1) * N;
        for (int c = 0; c < N; ++c)
            pLast[c] = 0.0;
        Sweep(1, nEnd - 1, nEnd - 1);
    }

    // nCount steps of both sweeps: forward from position nForward up,
    // backward from nBackward - 1 down (the records in place in F and BB).
    void Sweep(int32_t nForward, int32_t nBackward, int32_t nCount)
    {
        for (int32_t i = 0; i < nCount; ++i) {
            double* pF = m_pF + static_cast<int64_t>(nForward + i) * N;
            double* pFF = m_pFF + static_cast<int64_t>(nForward + i) * N;
            const int32_t j = nBackward - 1 - i;
            double* pB = m_pB + static_cast<int64_t>(j) * N;
            double* pBB = m_pBB + static_cast<int64_t>(j) * N;
            for (int c = 0; c < N; ++c) {
                pF[c] = pF[c - N] + pF[c];
                pFF[c] = pFF[c - N] + pF[c];
                const double v = pBB[c];
                pB[c] = pB[c + N] + v;
                pBB[c] = pBB[c + N] + pB[c];
            }
        }
    }

    // A real position of a line, ready for the interpolated read of any of
    // the four sums at it, in any value: where its record lies and what the
    // record and the next weigh. The positions and weights of a pixel are
    // the same for all its planes: they are worked out once, and each plane
    // only reads and weighs.
    template <class V>
    struct Place {
        V w0;
        V w1;
        QuadrillLaneOffsets<V> o;
    };

    // floor(t) and where its record lies. Positions counted from the start
    // of the line sums are never below 1 (the margin exceeds every radius
    // by 2): their floor is their truncation.
    template <class V>
    [[gnu::always_inline]] V FloorOffsets(V t, QuadrillLaneOffsets<V>& o) const
    {
        if constexpr (kLineIndexArithmetic)
            return QuadrillTruncOffsets(t, m_nReadOffset, N, o);
        else
            return QuadrillFloorOffsets(t, m_nReadOffset, N, o);
    }

    // The place of t: its record floor(t), weighted 1 - g, and the next,
    // weighted g, g the fraction of t.
    template <class V>
    [[gnu::always_inline]] Place<V> PlaceOf(V t) const
    {
        Place<V> place;
        const V k = FloorOffsets(t, place.o);
        const V g = t - k;
        place.w0 = 1.0 - g;
        place.w1 = g;
        return place;
    }

    // Line sum X, value c, at a place.
    template <class V>
    [[gnu::always_inline]] static V Read(const double* X, const Place<V>& place, int c)
    {
        return place.w0 * QuadrillLoadAt(X + c, place.o, 0) + place.w1 * QuadrillLoadAt(X + c, place.o, N);
    }

    // x / d. Where d is 1 or 2 in every lane the quotient needs no division
    // (and is the same bits): the widths of a ramp's tail mostly are.
    template <class V>
    [[gnu::always_inline]] static V DivideByWidth(V x, V d)
    {
        if (QuadrillAllEqual(d, 1.0))
            return x;
        if (QuadrillAllEqual(d, 2.0))
            return x * 0.5;
        return x / d;
    }

    // The mean over [a, b], widened to one pixel toward its start: where it
    // reads and its width.
    template <class V>
    struct MeanShape {
        Place<V> lo;
        Place<V> b;
        V d;
    };
    template <class V>
    [[gnu::always_inline]] MeanShape<V> MeanOf(V a, V b) const
    {
        MeanShape<V> shape;
        const V lo = Select(b - a > 1.0, a, b - 1.0);
        shape.b = PlaceOf(b);
        if constexpr (kLineIndexArithmetic) {
            shape.lo = PlaceOf(lo);
        } else {
            // The start weighs its record u and the next 1 - u, u its
            // distance to the next whole position.
            const V k = FloorOffsets(lo, shape.lo.o);
            const V u = (k + 1.0) - lo;
            shape.lo.w0 = u;
            shape.lo.w1 = 1.0 - u;
        }
        shape.d = b - lo;
        return shape;
    }
    template <class V>
    [[gnu::always_inline]] V MeanDifference(const MeanShape<V>& shape, int c) const
    {
        if constexpr (kLineIndexArithmetic) {
            return Read(m_pF, shape.b, c) - Read(m_pF, shape.lo, c);
        } else {
            const double* F = m_pF + c;
            return ((-QuadrillLoadAt(F, shape.lo.o, 0) * shape.lo.w0 - shape.lo.w1 * QuadrillLoadAt(F, shape.lo.o, N)) +
                    shape.b.w0 * QuadrillLoadAt(F, shape.b.o, 0)) +
                   shape.b.w1 * QuadrillLoadAt(F, shape.b.o, N);
        }
    }
    template <class V>
    [[gnu::always_inline]] V Mean(const MeanShape<V>& shape, int c) const
    {
        return MeanDifference(shape, c) / shape.d;
    }

    // m x (m + 1) / 2 of a whole m, exact (m stays far below 2^26).
    template <class V>
    [[gnu::always_inline]] static V Triangle(V m)
    {
        return m * (m + 1.0) * 0.5;
    }

    // Weights falling away from a; widened to one pixel toward the start.
    template <class V>
    struct FallingShape {
        Place<V> lo;
        Place<V> e;
        V fStepsBefore;  // e - lo
        V fTailWeight;   // (m + 1) x f
        V fWeight;
        MeanShape<V> tail;
    };
    template <class V>
    [[gnu::always_inline]] FallingShape<V> FallingOf(V a, V b) const
    {
        FallingShape<V> shape;
        const V lo = Select(b - a >= 1.0, a, b - 1.0);
        const V w = b - lo;
        const V m = QuadrillTrunc(w);
        const V f = w - m;
        const V e = b - f;
        shape.lo = PlaceOf(lo);
        shape.e = PlaceOf(e);
        shape.fStepsBefore = e - lo;
        shape.fTailWeight = (m + 1.0) * f;
        shape.fWeight = shape.fTailWeight + Triangle(m);
        shape.tail = MeanOf(e, e + 1.0);
        return shape;
    }
    template <class V>
    [[gnu::always_inline]] V Falling(const FallingShape<V>& shape, int c) const
    {
        const V S = Read(m_pFF, shape.e, c) - Read(m_pFF, shape.lo, c) - shape.fStepsBefore * Read(m_pF, shape.lo, c);
        const V fNumerator = S + shape.fTailWeight * DivideByWidth(MeanDifference(shape.tail, c), shape.tail.d);
        return fNumerator / shape.fWeight;
    }

    // Weights rising toward b; widened to one pixel toward the end.
    template <class V>
    struct RisingShape {
        Place<V> s;
        Place<V> hi;
        Place<V> above;  // s + 1
        Place<V> below;  // s - 1
        V fStepsAfter;   // hi - s
        V fAround;       // (s + 1) - (s - 1)
        V fTailWeight;   // (m + 1) x f
        V fWeight;
    };
    template <class V>
    [[gnu::always_inline]] RisingShape<V> RisingOf(V a, V b) const
    {
        RisingShape<V> shape;
        const V hi = Select(b - a >= 1.0, b, a + 1.0);
        const V w = hi - a;
        const V m = QuadrillTrunc(w);
        const V f = w - m;
        const V s = a + f;
        shape.s = PlaceOf(s);
        shape.hi = PlaceOf(hi);
        shape.above = PlaceOf(s + 1.0);
        shape.below = PlaceOf(s - 1.0);
        shape.fStepsAfter = hi - s;
        shape.fAround = (s + 1.0) - (s - 1.0);
        shape.fTailWeight = (m + 1.0) * f;
        shape.fWeight = shape.fTailWeight + Triangle(m);
        return shape;
    }
    template <class V>
    [[gnu::always_inline]] V Rising(const RisingShape<V>& shape, int c) const
    {
        const V S = Read(m_pBB, shape.s, c) - Read(m_pBB, shape.hi, c) - shape.fStepsAfter * Read(m_pB, shape.hi, c);
        const V Mb = DivideByWidth(Read(m_pB, shape.above, c) - Read(m_pB, shape.below, c), shape.fAround);
        const V fNumerator = S - shape.fTailWeight * Mb;
        return fNumerator / shape.fWeight;
    }

    // Where the fifths of a window of radius r end, counted from its start.
    // They depend on the radius alone: without a selection a line works
    // them out once.
    template <class V>
    [[gnu::always_inline]] static void FifthEnds(const V& r, V (&afEnds)[5])
    {
        for (int j = 1; j <= 5; ++j)
            afEnds[j - 1] = (r * 2.0 * static_cast<double>(j)) / 5.0;
    }

    // Whether some plane of the pass weighs fifth j with term t.
    static constexpr bool FifthTakes(bool bInvert, int j, AbberationTerm t)
    {
        for (int k = 0; k < C; ++k)
            if (kAbberationProfiles[bInvert ? 1 : 0][k][j] == t)
                return true;
        return false;
    }

    // The planes' values at line position u (in each lane) with radius r,
    // clamped to 0..MAX, and (with transparency) the alpha mean.
    template <bool Invert, class V>
    [[gnu::always_inline]] void Profiles(V u, V r, const V (&afEnds)[5], V* pOut) const
    {
        const V p0 = (kLineIndexArithmetic ? u + static_cast<double>(m_nMargin) : u) - r;
        V p[6];
        p[0] = p0;
        for (int j = 1; j <= 5; ++j)
            p[j] = afEnds[j - 1] + p0;
        // First where every term of a fifth reads, for all planes; the
        // profile is known at compile time, so only the shapes that some
        // plane weighs are worked out.
        MeanShape<V> means[5];
        FallingShape<V> fallings[5];
        RisingShape<V> risings[5];
#pragma GCC unroll 5
        for (int j = 0; j < 5; ++j) {
            if (FifthTakes(Invert, j, kAbberationMean))
                means[j] = MeanOf(p[j], p[j + 1]);
            if (FifthTakes(Invert, j, kAbberationFalling))
                fallings[j] = FallingOf(p[j], p[j + 1]);
            if (FifthTakes(Invert, j, kAbberationRising))
                risings[j] = RisingOf(p[j], p[j + 1]);
        }
#pragma GCC unroll 3
        for (int k = 0; k < C; ++k) {
            const int c = A + k;
            V S = 0.0;
#pragma GCC unroll 5
            for (int step = 0; step < 5; ++step) {
                const int j = Invert ? 4 - step : step;
                switch (kAbberationProfiles[Invert ? 1 : 0][k][j]) {
                case kAbberationMean:
                    S = S + Mean(means[j], c);
                    break;
                case kAbberationFalling:
                    S = S + 0.5 * Falling(fallings[j], c);
                    break;
                case kAbberationRising:
                    S = S + 0.5 * Rising(risings[j], c);
                    break;
                default:
                    break;
                }
            }
            V v = S / kAbberationDivisors[k];
            v = Select(v > 0.0, v, 0.0);
            v = Select(v > static_cast<double>(MAX), static_cast<double>(MAX), v);
            pOut[c] = v;
        }
        if constexpr (A == 1)
            pOut[0] = Mean(MeanOf(p[0], p[5]), 0);
    }

    // The values of the positions u0 to uEnd - 1 of a line: four at a time
    // where the processor has AVX2 (Lanes 4), two at a time in the lanes of
    // an SSE2 register where not (or Lanes 2), the last ones alone. fRadius
    // is the pass's radius, radiusAt(u) the radius at position u when a
    // selection varies it, and store(u, values) takes a position's values.
    template <bool Invert, class RadiusAt, class Store>
    void LineProfiles(int32_t u0, int32_t uEnd, double fRadius, bool bVaries, RadiusAt radiusAt, Store store) const
    {
        int32_t u = u0;
        if constexpr (Lanes == 4) {
            if (QuadrillLanes4::Supported())
                u = LineProfilesAvx2<Invert>(u, uEnd, fRadius, bVaries, radiusAt, store);
        }
        if constexpr (Lanes >= 2)
            u = LineProfilesIn<QuadrillLanes, 2, Invert>(u, uEnd, fRadius, bVaries, radiusAt, store);
        LineProfilesIn<double, 1, Invert>(u, uEnd, fRadius, bVaries, radiusAt, store);
    }

    // The AVX2 code of the four-lane form lies in this function alone.
    template <bool Invert, class RadiusAt, class Store>
    __attribute__((target("avx2"))) int32_t LineProfilesAvx2(int32_t u, int32_t uEnd, double fRadius, bool bVaries,
                                                              RadiusAt radiusAt, Store store) const
    {
        return LineProfilesIn<QuadrillLanes4, 4, Invert>(u, uEnd, fRadius, bVaries, radiusAt, store);
    }

    // The positions from u on, kWidth at a time in the lanes of V, while
    // kWidth are left; returns the first position not done.
    template <class V, int kWidth, bool Invert, class RadiusAt, class Store>
    [[gnu::always_inline]] int32_t LineProfilesIn(int32_t u, int32_t uEnd, double fRadius, bool bVaries,
                                                  RadiusAt radiusAt, Store store) const
    {
        V afEnds[5];
        FifthEnds(V(fRadius), afEnds);
        for (; u + kWidth <= uEnd; u += kWidth) {
            V r = fRadius;
            if (bVaries) {
                double afRadii[kWidth];
                for (int l = 0; l < kWidth; ++l)
                    afRadii[l] = radiusAt(u + l);
                r = LanesLoad<V>(afRadii);
                FifthEnds(r, afEnds);
            }
            double afPositions[kWidth];
            for (int l = 0; l < kWidth; ++l)
                afPositions[l] = static_cast<double>(u + l);
            V values[N];
            Profiles<Invert>(LanesLoad<V>(afPositions), r, afEnds, values);
            double aafValues[N][kWidth];
            for (int c = 0; c < N; ++c)
                LanesStore(values[c], aafValues[c]);
            for (int l = 0; l < kWidth; ++l) {
                double afPixel[N];
                for (int c = 0; c < N; ++c)
                    afPixel[c] = aafValues[c][l];
                store(u + l, afPixel);
            }
        }
        return u;
    }

    template <class V>
    [[gnu::always_inline]] static V LanesLoad(const double* p)
    {
        if constexpr (std::is_same_v<V, double>)
            return *p;
        else
            return V::Load(p);
    }
    template <class V>
    [[gnu::always_inline]] static void LanesStore(V v, double* p)
    {
        if constexpr (std::is_same_v<V, double>)
            *p = v;
        else
            v.Store(p);
    }

    bool RadiusVaries() const { return m_mask.m_bPresent && m_mask.m_pBase != nullptr; }

    // The pass's radius at pixel (x, y), scaled by the selection distance.
    double RadiusAt(int32_t x, int32_t y, double fRadius) const
    {
        if (!RadiusVaries())
            return fRadius;
        const int32_t mx = x + (m_mask.m_nWidth - this->m_source.m_nWidth) / 2;
        const int32_t my = y + (m_mask.m_nHeight - this->m_source.m_nHeight) / 2;
        if (mx < 0 || mx >= m_mask.m_nWidth || my < 0 || my >= m_mask.m_nHeight)
            return fRadius;
        const double m = QuadrillSample<MAX>(*m_mask.Pixel(mx, my)) / static_cast<double>(MAX);
        return std::fabs(m - m_fFocus) * fRadius;
    }

    // Row y, blurred at columns x0 to x1 - 1 into the strip.
    void RowPass(int32_t y, int32_t x0, int32_t x1)
    {
        unsigned char* pRow = this->m_source.Row(y);
        RowLineSums(y, x0, [&](int32_t x, double* pRecord) {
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
                if constexpr (kLineIndexArithmetic)
                    pRecord[A + k] = m_afSamples[v];
                else
                    pRecord[A + k] = m_pDecode[Index(v * fCoverage)];
            }
        });
        m_nReadOffset = kLineIndexArithmetic ? 0 : m_nMargin;
        // The working image is held column by column: the column pass then
        // reads each column in one run, and this pass's writes to a row's
        // neighbours land in the few cache lines that the row before filled.
        const int64_t nColumn = static_cast<int64_t>(this->m_source.m_nHeight) * N;
        float* pOut = m_pWork + static_cast<int64_t>(y) * N;
        auto radiusAt = [&](int32_t x) { return RadiusAt(x, y, this->m_fRadiusX); };
        auto store = [&](int32_t x, const double* values) {
            for (int c = 0; c < N; ++c)
                pOut[(x - x0) * nColumn + c] = static_cast<float>(values[c]);
        };
        if (m_bInvertX)
            LineProfiles<true>(x0, x1, this->m_fRadiusX, RadiusVaries(), radiusAt, store);
        else
            LineProfiles<false>(x0, x1, this->m_fRadiusX, RadiusVaries(), radiusAt, store);
    }

    // Column x of the strip that starts at column x0.
    void ColumnPass(int32_t x, int32_t x0)
    {
        const int32_t H = this->m_source.m_nHeight;
        BuildLineSums(H, this->m_nOutsideY, [&](int32_t y, double* pRecord) {
            const float* pIn = m_pWork + (static_cast<int64_t>(x - x0) * H + y) * N;
            for (int c = 0; c < N; ++c)
                pRecord[c] = pIn[c];
        });
        m_nReadOffset = kLineIndexArithmetic ? 0 : m_nMargin;
        auto radiusAt = [&](int32_t y) { return RadiusAt(x, y, this->m_fRadiusY); };
        auto store = [&](int32_t y, const double* values) { WritePixel(this->m_destination.Pixel(x, y), values); };
        if (m_bInvertY)
            LineProfiles<true>(0, H, this->m_fRadiusY, RadiusVaries(), radiusAt, store);
        else
            LineProfiles<false>(0, H, this->m_fRadiusY, RadiusVaries(), radiusAt, store);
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

    float m_afSamples[kLineIndexArithmetic ? 256 : 1] = {};
    float* m_pDecode = nullptr;
    float* m_pEncode = nullptr;
    float* m_pWork = nullptr;
    double* m_pF = nullptr;
    double* m_pFF = nullptr;
    double* m_pB = nullptr;
    double* m_pBB = nullptr;
    int32_t m_nMargin = 0;
    int64_t m_nReadOffset = 0;
    int32_t m_nStrip = 1;
    int32_t m_nStrips = 1;
    double* m_pResume = nullptr;
};

#endif
