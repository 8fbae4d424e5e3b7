// The dialog's undo history: a ring of 500 records in groups. One undo or
// redo step swaps a whole group; when the ring is full the oldest whole group
// is forgotten. It is built disabled: records pushed before the dialog first
// enables it are discarded.
#ifndef FRAMEWORK_PFUNDOBUFFER_H
#define FRAMEWORK_PFUNDOBUFFER_H

#include "pfUndo.h"

#include <cstdint>
#include <memory>

class pfUndoBuffer {
public:
    static constexpr int32_t kCapacity = 500;

    pfUndoBuffer() = default;
    pfUndoBuffer(const pfUndoBuffer&) = delete;
    pfUndoBuffer& operator=(const pfUndoBuffer&) = delete;

    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }

    // Takes the record into the current group; drops what could be redone.
    // While disabled the record is destroyed at once; null is ignored.
    void Push(std::unique_ptr<pfUndo> pRecord);
    // Closes the current group.
    void NextGroup() { ++m_nGroupCounter; }
    // One group, newest record first; true when any record was swapped.
    bool Undo();
    // One group, in the order it was pushed; true when any record was swapped.
    bool Redo();
    bool CanUndo() const { return m_nCurrent > m_nFirst; }
    bool CanRedo() const { return m_nCurrent <= m_nLast; }

private:
    struct Entry {
        std::unique_ptr<pfUndo> pRecord;
        int32_t nGroup = -1;
    };

    Entry& At(int32_t nIndex) { return m_aEntries[static_cast<size_t>(nIndex % kCapacity)]; }

    // Indices are never wrapped; only the slot is taken modulo the capacity.
    Entry m_aEntries[kCapacity];
    int32_t m_nFirst = 0;
    int32_t m_nLast = -1;
    int32_t m_nCurrent = 0;
    int32_t m_nGroupCounter = 0;
    bool m_bEnabled = false;
};

#endif
