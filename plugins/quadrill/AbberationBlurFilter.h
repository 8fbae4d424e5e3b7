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
#include "QuadrillVectorLanes.h"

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

// StripBytes: about how much of the row-blurred image a strip of columns
// fills (0: the whole image in one strip, the plain order of work, which
// gives the same bytes).
template <class Image, class Mask, int64_t StripBytes = kAbberationStripBytes>
class AbberationBlurFilter : public QuadrillBlur<Image> {
    typedef QuadrillBlur<Image> Base;

public:
    typedef typename Image::Component T;
    static constexpr int A = Image::kAlpha;
    static constexpr int C = Image::kColours;
    static constexpr int N = A + C;
    static constexpr int MAX = Image::kMax;
    static constexpr bool kLineIndexArithmetic = MAX == 255 && A == 0;
    // Where the radius is the same all along a line (no selection), this
    // many lines are blurred side by side: the read positions and weights of
    // a position are then worked out once for all of them, and their sums
    // lie interleaved, so that each read takes the lines' values at once
    // (where the processor has AVX2; elsewhere one line at a time).
    static constexpr int G = 8;

    explicit AbberationBlurFilter(VelmoraHost* pHost) : Base(pHost) {}

    Mask m_mask;
    double m_fFocus = 0.0;
    // Which sample of a mask pixel drives the radius: the mask's only one.
    int32_t m_nMaskChannel = 1;
    bool m_bInvertX = false;
    bool m_bInvertY = false;
    // The widest vector form that may run, where the processor has it: 8 a
    // group of lines in one AVX-512 register; 4 four pixels of a line, or a
    // group of lines in two registers, in AVX2; 2 two pixels of a line in
    // SSE2; 1 the plain scalar form. All give the same bytes.
    int32_t m_nLanes = 8;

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

        m_nStrip = StripColumns(W, H);
        m_nStrips = (W + m_nStrip - 1) / m_nStrip;

