// SPDX-License-Identifier: MIT
#pragma once

#include "platform/startupprobe.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace corvane {

namespace startupprobe {

// Ends the start-up once every window shown so far has been drawn: a window
// is drawn while its first expose event is handled, so the start-up ends at
// the first idle moment after the last of them.
class DrawnWindowsWatch : public QObject
{
public:
    DrawnWindowsWatch()
    {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->isVisible()) {
                m_waiting.append(w);
                w->installEventFilter(this);
            }
        }
        QTimer::singleShot(0, this, [this] { check(); });
        // A window the display never shows (minimised, off every screen)
        // must not keep the benchmark waiting.
        QTimer::singleShot(10000, this, [this] {
            std::printf("windows not drawn %lld\n", static_cast<long long>(m_waiting.size()));
            report();
        });
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] { check(); });
        return false;
    }

private:
    void check()
    {
        m_waiting.removeIf(
            [](const QPointer<QWindow> &w) { return !w || !w->isVisible() || w->isExposed(); });
        if (m_waiting.isEmpty())
            report();
    }

    void report()
    {
        if (m_reported)
            return;
        m_reported = true;
        startupStep("first paint, until idle");
        qint64 previous = 0;
        for (const auto &[name, ns] : steps()) {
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
    }

    QList<QPointer<QWindow>> m_waiting;
    bool m_reported = false;
};

} // namespace startupprobe

// For the start-up benchmark: when CORVANE_STARTUP_PROBE is set, the program
// prints the start-up steps ("step NAME MICROSECONDS", each timed from the
// end of the one before), then "ready" and its peak resident memory (kB)
// once the windows shown so far are drawn and its event loop is idle, and
// ends.
inline void reportStartupWhenIdle()
{
    if (startupprobe::enabled())
        new startupprobe::DrawnWindowsWatch; // ends the program
}

} // namespace corvane
