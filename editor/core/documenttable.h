// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

namespace corvane {

// Which document window sits in which slot. Slots count from 1; the table
// grows by one slot whenever none is free, never shrinks, and reuses freed
// slots lowest first.
class DocumentTable
{
public:
    struct DocState
    {
        bool Free = false;
        bool Changed = false;
    };

    // The table of the first window: one slot, in use, unchanged.
    void reset() { m_states = {DocState{}}; }

    int AllocateSlot();
    void release(int slot) { state(slot).Free = true; }
    bool AnyDocumentOpen() const;

    int size() const { return int(m_states.size()); }
    bool inUse(int slot) const { return slot >= 1 && slot <= size() && !m_states[slot - 1].Free; }
    DocState &state(int slot) { return m_states[slot - 1]; }
    const DocState &state(int slot) const { return m_states[slot - 1]; }

private:
    QList<DocState> m_states;
};

} // namespace corvane
