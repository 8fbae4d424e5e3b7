/*
 * Keeps undo records in a fixed ring indexed by counters that only grow: m_nFirst is the oldest
 * kept entry, m_nCurrent the next free one and m_nLast the newest redoable one.
 */
#include "pfUndoBuffer.h"

void pfUndoBuffer::Push(std::unique_ptr<pfUndo> pRecord)
{
    if (pRecord == nullptr || !m_bEnabled)
        return;
    // Full when the kept entries m_nFirst to m_nCurrent - 1 number kCapacity, so m_nCurrent shares
    // m_nFirst's slot. Example: first 0 and current 500: slot 0 holds the oldest group, and
    // m_nFirst moves past all of it.
    if (m_nCurrent - kCapacity >= m_nFirst) {
        // Full: forget the oldest whole group, never part of one.
        const int32_t nOldestGroup = At(m_nCurrent).nGroup;
        do {
            ++m_nFirst;
        } while (m_nFirst < m_nCurrent && At(m_nFirst).nGroup == nOldestGroup);
    }
    Entry& entry = At(m_nCurrent);
    entry.pRecord = std::move(pRecord);
    entry.nGroup = m_nGroupCounter;
    ++m_nCurrent;
    m_nLast = m_nCurrent - 1;
}

bool pfUndoBuffer::Undo()
{
    if (m_nCurrent <= m_nFirst)
        return false;
    bool bSwapped = false;
    const int32_t nGroup = At(m_nCurrent - 1).nGroup;
    do {
        --m_nCurrent;
        if (At(m_nCurrent).pRecord != nullptr) {
            At(m_nCurrent).pRecord->Swap();
            bSwapped = true;
        }
    } while (m_nCurrent > m_nFirst && At(m_nCurrent - 1).nGroup == nGroup);
    return bSwapped;
}

bool pfUndoBuffer::Redo()
{
    if (m_nCurrent > m_nLast)
        return false;
    bool bSwapped = false;
    const int32_t nGroup = At(m_nCurrent).nGroup;
    do {
        if (At(m_nCurrent).pRecord != nullptr) {
            At(m_nCurrent).pRecord->Swap();
            bSwapped = true;
        }
        ++m_nCurrent;
    } while (m_nCurrent <= m_nLast && At(m_nCurrent).nGroup == nGroup);
    return bSwapped;
}