        QuadrillWorkingMemory memory(this->host);
        m_pDecode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pEncode = memory.Take<float>(kQuadrillTableSize * sizeof(float));
        m_pWork = memory.Take<float>(QuadrillBytes(WorkFloats(m_nStrip, m_nStrips, H), sizeof(float)));
        // Every form takes the same blocks: room for the sums of a group of
        // lines, and behind the forward sums the values of a group of
        // columns (which go to the destination one column at a time) and
        // the shapes of every position of a line, then each encode table
        // entry's stored component.
        const int64_t nPositions = W > H ? W : H;
        m_pF = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N * G * 2) +
                                   QuadrillBytes(nPositions, kShapesBytes) +
                                   QuadrillBytes(kQuadrillTableSize, sizeof(T)));
        m_pFF = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N * G));
        m_pB = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N * G));
        m_pBB = memory.Take<double>(QuadrillBytes(nLine, sizeof(double) * N * G));
        if (!memory.AllObtained())
            return this->host->OutOfMemoryError();
        m_pColumnValues = m_pF + nLine * N * G;
        m_pColumnIndices = reinterpret_cast<int32_t*>(m_pColumnValues);
        m_pShapes = reinterpret_cast<unsigned char*>(m_pColumnValues + nLine * N * G);
        m_pComponents = reinterpret_cast<T*>(m_pShapes + nPositions * kShapesBytes);
        BuildLinearDecodeTable(m_pDecode, this->m_bGammaCorrection, 32768.0, MAX);
        BuildRec709EncodeTable(m_pEncode, this->m_bGammaCorrection, MAX);
        for (int32_t i = 0; i < kQuadrillTableSize; ++i)
            m_pComponents[i] = Base::ToComponent(m_pEncode[i]);
        // Each of the 256 samples' decoded values, read without the index
        // arithmetic (a division per sample).
        if constexpr (kLineIndexArithmetic) {
            for (int32_t v = 0; v <= MAX; ++v)
                m_afSamples[v] = m_pDecode[Index(v)];
        }

        // The image is blurred in strips of whole columns: the rows of a
        // strip, then its columns. The rows' progress is reported once, in
        // the first strip, so the host sees the reports and the cancel
        // points of one pass over all rows and one over all columns. The
        // row-blurred image's block holds one strip, which every strip
        // reuses: a fresh block costs a page fault per page at its first
        // touch, and a block of the whole image would hold more memory of
        // the host's than the blur needs at once. Behind the strip lie, for
        // each row and each later strip, the running sums just outside the
        // positions that strip reads (the backward ones from the first
        // strip, the forward ones from the strip before), from which its
        // line sums go on as one sweep of the row would have them.
        m_pResume = m_nStrips > 1 ? reinterpret_cast<double*>(m_pWork + ResumeOffset(m_nStrip, H)) : nullptr;
        const bool bGroups = m_nLanes >= 4 && QuadrillLanes4::Supported() && !RadiusVaries();
        for (int32_t x0 = 0; x0 < W; x0 += m_nStrip) {
            const int32_t x1 = W - x0 > m_nStrip ? x0 + m_nStrip : W;
            m_bShapesReady = false;
            for (int32_t y = 0; y < H;) {
                const int32_t yEnd = bGroups ? (H - y > G ? y + G : H) : y + 1;
                if (bGroups)
                    RowGroupPass(y, yEnd, x0, x1);
                else
                    RowPass(y, x0, x1);
                for (; y < yEnd; ++y) {
                    status = x0 == 0 ? this->host->Progress(progressPart * H + y, (progressParts + 1) * H) : noError;
                    if (status != noError)
                        return status;
                }
            }
            m_bShapesReady = false;
            for (int32_t x = x0; x < x1;) {
                const int32_t xEnd = bGroups ? (x1 - x > G ? x + G : x1) : x + 1;
                if (bGroups)
                    ColumnGroupPass(x, xEnd, x0);
                for (const int32_t xFirst = x; x < xEnd; ++x) {
                    // A group's columns go to the destination one at a
                    // time, each before its report: a cancel leaves the
                    // columns after it as they were.
                    if (bGroups)
                        WriteGroupColumn(x, x - xFirst);
                    else
                        ColumnPass(x, x0);
                    status = this->host->Progress((progressPart + 1) * W + x, (progressParts + 1) * W);
                    if (status != noError)
                        return status;
                }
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
    // before its first position, B and BB after its last. A group of rows
    // keeps its rows' records interleaved, in the room of as many rows; the
    // last group has room for a whole group.
    static constexpr int kResumeRecord = 4 * N;
    static int64_t ResumeRows(int32_t H) { return (static_cast<int64_t>(H) + G - 1) / G * G; }

    // Floats of the row-blurred image's block: one strip of nStrip columns
    // and, behind it where there are more strips, their resumption sums.
    static int64_t WorkFloats(int64_t nStrip, int64_t nStrips, int32_t H)
    {
        if (nStrips <= 1)
            return nStrip * H * N;
        return ResumeOffset(static_cast<int32_t>(nStrip), H) +
               (nStrips - 1) * ResumeRows(H) * kResumeRecord * static_cast<int64_t>(sizeof(double) / sizeof(float));
    }

    // The row-blurred columns of one strip: as many as about StripBytes
    // hold, at least one; the whole image where the strip and the
    // resumption sums would take more than it.
    static int32_t StripColumns(int32_t W, int32_t H)
    {
        const int64_t nColumnFloats = static_cast<int64_t>(H) * N;
        int64_t nColumns = StripBytes / (nColumnFloats * static_cast<int64_t>(sizeof(float)));
        nColumns = nColumns < 1 ? 1 : nColumns;
        if (StripBytes <= 0 || nColumns >= W)
            return W;
        const int64_t nStrips = (W + nColumns - 1) / nColumns;
        return WorkFloats(nColumns, nStrips, H) <= static_cast<int64_t>(W) * nColumnFloats
                   ? static_cast<int32_t>(nColumns)
                   : W;
    }

    // The line sums of row y (kLines rows from y, interleaved) for the strip
    // that starts at column x0, at the positions that its windows read: from
    // x0 to its last column plus twice the margin, and one more (every read
    // position lies within the margin less 2 of its pixel, counted from the
    // start of the sums, and reads the record after it too). The forward
    // sums go on from those that the strip before left at the position
    // before x0; the backward ones from those at the position after the
    // strip's last, which the first strip leaves for each later one from a
    // sweep of the rest of the row that keeps only its running sums. Each
    // sum is then the same chain of additions as in one sweep of the whole
    // row.
    template <int kLines, class RecordAt>
    void RowLineSums(int32_t y, int32_t x0, RecordAt recordAt)
    {
        constexpr int R = N * kLines;
        constexpr int kResume = kResumeRecord * kLines;
        const int32_t W = this->m_source.m_nWidth;
        const int32_t nMode = this->m_nOutsideX;
        const int32_t nEnd = W + 2 * m_nMargin;
        if (m_nStrips == 1) {
            BuildLineSums<kLines>(W, nMode, recordAt);
            return;
        }
        const int32_t s = x0 / m_nStrip;
        double* pResumeRow = m_pResume + static_cast<int64_t>(y) * (m_nStrips - 1) * kResumeRecord;
        auto slot = [&](int32_t t) { return pResumeRow + static_cast<int64_t>(t - 1) * kResume; };
        const int32_t nTop = ResumeTop(x0, nEnd);
        const int32_t nHi = nTop < nEnd - 1 ? nTop - 1 : nTop;
        double* pTopB = m_pB + static_cast<int64_t>(nTop) * R;
        double* pTopBB = m_pBB + static_cast<int64_t>(nTop) * R;
        if (s == 0) {
            ForwardSums<kLines>(W, nMode, 0, nHi, recordAt);
            // The later strips' tops, from the last strip's down.
            int32_t t = m_nStrips - 1;
            BackwardRunningSums<kLines>(W, nMode, nTop, recordAt, [&](int32_t j, const double* pB, const double* pBB) {
                for (; t >= 1 && ResumeTop(t * m_nStrip, nEnd) >= j; --t) {
                    for (int c = 0; c < R; ++c) {
                        slot(t)[2 * R + c] = pB[c];
                        slot(t)[3 * R + c] = pBB[c];
                    }
                }
                if (j == nTop) {
                    for (int c = 0; c < R; ++c) {
                        pTopB[c] = pB[c];
                        pTopBB[c] = pBB[c];
                    }
                }
            });
        } else {
            const double* pResume = slot(s);
            for (int c = 0; c < R; ++c) {
                m_pF[static_cast<int64_t>(x0 - 1) * R + c] = pResume[c];
                m_pFF[static_cast<int64_t>(x0 - 1) * R + c] = pResume[R + c];
            }
            ForwardSums<kLines>(W, nMode, x0, nHi, recordAt);
            for (int c = 0; c < R; ++c) {
                pTopB[c] = pResume[2 * R + c];
                pTopBB[c] = pResume[3 * R + c];
            }
        }
        if (s + 1 < m_nStrips) {
            const int64_t nBefore = static_cast<int64_t>(s + 1) * m_nStrip - 1;
            for (int c = 0; c < R; ++c) {
                slot(s + 1)[c] = m_pF[nBefore * R + c];
                slot(s + 1)[R + c] = m_pFF[nBefore * R + c];
            }
        }
        BackwardSums<kLines>(x0, nTop);
    }


    // The position after the last that the strip from x0 reads, where its
    // backward sums start; at most the line's end.
    int32_t ResumeTop(int32_t x0, int32_t nEnd) const
    {
        const int64_t nTop = static_cast<int64_t>(x0) + m_nStrip + 2 * static_cast<int64_t>(m_nMargin) + 1;
        return nTop < nEnd - 1 ? static_cast<int32_t>(nTop) : nEnd - 1;
    }

    // The table index of a value on the 0..MAX scale: its position in the
    // table (in each lane), then the entry there, held inside the table.
    template <class V>
    [[gnu::always_inline]] static V TablePosition(V v)
    {
        if constexpr (kLineIndexArithmetic)
            return v * 32767.0 / 255.0;
        else
            return v * 32767.0 * (1.0 / MAX);
    }
    static int32_t IndexAt(double t)
    {
        if (!(t > 0.0))
            return 0;
        return t >= kQuadrillLastEntry ? kQuadrillLastEntry : static_cast<int32_t>(t);
    }
    static int32_t Index(double v) { return IndexAt(TablePosition(v)); }

    // The whole line's sums, at positions -margin .. n + margin - 1. A
    // record holds the N values of kLines lines, value by value: value c of
    // line l at c x kLines + l. The forward sums leave out the first record
    // and the backward ones the last, so that both are 0 at their start.
    template <int kLines, class RecordAt>
    void BuildLineSums(int32_t n, int32_t nMode, RecordAt recordAt)
    {
        constexpr int R = N * kLines;
        const int32_t nEnd = n + 2 * m_nMargin;
        ForwardSums<kLines>(n, nMode, 0, nEnd - 1, recordAt);
        double* pB = m_pB + static_cast<int64_t>(nEnd - 1) * R;
        double* pBB = m_pBB + static_cast<int64_t>(nEnd - 1) * R;
        for (int c = 0; c < R; ++c) {
            pB[c] = 0.0;
            pBB[c] = 0.0;
        }
        BackwardSums<kLines>(0, nEnd - 1);
    }

    // The records of positions nFrom to nTo into the backward double sums,
    // where the backward sweep reads them, and the forward sums (and forward
    // of forward) of the same positions, each going on from the position
    // before; at position 0 they stay 0.
    template <int kLines, class RecordAt>
    void ForwardSums(int32_t n, int32_t nMode, int32_t nFrom, int32_t nTo, RecordAt recordAt)
    {
        constexpr int R = N * kLines;
        if (nFrom == 0) {
            recordAt(QuadrillMapOutside(-m_nMargin, n, nMode), m_pBB);
            for (int c = 0; c < R; ++c) {
                m_pF[c] = 0.0;
                m_pFF[c] = 0.0;
            }
            nFrom = 1;
        }
        for (int32_t j = nFrom; j <= nTo; ++j) {
            double* pRecord = m_pBB + static_cast<int64_t>(j) * R;
            recordAt(QuadrillMapOutside(j - m_nMargin, n, nMode), pRecord);
            double* pF = m_pF + static_cast<int64_t>(j) * R;
            double* pFF = m_pFF + static_cast<int64_t>(j) * R;
            if constexpr (R % 4 == 0) {
                for (int c = 0; c < R; c += 4) {
                    const QuadrillLanes4 f = QuadrillLanes4::Load(pF + c - R) + QuadrillLanes4::Load(pRecord + c);
                    f.Store(pF + c);
                    (QuadrillLanes4::Load(pFF + c - R) + f).Store(pFF + c);
                }
            } else {
                for (int c = 0; c < R; ++c) {
                    pF[c] = pF[c - R] + pRecord[c];
                    pFF[c] = pFF[c - R] + pF[c];
                }
            }
        }
    }

    // The backward sums (and backward of backward) from position nTop - 1
    // down to nFrom, going on from those at nTop, each from the record that
    // ForwardSums left in its place.
    template <int kLines>
    void BackwardSums(int32_t nFrom, int32_t nTop)
    {
        constexpr int R = N * kLines;
        for (int32_t j = nTop - 1; j >= nFrom; --j) {
            double* pB = m_pB + static_cast<int64_t>(j) * R;
            double* pBB = m_pBB + static_cast<int64_t>(j) * R;
            if constexpr (R % 4 == 0) {
                for (int c = 0; c < R; c += 4) {
                    const QuadrillLanes4 b = QuadrillLanes4::Load(pB + c + R) + QuadrillLanes4::Load(pBB + c);
                    b.Store(pB + c);
                    (QuadrillLanes4::Load(pBB + c + R) + b).Store(pBB + c);
                }
            } else {
                for (int c = 0; c < R; ++c) {
                    pB[c] = pB[c + R] + pBB[c];
                    pBB[c] = pBB[c + R] + pB[c];
                }
            }
        }
    }

    // The backward sums of a whole line of n from its end down to position
    // nLow, kept only as running sums: visit(j, B, BB) sees them at each
    // position j (at the line's last position, 0).
    template <int kLines, class RecordAt, class Visit>
    void BackwardRunningSums(int32_t n, int32_t nMode, int32_t nLow, RecordAt recordAt, Visit visit)
    {
        constexpr int R = N * kLines;
        const int32_t nEnd = n + 2 * m_nMargin;
        double afB[R] = {};
        double afBB[R] = {};
        double afRecord[R];
        visit(nEnd - 1, afB, afBB);
        for (int32_t j = nEnd - 2; j >= nLow; --j) {
            recordAt(QuadrillMapOutside(j - m_nMargin, n, nMode), afRecord);
            for (int c = 0; c < R; ++c) {
                afB[c] = afB[c] + afRecord[c];
                afBB[c] = afBB[c] + afB[c];
            }
            visit(j, afB, afBB);
        }
    }

    // A real position of a line, ready for the interpolated read of any of
    // the four sums at it, in any value: where its record lies and what the
    // record and the next weigh. The positions and weights of a pixel are
    // the same for all its planes (and, in a group, for all its lines): they
    // are worked out once, and each plane only reads and weighs.
    template <class P>
    struct Place {
        P w0;
        P w1;
        QuadrillLaneOffsets<P> o;
    };

    // floor(t) and where its record lies, in sums of records of kLines
    // lines. Positions counted from the start of the line sums are never
    // below 1 (the margin exceeds every radius by 2): their floor is their
    // truncation.
    template <int kLines, class P>
    [[gnu::always_inline]] P FloorOffsets(P t, QuadrillLaneOffsets<P>& o) const
    {
        if constexpr (kLineIndexArithmetic)
            return QuadrillTruncOffsets(t, m_nReadOffset, N * kLines, o);
        else
            return QuadrillFloorOffsets(t, m_nReadOffset, N * kLines, o);
    }

    // The place of t: its record floor(t), weighted 1 - g, and the next,
    // weighted g, g the fraction of t.
    template <int kLines, class P>
    [[gnu::always_inline]] Place<P> PlaceOf(P t) const
    {
        Place<P> place;
        const P k = FloorOffsets<kLines>(t, place.o);
        const P g = t - k;
        place.w0 = 1.0 - g;
        place.w1 = g;
        return place;
    }

    // Value d past a place's record, V holding a value of each pixel in its
    // lanes. Where the places are a pixel's own (P is V), each lane reads
    // its own record; where one place serves a group of lines (P is a
    // double), the lines' values lie side by side.
    template <class V, class P>
    [[gnu::always_inline]] static V LoadAt(const double* X, const QuadrillLaneOffsets<P>& o, int64_t d)
    {
        if constexpr (std::is_same_v<V, P>)
            return QuadrillLoadAt(X, o, d);
        else
            return V::Load(X + o.i0 + d);
    }

    // Line sum X, value c, at a place.
    template <int kLines, class V, class P>
    [[gnu::always_inline]] static V Read(const double* X, const Place<P>& place, int c)
    {
        const double* p = X + c * kLines;
        return place.w0 * LoadAt<V>(p, place.o, 0) + place.w1 * LoadAt<V>(p, place.o, N * kLines);
    }

    // x / d. Where d is 1 or 2 in every lane the quotient needs no division
    // (and is the same bits): the widths of a ramp's tail mostly are.
    template <class V, class P>
    [[gnu::always_inline]] static V DivideByWidth(V x, P d)
    {
        if (QuadrillAllEqual(d, 1.0))
            return x;
        if (QuadrillAllEqual(d, 2.0))
            return x * 0.5;
        return x / d;
    }

    // The mean over [a, b], widened to one pixel toward its start: where it
    // reads and its width.
    template <class P>
    struct MeanShape {
        Place<P> lo;
        Place<P> b;
        P d;
    };
    template <int kLines, class P>
    [[gnu::always_inline]] MeanShape<P> MeanOf(P a, P b) const
    {
        MeanShape<P> shape;
        const P lo = Select(b - a > 1.0, a, b - 1.0);
        shape.b = PlaceOf<kLines>(b);
        if constexpr (kLineIndexArithmetic) {
            shape.lo = PlaceOf<kLines>(lo);
        } else {
            // The start weighs its record u and the next 1 - u, u its
            // distance to the next whole position.
            const P k = FloorOffsets<kLines>(lo, shape.lo.o);
            const P u = (k + 1.0) - lo;
            shape.lo.w0 = u;
            shape.lo.w1 = 1.0 - u;
        }
        shape.d = b - lo;
        return shape;
    }
    template <int kLines, class V, class P>
    [[gnu::always_inline]] V MeanDifference(const MeanShape<P>& shape, int c) const
    {
        if constexpr (kLineIndexArithmetic) {
            return Read<kLines, V>(m_pF, shape.b, c) - Read<kLines, V>(m_pF, shape.lo, c);
        } else {
            constexpr int R = N * kLines;
            const double* F = m_pF + c * kLines;
            return ((-LoadAt<V>(F, shape.lo.o, 0) * shape.lo.w0 - shape.lo.w1 * LoadAt<V>(F, shape.lo.o, R)) +
                    shape.b.w0 * LoadAt<V>(F, shape.b.o, 0)) +
                   shape.b.w1 * LoadAt<V>(F, shape.b.o, R);
        }
    }
    template <int kLines, class V, class P>
    [[gnu::always_inline]] V Mean(const MeanShape<P>& shape, int c) const
    {
        return MeanDifference<kLines, V>(shape, c) / shape.d;
    }

    // m x (m + 1) / 2 of a whole m, exact (m stays far below 2^26).
    template <class P>
    [[gnu::always_inline]] static P Triangle(P m)
    {
        return m * (m + 1.0) * 0.5;
    }

    // Weights falling away from a; widened to one pixel toward the start.
    template <class P>
    struct FallingShape {
        Place<P> lo;
        Place<P> e;
        P fStepsBefore;  // e - lo
        P fTailWeight;   // (m + 1) x f
        P fWeight;
        MeanShape<P> tail;
    };
    template <int kLines, class P>
    [[gnu::always_inline]] FallingShape<P> FallingOf(P a, P b) const
    {
        FallingShape<P> shape;
        const P lo = Select(b - a >= 1.0, a, b - 1.0);
        const P w = b - lo;
        const P m = QuadrillTrunc(w);
        const P f = w - m;
        const P e = b - f;
        shape.lo = PlaceOf<kLines>(lo);
        shape.e = PlaceOf<kLines>(e);
        shape.fStepsBefore = e - lo;
        shape.fTailWeight = (m + 1.0) * f;
        shape.fWeight = shape.fTailWeight + Triangle(m);
        shape.tail = MeanOf<kLines>(e, e + 1.0);
        return shape;
    }
    template <int kLines, class V, class P>
    [[gnu::always_inline]] V Falling(const FallingShape<P>& shape, int c) const
    {
        const V S = Read<kLines, V>(m_pFF, shape.e, c) - Read<kLines, V>(m_pFF, shape.lo, c) -
                    shape.fStepsBefore * Read<kLines, V>(m_pF, shape.lo, c);
        const V fNumerator =
            S + shape.fTailWeight * DivideByWidth(MeanDifference<kLines, V>(shape.tail, c), shape.tail.d);
        return fNumerator / shape.fWeight;
    }

    // Weights rising toward b; widened to one pixel toward the end.
    template <class P>
    struct RisingShape {
        Place<P> s;
        Place<P> hi;
        Place<P> above;  // s + 1
        Place<P> below;  // s - 1
        P fStepsAfter;   // hi - s
        P fAround;       // (s + 1) - (s - 1)
        P fTailWeight;   // (m + 1) x f
        P fWeight;
    };
    template <int kLines, class P>
    [[gnu::always_inline]] RisingShape<P> RisingOf(P a, P b) const
    {
        RisingShape<P> shape;
        const P hi = Select(b - a >= 1.0, b, a + 1.0);
        const P w = hi - a;
        const P m = QuadrillTrunc(w);
        const P f = w - m;
        const P s = a + f;
        shape.s = PlaceOf<kLines>(s);
        shape.hi = PlaceOf<kLines>(hi);
        shape.above = PlaceOf<kLines>(s + 1.0);
        shape.below = PlaceOf<kLines>(s - 1.0);
        shape.fStepsAfter = hi - s;
        shape.fAround = (s + 1.0) - (s - 1.0);
        shape.fTailWeight = (m + 1.0) * f;
        shape.fWeight = shape.fTailWeight + Triangle(m);
        return shape;
    }
    template <int kLines, class V, class P>
    [[gnu::always_inline]] V Rising(const RisingShape<P>& shape, int c) const
    {
        const V S = Read<kLines, V>(m_pBB, shape.s, c) - Read<kLines, V>(m_pBB, shape.hi, c) -
                    shape.fStepsAfter * Read<kLines, V>(m_pB, shape.hi, c);
        const V Mb = DivideByWidth(Read<kLines, V>(m_pB, shape.above, c) - Read<kLines, V>(m_pB, shape.below, c),
                                   shape.fAround);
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

    // How many fifths some plane weighs with term t, and how many of them
    // come before fifth j: where that fifth's shape of the term lies.
    static constexpr int TermCount(bool bInvert, AbberationTerm t)
    {
        int n = 0;
        for (int j = 0; j < 5; ++j)
            n += FifthTakes(bInvert, j, t) ? 1 : 0;
        return n > 0 ? n : 1;
    }
    static constexpr int TermSlot(bool bInvert, int j, AbberationTerm t)
    {
        int n = 0;
        for (int i = 0; i < j; ++i)
            n += FifthTakes(bInvert, i, t) ? 1 : 0;
        return n;
    }

    // Where every term of a fifth reads at a line position: the profile is
    // known at compile time, so only the shapes that some plane weighs are
    // worked out and kept.
    template <bool Invert, class P>
    struct Shapes {
        MeanShape<P> means[TermCount(Invert, kAbberationMean)];
        FallingShape<P> fallings[TermCount(Invert, kAbberationFalling)];
        RisingShape<P> risings[TermCount(Invert, kAbberationRising)];
        MeanShape<P> alpha;
    };
    static constexpr size_t kShapesBytes = sizeof(Shapes<false, double>) > sizeof(Shapes<true, double>)
                                               ? sizeof(Shapes<false, double>)
                                               : sizeof(Shapes<true, double>);
    template <bool Invert, int kLines, class P>
    [[gnu::always_inline]] void ShapesOf(P u, P r, const P (&afEnds)[5], Shapes<Invert, P>& shapes) const
    {
        const P p0 = (kLineIndexArithmetic ? u + static_cast<double>(m_nMargin) : u) - r;
        P p[6];
        p[0] = p0;
        for (int j = 1; j <= 5; ++j)
            p[j] = afEnds[j - 1] + p0;
#pragma GCC unroll 5
        for (int j = 0; j < 5; ++j) {
            if (FifthTakes(Invert, j, kAbberationMean))
                shapes.means[TermSlot(Invert, j, kAbberationMean)] = MeanOf<kLines>(p[j], p[j + 1]);
            if (FifthTakes(Invert, j, kAbberationFalling))
                shapes.fallings[TermSlot(Invert, j, kAbberationFalling)] = FallingOf<kLines>(p[j], p[j + 1]);
            if (FifthTakes(Invert, j, kAbberationRising))
                shapes.risings[TermSlot(Invert, j, kAbberationRising)] = RisingOf<kLines>(p[j], p[j + 1]);
        }
        if constexpr (A == 1)
            shapes.alpha = MeanOf<kLines>(p[0], p[5]);
    }

    // The planes' values at a position from its shapes (in each lane),
    // clamped to 0..MAX, and (with transparency) the alpha mean.
    template <bool Invert, int kLines, class V, class P>
    [[gnu::always_inline]] void Values(const Shapes<Invert, P>& shapes, V* pOut) const
    {
#pragma GCC unroll 3
        for (int k = 0; k < C; ++k) {
            const int c = A + k;
            V S = 0.0;
#pragma GCC unroll 5
            for (int step = 0; step < 5; ++step) {
                const int j = Invert ? 4 - step : step;
                switch (kAbberationProfiles[Invert ? 1 : 0][k][j]) {
                case kAbberationMean:
                    S = S + Mean<kLines, V>(shapes.means[TermSlot(Invert, j, kAbberationMean)], c);
                    break;
                case kAbberationFalling:
                    S = S + 0.5 * Falling<kLines, V>(shapes.fallings[TermSlot(Invert, j, kAbberationFalling)], c);
                    break;
                case kAbberationRising:
                    S = S + 0.5 * Rising<kLines, V>(shapes.risings[TermSlot(Invert, j, kAbberationRising)], c);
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
            pOut[0] = Mean<kLines, V>(shapes.alpha, 0);
    }

    // The planes' values at line position u (in each lane) with radius r.
    template <bool Invert, class V>
    [[gnu::always_inline]] void Profiles(V u, V r, const V (&afEnds)[5], V* pOut) const
    {
        Shapes<Invert, V> shapes;
        ShapesOf<Invert, 1>(u, r, afEnds, shapes);
        Values<Invert, 1>(shapes, pOut);
    }

    // The values of the positions u0 to uEnd - 1 of a line: four at a time
    // in AVX2, two at a time in the lanes of an SSE2 register, the last ones
    // alone, as the processor and m_nLanes allow. fRadius
    // is the pass's radius, radiusAt(u) the radius at position u when a
    // selection varies it, and store(u, values) takes a position's values.
    template <bool Invert, class RadiusAt, class Store>
    void LineProfiles(int32_t u0, int32_t uEnd, double fRadius, bool bVaries, RadiusAt radiusAt, Store store) const
    {
        int32_t u = u0;
        if (m_nLanes >= 4 && QuadrillLanes4::Supported())
            u = LineProfilesAvx2<Invert>(u, uEnd, fRadius, bVaries, radiusAt, store);
        if (m_nLanes >= 2)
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

    // The values of the positions u0 to uEnd - 1 of a group of G lines whose
    // sums lie interleaved, all with the radius fRadius: the reads in the
    // lanes of QuadrillLanes8, one AVX-512 register where the processor has
    // it and m_nLanes is 8, two AVX2 registers elsewhere (only a processor
    // with AVX2 blurs in groups). Every group of a pass reads at
    // the same positions with the same weights: the first works out the
    // shapes of all positions, the others read them. store(u, values)
    // takes the values of position u, value c of every line in values[c].
    template <bool Invert, class Store>
    void GroupProfiles(int32_t u0, int32_t uEnd, double fRadius, Store store)
    {
        if (m_nLanes >= 8 && QuadrillLanes8::Supported())
            GroupProfilesAvx512<Invert>(u0, uEnd, fRadius, store);
        else
            GroupProfilesAvx2<Invert>(u0, uEnd, fRadius, store);
    }
    template <bool Invert, class Store>
    __attribute__((target("avx512f"))) void GroupProfilesAvx512(int32_t u0, int32_t uEnd, double fRadius,
                                                                 Store store)
    {
        GroupProfilesIn<Invert>(u0, uEnd, fRadius, store);
    }
    template <bool Invert, class Store>
    __attribute__((target("avx2"))) void GroupProfilesAvx2(int32_t u0, int32_t uEnd, double fRadius, Store store)
    {
        GroupProfilesIn<Invert>(u0, uEnd, fRadius, store);
    }
    template <bool Invert, class Store>
    [[gnu::always_inline]] void GroupProfilesIn(int32_t u0, int32_t uEnd, double fRadius, Store store)
    {
        Shapes<Invert, double>* pShapes = reinterpret_cast<Shapes<Invert, double>*>(m_pShapes);
        if (!m_bShapesReady) {
            double afEnds[5];
            FifthEnds(fRadius, afEnds);
            for (int32_t u = u0; u < uEnd; ++u)
                ShapesOf<Invert, G>(static_cast<double>(u), fRadius, afEnds, pShapes[u - u0]);
            m_bShapesReady = true;
        }
        for (int32_t u = u0; u < uEnd; ++u) {
            QuadrillLanes8 values[N];
            Values<Invert, G>(pShapes[u - u0], values);
            store(u, values);
        }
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

    // A source pixel's record values, nStride apart: its transparency and
    // its decoded, premultiplied colours.
    void PixelRecord(T* pPixel, double* pRecord, int nStride) const
    {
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
                pRecord[(A + k) * nStride] = m_afSamples[v];
            else
                pRecord[(A + k) * nStride] = m_pDecode[Index(v * fCoverage)];
        }
    }

    // Row y, blurred at columns x0 to x1 - 1 into the strip.
    void RowPass(int32_t y, int32_t x0, int32_t x1)
    {
        unsigned char* pRow = this->m_source.Row(y);
        RowLineSums<1>(y, x0, [&](int32_t x, double* pRecord) {
            PixelRecord(this->m_source.PixelInRow(pRow, x), pRecord, 1);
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

    // Rows y0 to y1 - 1 (at most G), blurred side by side at columns x0 to
    // x1 - 1 into the strip; a group short of G rows fills the rest of its
    // lanes with zeros and keeps nothing of them.
    void RowGroupPass(int32_t y0, int32_t y1, int32_t x0, int32_t x1)
    {
        static_assert(G == 8, "a group's lines are the lanes of QuadrillLanes8");
        unsigned char* apRows[G] = {};
        for (int32_t l = 0; l < y1 - y0; ++l)
            apRows[l] = this->m_source.Row(y0 + l);
        RowLineSums<G>(y0, x0, [&](int32_t x, double* pRecord) {
            for (int l = 0; l < G; ++l) {
                if (apRows[l] != nullptr) {
                    PixelRecord(this->m_source.PixelInRow(apRows[l], x), pRecord + l, G);
                } else {
                    for (int c = 0; c < N; ++c)
                        pRecord[c * G + l] = 0.0;
                }
            }
        });
        m_nReadOffset = kLineIndexArithmetic ? 0 : m_nMargin;
        const int64_t nColumn = static_cast<int64_t>(this->m_source.m_nHeight) * N;
        float* pOut = m_pWork + static_cast<int64_t>(y0) * N;
        const int32_t nRows = y1 - y0;
        auto store = [&](int32_t x, const QuadrillLanes8 (&values)[N]) {
            double aafValues[N][G];
            for (int c = 0; c < N; ++c)
                values[c].Store(aafValues[c]);
            float* pColumn = pOut + (x - x0) * nColumn;
            for (int32_t l = 0; l < nRows; ++l)
                for (int c = 0; c < N; ++c)
                    pColumn[l * N + c] = static_cast<float>(aafValues[c][l]);
        };
        if (m_bInvertX)
            GroupProfiles<true>(x0, x1, this->m_fRadiusX, store);
        else
            GroupProfiles<false>(x0, x1, this->m_fRadiusX, store);
    }

    // Column x of the strip that starts at column x0.
    void ColumnPass(int32_t x, int32_t x0)
    {
        const int32_t H = this->m_source.m_nHeight;
        BuildLineSums<1>(H, this->m_nOutsideY, [&](int32_t y, double* pRecord) {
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

    // Columns xg to xEnd - 1 (at most G) of the strip that starts at column
    // x0, side by side: their values, column by column, into the column
    // values for WriteGroupColumn.
    void ColumnGroupPass(int32_t xg, int32_t xEnd, int32_t x0)
    {
        const int32_t H = this->m_source.m_nHeight;
        const int32_t nColumns = xEnd - xg;
        BuildLineSums<G>(H, this->m_nOutsideY, [&](int32_t y, double* pRecord) {
            for (int l = 0; l < G; ++l) {
                const float* pIn = m_pWork + (static_cast<int64_t>(xg + l - x0) * H + y) * N;
                for (int c = 0; c < N; ++c)
                    pRecord[c * G + l] = l < nColumns ? pIn[c] : 0.0;
            }
        });
        m_nReadOffset = kLineIndexArithmetic ? 0 : m_nMargin;
        // Without transparency a value's encode table index is worked out
        // here, in the lanes.
        auto store = [&](int32_t y, const QuadrillLanes8 (&values)[N]) {
            for (int c = 0; c < N; ++c) {
                if constexpr (A == 0) {
                    int32_t anIndices[G];
                    QuadrillTableIndices(TablePosition(values[c]), anIndices);
                    for (int32_t l = 0; l < nColumns; ++l)
                        m_pColumnIndices[(static_cast<int64_t>(l) * H + y) * N + c] = anIndices[l];
                } else {
                    double afValues[G];
                    values[c].Store(afValues);
                    for (int32_t l = 0; l < nColumns; ++l)
                        m_pColumnValues[(static_cast<int64_t>(l) * H + y) * N + c] = afValues[l];
                }
            }
        };
        if (m_bInvertY)
            GroupProfiles<true>(0, H, this->m_fRadiusY, store);
        else
            GroupProfiles<false>(0, H, this->m_fRadiusY, store);
    }

    // Column x, the l-th of the group ColumnGroupPass blurred last, into
    // the destination.
    void WriteGroupColumn(int32_t x, int32_t l)
    {
        const int32_t H = this->m_source.m_nHeight;
        const int64_t nFirst = static_cast<int64_t>(l) * H * N;
        for (int32_t y = 0; y < H; ++y) {
            T* pPixel = this->m_destination.Pixel(x, y);
            if constexpr (A == 0) {
                const int32_t* pIndices = m_pColumnIndices + nFirst + static_cast<int64_t>(y) * N;
                for (int k = 0; k < C; ++k)
                    pPixel[k] = m_pComponents[pIndices[k]];
            } else {
                WritePixel(pPixel, m_pColumnValues + nFirst + static_cast<int64_t>(y) * N);
            }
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
                pPixel[k] = this->m_bGammaCorrection ? Base::ToComponent(v) : m_pComponents[Index(v)];
            }
        } else {
            for (int k = 0; k < C; ++k)
                pPixel[k] = m_pComponents[Index(values[k])];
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
    double* m_pColumnValues = nullptr;
    int32_t* m_pColumnIndices = nullptr;
    // The shapes of a pass's positions, of its direction.
    unsigned char* m_pShapes = nullptr;
    T* m_pComponents = nullptr;
    bool m_bShapesReady = false;
    int32_t m_nMargin = 0;
    int64_t m_nReadOffset = 0;
    int32_t m_nStrip = 1;
    int32_t m_nStrips = 1;
    double* m_pResume = nullptr;
};

#endif
