// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace corvane {

// For the start-up benchmark: when CORVANE_STARTUP_PROBE is set, the program
// prints "ready" and its peak resident memory (kB) the first time its event
// loop goes idle, and ends.
inline void reportStartupWhenIdle()
{
    if (!qEnvironmentVariableIsSet("CORVANE_STARTUP_PROBE"))
        return;
    QTimer::singleShot(0, qApp, [] {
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
