// SPDX-License-Identifier: MIT
// Start-up benchmark: the time from starting `corvane` to its main window
// existing and its event loop idle, beside the same figure for a minimal Qt 6
// program that only shows a QMainWindow, and the peak resident memory of both.
//
// Run on a display, e.g.:  xvfb-run -a build/bench/app/bench_startup [runs]
// The runs use private XDG directories, never the user's own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample
{
    double ms = 0;
    long maxRssKb = 0;
};

// Starts the program with CORVANE_STARTUP_PROBE set: when its event loop
// first goes idle it prints "ready" and its peak resident memory, and ends.
Sample runOnce(const QString &program, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    Sample s;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        if (p.canReadLine() || p.waitForReadyRead(10000)) {
            const QByteArray line = p.readLine();
            if (line.startsWith("ready")) {
                s.ms = clock.nsecsElapsed() / 1e6;
                s.maxRssKb = line.mid(6).trimmed().toLong();
                break;
            }
        } else {
            break;
        }
    }
    p.waitForFinished(10000);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No DISPLAY: run under xvfb-run -a\n");
        return 2;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString corvane = QStringLiteral(CORVANE_APP_DIR "/corvane");
    const QString minimal = dir + QStringLiteral("/minimal_main_window");

    // One private home for all runs; a first, unmeasured start of corvane
    // writes the file associations, as after an install.
    QTemporaryDir home;
    runOnce(corvane, home.path());
    std::vector<double> minimalMs, corvaneMs;
    long minimalRss = 0, corvaneRss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample s = runOnce(minimal, home.path());
        minimalMs.push_back(s.ms);
        minimalRss = std::max(minimalRss, s.maxRssKb);
    }
    for (int i = 0; i < runs; ++i) {
        const Sample s = runOnce(corvane, home.path());
        corvaneMs.push_back(s.ms);
        corvaneRss = std::max(corvaneRss, s.maxRssKb);
    }
    const double m = median(minimalMs), c = median(corvaneMs);
    std::printf("start-up to idle main window, median of %d runs\n", runs);
    std::printf("  minimal QMainWindow: %8.1f ms   peak RSS %6.1f MB\n", m, minimalRss / 1024.0);
    std::printf("  corvane:             %8.1f ms   peak RSS %6.1f MB\n", c, corvaneRss / 1024.0);
    std::printf("  ratio corvane/minimal: %.2f (goal <= 1.3); corvane RSS goal < 40 MB\n",
                m > 0 ? c / m : 0.0);
    return 0;
}
