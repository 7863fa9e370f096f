// SPDX-License-Identifier: MIT
// Overhead of the tool run protocol: the time from "Compile" to the results
// window showing, minus the time the same command takes run directly by sh,
// and the CPU time the IDE spends while it waits on a tool.
//
// Run on an X display, for example:
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/tools/bench_toolrun [runs]
#include "platform/desktop/x11windows.h"
#include "tools/core/shellquote.h"
#include "tools/core/toolfiles.h"
#include "tools/resultswindow.h"
#include "tools/toolrunner.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace corvane;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

struct Figures
{
    double protocolMs = 0;
    double directMs = 0;
    double cpuPercent = 0;
};

bool writeTool(const QString &path, const QByteArray &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\n" + body);
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// The IDE's CPU use between two moments of a run, as a share of the wall time.
struct CpuWindow
{
    double cpu = 0;
    double wall = 0;
};

// One run through the protocol from a modal dialog, as "Compile" does.
// Returns the wall time in ms. When the tool runs long enough, the CPU time
// the IDE spends from 0.5 s to 1.5 s after "Compile" (the tool is running,
// the IDE waits) is added to *waiting.
double protocolRun(const QString &command, const QString &dir, CpuWindow *waiting)
{
    QDialog caller;
    QProgressBar bar(&caller);
    double ms = 0;
    QTimer::singleShot(0, &caller, [&] {
        QElapsedTimer clock;
        double cpuAtStart = 0, wallAtStart = 0;
        QTimer::singleShot(500, &caller, [&] {
            cpuAtStart = cpuSeconds();
            wallAtStart = double(clock.nsecsElapsed()) / 1e9;
        });
        QTimer::singleShot(1500, &caller, [&] {
            if (wallAtStart <= 0)
                return;
            waiting->cpu += cpuSeconds() - cpuAtStart;
            waiting->wall += double(clock.nsecsElapsed()) / 1e9 - wallAtStart;
        });
        clock.start();
        RunToolAndWait(command, dir + QLatin1Char('/'), &bar, 1, 1, &caller);
        ms = double(clock.nsecsElapsed()) / 1e6;
    });
    caller.exec();
    delete ResultsWindow::instance();
    return ms;
}

double directRun(const QString &command, const QString &dir)
{
    QElapsedTimer clock;
    clock.start();
    QProcess sh;
    sh.setWorkingDirectory(dir);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    sh.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e6;
}

Figures measure(const QString &tool, const QString &dir, int runs)
{
    const QString command =
        shellQuote(tool) + QStringLiteral(" Hello.java >") + shellQuote(toolOutputFile());
    QList<double> protocol, direct;
    CpuWindow waiting;
    for (int i = 0; i < runs; ++i) {
        protocol << protocolRun(command, dir, &waiting);
        direct << directRun(command, dir);
    }
    return {median(protocol), median(direct),
            waiting.wall > 0 ? 100.0 * waiting.cpu / waiting.wall : -1};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!desktop::displayAvailable()) {
        std::fprintf(stderr, "bench_toolrun: needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir root;
    const QString appDir = root.filePath(QStringLiteral("app"));
    const QString src = root.filePath(QStringLiteral("src"));
    QDir().mkpath(appDir);
    QDir().mkpath(src);
    QFile::link(QStringLiteral(CORVANE_BUILT_APP_DIR "/mulvane"),
                appDir + QStringLiteral("/mulvane"));
    setToolAppDir(appDir);
    const QString quick = root.filePath(QStringLiteral("quick-tool"));
    const QString slow = root.filePath(QStringLiteral("slow-tool"));
    if (!writeTool(quick, "echo compiled\n") || !writeTool(slow, "sleep 2\necho compiled\n")) {
        std::fprintf(stderr, "bench_toolrun: cannot write the stand-in tools\n");
        return 1;
    }

    std::printf("Tool run protocol, median of %d runs (goal: overhead < 110 ms, CPU while "
                "waiting < 2%% of one core)\n",
                runs);
    std::printf("%-22s %12s %12s %12s %14s\n", "tool", "protocol ms", "direct ms", "overhead ms",
                "CPU waiting %");
    const std::pair<const char *, QString> tools[] = {{"exits at once", quick}, {"runs 2 s", slow}};
    for (const auto &[name, tool] : tools) {
        const Figures f = measure(tool, src, runs);
        std::printf("%-22s %12.1f %12.1f %12.1f", name, f.protocolMs, f.directMs,
                    f.protocolMs - f.directMs);
        if (f.cpuPercent >= 0)
            std::printf(" %14.2f\n", f.cpuPercent);
        else
            std::printf(" %14s\n", "-");
    }
    return 0;
}
