// SPDX-License-Identifier: MIT
#include "platform/desktop/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace corvane::desktop {

void WakeUp::wake()
{
    m_pending = true;
    if (m_loop)
        m_loop->quit();
}

// Sleeps for up to ms milliseconds, less when wakeUp is woken; while an
// event loop can run in this thread, events are handled as they come
// instead. Without one nothing can wake the sleep.
void pauseFor(int ms, WakeUp *wakeUp)
{
    if (wakeUp && wakeUp->m_pending) {
        wakeUp->m_pending = false;
        return;
    }
    if (ms <= 0)
        return;
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance()) {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        if (wakeUp)
            wakeUp->m_loop = &loop;
        loop.exec();
        if (wakeUp) {
            wakeUp->m_loop = nullptr;
            wakeUp->m_pending = false;
        }
    } else {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs, int pollMs, WakeUp *wakeUp)
{
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    pollMs = std::max(pollMs, 1);
    for (;;) {
        if (condition && condition())
            return true;
        if (deadline.hasExpired())
            return false;
        const qint64 left = deadline.remainingTime();
        pauseFor(left < 0 ? pollMs : static_cast<int>(std::min<qint64>(pollMs, left)), wakeUp);
    }
}

void processEventsFor(int ms)
{
    waitFor({}, std::max(ms, 0));
}

} // namespace corvane::desktop
