// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <utility>

namespace corvane {

namespace startupprobe {
inline bool enabled()
{
    static const bool on = qEnvironmentVariableIsSet("CORVANE_STARTUP_PROBE");
    return on;
}
inline QElapsedTimer &clock()
{
    static QElapsedTimer timer;
    return timer;
}
inline QList<std::pair<const char *, qint64>> &steps()
{
    static QList<std::pair<const char *, qint64>> list;
    return list;
}
} // namespace startupprobe

// For the start-up benchmark: ends the start-up step called name, which
// began where the previous one ended (the first begins with the clock,
// started by the first call). Costs nothing unless CORVANE_STARTUP_PROBE is
// set.
inline void startupStep(const char *name)
{
    if (!startupprobe::enabled())
        return;
    QElapsedTimer &clock = startupprobe::clock();
    if (!clock.isValid()) {
        clock.start();
        if (!name)
            return;
    }
    startupprobe::steps().append({name, clock.nsecsElapsed()});
}

} // namespace corvane
