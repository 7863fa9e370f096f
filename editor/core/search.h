// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// The search state, one set for the whole IDE.
struct SearchState
{
    QString FindText;
    int FindMatchCase = 0;        // non-zero: match case
    int FindDirection = 1;        // 1 = Down, 0 = Up
    qsizetype LastFindStart = -1; // any position of the text
    bool FindFresh = false;
};

// One search step in a text whose selection starts at selectionStart
// (positions from 0). Returns the start of the match, or -1 when there is
// none; updates LastFindStart (to the new selection start) and FindFresh.
qsizetype runSearch(SearchState &state, const QString &text, qsizetype selectionStart);

} // namespace corvane
