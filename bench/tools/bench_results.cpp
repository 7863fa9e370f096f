// SPDX-License-Identifier: MIT
// How long the results window takes to show 10 MB of tool output, with the
// scan for compiler diagnostics and their links: from the call to the window
// shown with every link drawn. Goal: under 1 s.
//
// Run on an X display, for example:
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/tools/bench_results [runs]
#include "tools/core/diagnostics.h"
#include "tools/core/toolfiles.h"
#include "tools/resultswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>

using namespace corvane;

namespace {

constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Output made of line repeated up to 10 MB.
QByteArray repeated(const QByteArray &line)
{
    QByteArray out;
    out.reserve(TenMegabytes + line.size());
    while (out.size() < TenMegabytes)
        out += line;
    return out;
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
    auto *text = view->findChild<QPlainTextEdit *>(QStringLiteral("RT1"));
    const QTextBlock first = text->textCursor().block();
    if (view->linkAt(first.blockNumber())) {
        while (first.layout()->formats().isEmpty() && clock.elapsed() < 60000)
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
        QByteArray output;
    };
    const QByteArray wide(100000, 'x');
    const Case cases[] = {
        {"no diagnostics, 64-byte lines",
         repeated("a compiler message line that has no place in any source file..\n")},
        {"every line a diagnostic of an existing file",
         repeated("Bad.java:1: error: cannot find symbol, a line of some length\n")},
        {"javac error, source and caret lines",
         repeated("Bad.java:2: error: ';' expected\n        int x = 1\n                 ^\n")},
        {"diagnostics of a missing file", repeated("Gone.java:1: error: cannot find symbol\n")},
        {"lines of 100,000 characters", repeated(wide + ":1: error: " + wide + "\n")},
    };

    std::printf("Results window, 10 MB of output, median of %d runs (goal: shown in under\n"
                "1000 ms; most of the time is the text box taking in 10 MB)\n",
                runs);
    for (const Case &c : cases) {
        if (!writeFile(toolOutputFile(), c.output))
            return 1;
        QList<double> times;
        QList<double> scans;
        const QString text = QString::fromUtf8(c.output);
        for (int i = 0; i < runs; ++i) {
            times.append(showMs(dir.path()));
            QElapsedTimer clock;
            clock.start();
            findDiagnostics(text, dir.path(), isExistingRegularFile);
            scans.append(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(scans.begin(), scans.end());
        std::sort(times.begin(), times.end());
        std::printf("  %-46s shown %7.1f ms, of which the link scan %6.1f ms\n", c.name,
                    times.at(times.size() / 2), scans.at(scans.size() / 2));
    }
    delete ResultsWindow::instance();
    return 0;
}
