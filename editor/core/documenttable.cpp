// SPDX-License-Identifier: MIT
#include "editor/core/documenttable.h"

namespace corvane {

// Returns a slot number from 1: the lowest freed slot, reset to in use and unchanged, or else a
// new slot appended at the end.
int DocumentTable::AllocateSlot()
{
    for (int i = 0; i < m_states.size(); ++i) {
        if (m_states[i].Free) {
            m_states[i] = DocState{};
            return i + 1;
        }
    }
    m_states.append(DocState{});
    return int(m_states.size());
}

bool DocumentTable::AnyDocumentOpen() const
{
    // False for an empty table as well as for one whose slots are all free.
    return std::any_of(m_states.cbegin(), m_states.cend(),
                       [](const DocState &s) { return !s.Free; });
}

} // namespace corvane
