// SPDX-License-Identifier: MIT
// What the directory picker's wait for the user costs: the processor time the
// server spends while a picker stands open for two seconds with nobody using
// it. A wait that sleeps between looks costs a few milliseconds; one that
// spun would cost the whole two seconds.
//
// How to run (from the build directory, with a display):
//   cmake --build . --target bench_picker_wait
//   xvfb-run -a -s '-screen 0 1280x1024x24' bench/server/bench_picker_wait

#include "directorypicker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double processorMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    constexpr int OpenMs = 2000;
    double before = 0;
    QElapsedTimer wall;
    // Once the picker is up, start the clock and close it after a while.
    QTimer::singleShot(0, [&] {
        before = processorMs();
        wall.start();
        QTimer::singleShot(OpenMs, [] { quorlit::closeOpenPickers(); });
    });
    quorlit::PathBrowser(QDir::homePath(), QStringLiteral("Pick a directory"),
                         [] { return QStringList{QDir::rootPath()}; });
    const double spent = processorMs() - before;
    const double elapsed = double(wall.elapsed());
    std::printf("picker open %.0f ms: %.1f ms processor (%.2f%% of one core)\n", elapsed, spent,
                100.0 * spent / elapsed);
    return 0;
}
