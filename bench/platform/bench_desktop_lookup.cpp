// SPDX-License-Identifier: MIT
// Prints what a title lookup costs over 50 top-level windows, without and
// with a window manager, on an X server of its own.

#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"

#include "privatedisplay.h"
#include "xfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvane::desktop;

namespace {

// Runs the same lookup 500 times for each of the two titles and prints the mean cost of one
// lookup, together with whether the last lookup returned a nonzero window id.
void measure(const char *setting, const QString &missing, const QString &bottom)
{
    constexpr int rounds = 500;
    for (const auto &[what, title] :
         {std::pair{"absent title (whole walk)", missing}, std::pair{"bottom window", bottom}}) {
        QElapsedTimer clock;
        clock.start();
        WindowId last = 0;
        for (int i = 0; i < rounds; ++i)
            last = findWindowByTitle(title);
        // Converts the total to milliseconds per lookup: 250,000,000 ns over 500 rounds gives 250
        // ms / 500 = 0.500 ms.
        const double ms = double(clock.nsecsElapsed()) / 1e6 / rounds;
        std::printf("%-20s %-28s %8.3f ms per lookup (found: %s)\n", setting, what, ms,
                    last ? "yes" : "no");
    }
}

} // namespace

int main(int argc, char **argv)
{
    PrivateDisplay display;
    QCoreApplication app(argc, argv);
    XFixture x;
    if (!x.isOpen()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    constexpr int windows = 50;
    for (int i = 0; i < windows; ++i) {
        XFixture::Names names;
        names.netWmName = QByteArray("Window number ") + QByteArray::number(i);
        // The explicit length of 12 keeps the embedded NUL bytes, so the class holds two NUL-ended
        // strings; constructing from the literal alone would stop at the first NUL.
        names.wmClass = QByteArray("bench\0Bench\0", 12);
        x.createWindow(names);
    }
    // No created window carries this title, so the lookup has to go through every window before it
    // returns 0.
    const QString missing = QStringLiteral("Finished - temp1");
    const QString bottom = QStringLiteral("Window number 0");
    measure("no window manager", missing, bottom);

    QTemporaryDir scratch;
    const QString ready = scratch.filePath(QStringLiteral("ready"));
    QProcess wm;
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    // Openbox runs the --startup command once it is up, and that command creates the ready file.
    wm.start(QStringLiteral("openbox"),
             {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
              QStringLiteral("touch '%1'").arg(ready)});
    // Measuring starts only when the ready file exists and the client list holds all 50 windows;
    // if that takes more than 10,000 ms, the program exits with 1.
    if (!waitFor([&] { return QFile::exists(ready) && x.clientList().size() >= windows; }, 10000)) {
        std::fprintf(stderr, "openbox did not take the windows in\n");
        return 1;
    }
    measure("openbox", missing, bottom);
    wm.terminate();
    wm.waitForFinished(10000);
    return 0;
}
