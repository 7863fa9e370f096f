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

namespace {

// Sleeps for up to ms milliseconds; while an event loop can run in this
// thread, events are handled as they come instead.
void idle(int ms)
{
    if (ms <= 0)
        return;
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance()) {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

} // namespace

bool waitFor(const std::function<bool()> &condition, int timeoutMs, int pollMs)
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
        idle(left < 0 ? pollMs : static_cast<int>(std::min<qint64>(pollMs, left)));
    }
}

void processEventsFor(int ms)
{
    waitFor({}, std::max(ms, 0));
}

} // namespace corvane::desktop
