// The rows of a summed-area table that a blur holds at once. Every kernel
// of the blur reads table rows at most a reach away from its own, and where
// the image repeats beyond its top and bottom also rows near the far edge.
// On an image tall against the reach, only a window of rows moves down the
// image as the rows are rendered, with, where the image repeats, a band at
// each edge; otherwise the table keeps every row. The whole table of a large
// image would take hundreds of megabytes, whose first touches cost more than
// the blur itself. A row rebuilt from the row above has the same bits, so
// the window changes nothing but the memory.
#ifndef PLUGINS_QUADRILL_QUADRILLSUMMEDAREAROWS_H
#define PLUGINS_QUADRILL_QUADRILLSUMMEDAREAROWS_H

#include <cstdint>

template <int A, int C>
class QuadrillSummedAreaRows {
public:
    static constexpr int kValuesPerElement = A + C;

    QuadrillSummedAreaRows() = default;

    // A table of W x H for kernels that read rows up to nReach from their
    // own; bEdgeBands where they also read the rows within nReach of the
    // far edge.
    QuadrillSummedAreaRows(int32_t W, int32_t H, int32_t nReach, bool bEdgeBands) : m_nWidth(W), m_nHeight(H)
    {
        const int64_t nWindow = 2 * static_cast<int64_t>(nReach) + 1;
        const int64_t nBands = bEdgeBands ? 2 * static_cast<int64_t>(nReach) : 0;
        if (nWindow + nBands < H) {
            m_nWindow = static_cast<int32_t>(nWindow);
            m_nBand = bEdgeBands ? nReach : 0;
        }
    }

    // The bytes of the block that Use lays the table out in.
    uint64_t Bytes() const
    {
        return static_cast<uint64_t>(StoredRows()) * RowValues() * sizeof(double) +
               static_cast<uint64_t>(m_nHeight) * sizeof(double*);
    }

    // Lays the rows, then a pointer to each, out in pBlock.
    void Use(void* pBlock)
    {
        m_pRows = static_cast<double*>(pBlock);
        m_ppRows = reinterpret_cast<double**>(m_pRows + StoredRows() * RowValues());
    }

    // Whether only a window of rows is held.
    bool Windowed() const { return m_nWindow > 0; }
    bool EdgeBands() const { return m_nBand > 0; }
    // Whether row y, once built, stays for the whole run.
    bool Kept(int32_t y) const { return m_nWindow == 0 || y < m_nBand || y >= m_nHeight - m_nBand; }

    // The place that row y is built in, from now on row y's; in a window it
    // takes the place of the row a window's height above.
    double* RowToBuild(int32_t y)
    {
        int64_t nSlot = y;
        if (m_nWindow > 0) {
            if (y < m_nBand)
                nSlot = y;
            else if (y >= m_nHeight - m_nBand)
                nSlot = m_nBand + (y - (m_nHeight - m_nBand));
            else
                nSlot = 2 * static_cast<int64_t>(m_nBand) + y % m_nWindow;
        }
        m_ppRows[y] = m_pRows + nSlot * RowValues();
        return m_ppRows[y];
    }

    double* Row(int32_t y) const { return m_ppRows[y]; }
    double* Element(int32_t x, int32_t y) const { return m_ppRows[y] + static_cast<int64_t>(x) * kValuesPerElement; }

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;

private:
    int64_t StoredRows() const { return m_nWindow > 0 ? m_nWindow + 2 * static_cast<int64_t>(m_nBand) : m_nHeight; }
    int64_t RowValues() const { return static_cast<int64_t>(m_nWidth) * kValuesPerElement; }

    double* m_pRows = nullptr;
    double** m_ppRows = nullptr;
    int32_t m_nWindow = 0;
    int32_t m_nBand = 0;
};

#endif
