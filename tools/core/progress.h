// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

namespace corvane {

// The progress bar of a waiting tool dialog runs from 0 to this value.
constexpr int ProgressMaximum = 500;

// One look of the wait: the counter grows by step, and once more by step
// unless counter + margin passes the maximum, in which case it drops to 0.
// Returns the new counter, which is also the bar's value.
int nextProgressValue(int counter, int step, int margin);

// The first count values the bar shows, starting from a counter of 0.
QList<int> progressSequence(int step, int margin, int count);

} // namespace corvane
