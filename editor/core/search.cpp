// SPDX-License-Identifier: MIT
#include "editor/core/search.h"

namespace corvane {

qsizetype runSearch(SearchState &state, const QString &text, qsizetype selectionStart)
{
    const qsizetype skip = (!state.FindFresh && selectionStart == state.LastFindStart) ? 1 : 0;
    const qsizetype start = selectionStart + skip; // text positions count from 1
    const Qt::CaseSensitivity cs =
        state.FindMatchCase != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString &needle = state.FindText;

    qsizetype found = -1;
    if (state.FindDirection == 1) {
        if (start <= text.size())
            found = text.indexOf(needle, start, cs);
    } else {
        // Up: a match beginning at text position start - 1 or before.
        if (start - 2 >= 0)
            found = text.lastIndexOf(needle, start - 2, cs);
    }
    state.LastFindStart = found >= 0 ? found : selectionStart;
    state.FindFresh = false;
    return found;
}

} // namespace corvane
