// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace corvane::desktop {

// Waits until condition() is true, looking again every pollMs milliseconds.
// Between looks the calling thread's Qt events are processed (the user
// interface stays responsive) and the thread sleeps; it never spins.
// timeoutMs < 0 waits without a limit. Returns whether the condition held.
bool waitFor(const std::function<bool()> &condition, int timeoutMs, int pollMs = 10);

// Lets Qt events run for about ms milliseconds without spinning: the
// replacement for a fixed counted pause.
void processEventsFor(int ms);

} // namespace corvane::desktop
