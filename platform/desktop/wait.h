// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QEventLoop;

namespace corvane::desktop {

// Cuts short the pause of the waitFor it is handed, so that the condition is
// looked at again at once: connect what says that something changed (a file
// watcher, a process's end) to wake(). A wake that comes while the condition
// is being looked at is kept for the next pause. Serves one wait at a time.
class WakeUp
{
public:
    void wake();

private:
    friend void pauseFor(int ms, WakeUp *wakeUp);
    QEventLoop *m_loop = nullptr;
    bool m_pending = false;
};

// Waits until condition() is true, looking again every pollMs milliseconds
// and whenever wakeUp is woken. Between looks the calling thread's Qt events
// are processed (the user interface stays responsive) and the thread sleeps;
// it never spins. timeoutMs < 0 waits without a limit. Returns whether the
// condition held.
bool waitFor(const std::function<bool()> &condition, int timeoutMs, int pollMs = 10,
             WakeUp *wakeUp = nullptr);

// Lets Qt events run for about ms milliseconds without spinning: the
// replacement for a fixed counted pause.
void processEventsFor(int ms);

} // namespace corvane::desktop
