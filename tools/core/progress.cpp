// SPDX-License-Identifier: MIT
#include "tools/core/progress.h"

namespace corvane {

// Example with step 10 and margin 20: a counter of 0 becomes 10, 10 + 20 is within 500, so 20 is
// returned. From 480 the counter reaches 490, 510 passes 500, and the bar drops to 0.
int nextProgressValue(int counter, int step, int margin)
{
    counter += step;
    if (counter + margin > ProgressMaximum)
        return 0;
    return counter + step;
}

QList<int> progressSequence(int step, int margin, int count)
{
    QList<int> values;
    values.reserve(count);
    int counter = 0;
    for (int i = 0; i < count; ++i) {
        // Each value feeds the next call, in the same way as during a live wait.
        counter = nextProgressValue(counter, step, margin);
        values << counter;
    }
    return values;
}

} // namespace corvane
