// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <cstdio>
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

// For the start-up benchmark: when CORVANE_STARTUP_PROBE is set, the program
// prints the start-up steps ("step NAME MICROSECONDS", each timed from the
// end of the one before), then "ready" and its peak resident memory (kB) the
// first time its event loop goes idle, and ends.
inline void reportStartupWhenIdle()
{
    if (!startupprobe::enabled())
        return;
    QTimer::singleShot(0, qApp, [] {
        startupStep("first paint, until idle");
        qint64 previous = 0;
        for (const auto &[name, ns] : startupprobe::steps()) {
            std::printf("step %s\t%lld\n", name, static_cast<long long>((ns - previous) / 1000));
            previous = ns;
        }
        long kb = 0;
        if (FILE *f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f) &&
                   std::sscanf(line, "VmHWM: %ld kB", &kb) != 1) {
            }
            std::fclose(f);
        }
        std::printf("ready %ld\n", kb);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace corvane
