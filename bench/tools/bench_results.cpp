// SPDX-License-Identifier: MIT
// How long the results window takes to show 10 MB of tool output, with the
// scan for compiler diagnostics and their links: from the call to the window
// shown with every link drawn; 100 MB of plain lines; and output no tool
// should write (one line of 50 MB, 5 million empty lines, bytes that are not
// UTF-8). For each row also the peak memory the window took on top of what
// the process held before it (the peak resident size, reset before each
// row), as a multiple of the output's size. Goals: every 10 MB row under
// 250 ms, 100 MB under 2.5 s, peak memory under 4 times the output.
//
// Run on an X display, for example:
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/tools/bench_results [runs]
#include "tools/core/diagnostics.h"
#include "tools/core/toolfiles.h"
#include "tools/resultsview.h"
#include "tools/resultswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>

using namespace corvane;

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Output made of line repeated up to size bytes.
QByteArray repeated(const QByteArray &line, qsizetype size)
{
    QByteArray out;
    out.reserve(size + line.size());
    while (out.size() < size)
        out += line;
    return out;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unread.
long statusKb(const char *field)
{
    long kb = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
                kb = std::atol(line + n + 1);
                break;
            }
        }
        std::fclose(f);
    }
    return kb;
}

// Starts the peak resident size (VmHWM) afresh from the present one.
bool resetPeak()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

double showMs(const QString &runDir)
{
    delete ResultsWindow::instance();
    QElapsedTimer clock;
    clock.start();
    ResultsWindow *view =
        ResultsWindow::showRunResults(runDir, ToolOutcome{ToolOutcome::Kind::Exited, 1, 0});
    if (!QTest::qWaitForWindowExposed(view))
        return -1;
    // The window opens at the first diagnostic: wait until its link is drawn.
    auto *text = view->findChild<ResultsView *>(QStringLiteral("RT1"));
    const qsizetype first = text->caret().line;
    if (view->linkAt(int(first))) {
        while (text->lineFormats(first).isEmpty() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } else {
        QCoreApplication::processEvents();
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    setToolAppDir(dir.path());
    if (!writeFile(dir.filePath(QStringLiteral("Bad.java")), "class Bad {\n}\n"))
        return 1;

    struct Case
    {
        const char *name;
        QByteArray line; // repeated to fill the output
        int megabytes;
    };
    const QByteArray wide(100000, 'x');
    const QByteArray plain("a compiler message line that has no place in any source file..\n");
    const Case cases[] = {
        {"no diagnostics, 64-byte lines", plain, 10},
        {"every line a diagnostic of an existing file",
         "Bad.java:1: error: cannot find symbol, a line of some length\n", 10},
        {"javac error, source and caret lines",
         "Bad.java:2: error: ';' expected\n        int x = 1\n                 ^\n", 10},
        {"diagnostics of a missing file", "Gone.java:1: error: cannot find symbol\n", 10},
        {"lines of 100,000 characters", wide + ":1: error: " + wide + "\n", 10},
        {"100 MB, no diagnostics, 64-byte lines", plain, 100},
        // Output no tool should write, which must still open at once.
        {"one line of 50 MB, no line end", QByteArray(4096, 'x'), 50},
        {"only line ends (5 million empty lines)", "\n", 5},
        {"Latin-1 bytes, NUL bytes, lone CRs", QByteArray("caf\xe9 \0 50%\r100%\r\n", 17), 10},
    };

    std::printf("Results window, median of %d runs (one run above 10 MB). Goals: 10 MB shown in\n"
                "under 250 ms, 100 MB in under 2.5 s; peak memory under 4x the output\n",
                runs);
    std::printf("  %-46s %10s %10s %12s %8s\n", "output", "shown ms", "scan ms", "peak +MB",
                "x output");
    for (const Case &c : cases) {
        const qsizetype size = c.megabytes * Megabyte;
        // Only the file holds the output while the window is measured.
        if (!writeFile(toolOutputFile(), repeated(c.line, size)))
            return 1;
        QList<double> times;
        long peakKb = 0;
        const int rowRuns = c.megabytes > 10 ? 1 : runs;
        for (int i = 0; i < rowRuns; ++i) {
            delete ResultsWindow::instance();
            QCoreApplication::processEvents();
            // What earlier rows freed goes back to the system, so that it is
            // not counted as held before this one.
            malloc_trim(0);
            const long before = statusKb("VmRSS");
            const bool reset = resetPeak();
            times.append(showMs(dir.path()));
            if (reset && before >= 0)
                peakKb = std::max(peakKb, statusKb("VmHWM") - before);
        }
        delete ResultsWindow::instance();
        QList<double> scans;
        {
            const QString text = QString::fromUtf8(repeated(c.line, size));
            for (int i = 0; i < rowRuns; ++i) {
                QElapsedTimer clock;
                clock.start();
                findDiagnostics(text, dir.path(), isExistingRegularFile);
                scans.append(double(clock.nsecsElapsed()) / 1e6);
            }
        }
        std::sort(scans.begin(), scans.end());
        std::sort(times.begin(), times.end());
        std::printf("  %-46s %10.1f %10.1f %12.1f %8.1f\n", c.name, times.at(times.size() / 2),
                    scans.at(scans.size() / 2), peakKb / 1024.0,
                    double(peakKb) * 1024.0 / double(size));
        std::fflush(stdout);
    }
    delete ResultsWindow::instance();
    return 0;
}
