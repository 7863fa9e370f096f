// SPDX-License-Identifier: MIT
#include "tools/consolepaste.h"

#include "platform/desktop/consoles.h"
#include "platform/desktop/process.h"
#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"
#include "tools/core/batch.h"
#include "tools/core/toolfiles.h"
#include "tools/toolrunner.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>

#include <climits>

namespace corvane {

namespace {

// The same title is given to xterm with -T and used to find and close its window, so all three
// must agree.
QString consoleTitle()
{
    return QStringLiteral("MS-DOS Prompt");
}

// Timeouts in milliseconds for the console window to appear and to close.
constexpr int ConsoleUpTimeoutMs = 10000;
// A compile typed into the console may take a while; Cancel/Exit ends it sooner.
constexpr int CommandTimeoutMs = 10 * 60 * 1000;
constexpr int ConsoleDownTimeoutMs = 5000;

// Returns 0 while no window of that process bears the title; the wait below treats 0 as not found
// yet.
desktop::WindowId consoleWindow(qint64 pid)
{
    return desktop::processWindowTitled(pid, consoleTitle());
}

void closeConsole(qint64 pid)
{
    desktop::closeConsole(pid, {consoleTitle()});
}

} // namespace

// Runs entirely inside the call, polling through nested waits; each wait stops early when the
// caller is closed or the console process exits.
void RunConsolePaste(const ConsolePaste &run)
{
    QPointer<QDialog> caller(run.caller);
    QPointer<QProgressBar> bar(run.progressBar);
    bool cancelled = false;
    QMetaObject::Connection watch;
    // The lambda writes a local by reference, so every return path goes through tell or finish,
    // both of which disconnect it first.
    if (caller)
        watch = QObject::connect(caller, &QDialog::finished, [&cancelled] { cancelled = true; });
    const auto tell = [&](const QString &text) {
        QObject::disconnect(watch);
        QMessageBox::warning(caller, run.boxTitle, text);
    };

    if (desktop::findProgram(QStringLiteral("xterm")).isEmpty()) {
        tell(QStringLiteral("The console program xterm was not found. Install xterm to run the "
                            "kit tools."));
        return;
    }
    // A non-empty problem means the tool's output file cannot be used, so nothing is started.
    if (const QString problem = toolOutputProblem(); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    // The console starts in the source directory: the command names only the file.
    const QString workDir = workDirOf(run.directory);
    // The allowTitleOps resource stops programs in the console from retitling the window, which
    // would break the title match; an invalid workDir starts xterm without a working directory.
    const qint64 pid = desktop::startProgram(
        QStringLiteral("xterm"),
        {QStringLiteral("-T"), consoleTitle(), QStringLiteral("-xrm"),
         QStringLiteral("*allowTitleOps: false")},
        desktop::WindowStyle::MinimizedFocus, QFileInfo(workDir).isDir() ? workDir : QString());
    if (pid == 0) {
        tell(QStringLiteral("The console window (xterm) could not be started."));
        return;
    }
    // The console's pid becomes the current tool task until tarnwell replaces it.
    ToolTaskId = pid;

    // Removed first because its reappearance is one of the two signs, checked below, that the
    // command has ended.
    QFile::remove(toolOutputFile());
    if (run.titleBox)
        run.titleBox->setText(consoleTitle());

    // For a 3000-byte source n is 6000 and the bar's maximum 3000; a missing source gives a range
    // of 0.
    const qint64 n =
        2 * QFileInfo(QDir(run.directory).filePath(run.fileName)).size(); // 0 when missing
    const int maximum = int(std::min<qint64>(n / 2, INT_MAX));
    double accumulator = 0.5;
    if (bar) {
        bar->setMaximum(maximum);
        bar->setMinimum(0);
        bar->setValue(0);
    }
    if (run.showLength)
        QMessageBox::information(caller, run.boxTitle, QString::number(n / 2));
    // Adds to the accumulator and shows it clamped to the maximum; at 0.25 per 50 ms poll, a range
    // of 3000 takes about 12000 polls, roughly ten minutes, to fill.
    const auto advance = [&](double by) {
        accumulator += by;
        if (bar)
            bar->setValue(int(std::min<double>(accumulator, maximum)));
    };
    const auto finish = [&] {
        QObject::disconnect(watch);
        if (bar)
            bar->setValue(0);
    };

    desktop::WindowId window = 0;
    desktop::waitFor(
        [&] {
            if (cancelled || !desktop::processAlive(pid))
                return true;
            window = consoleWindow(pid);
            advance(0.0016);
            return window != 0;
        },
        ConsoleUpTimeoutMs, 20);
    if (cancelled) {
        closeConsole(pid);
        return finish();
    }
    // Typing goes to whichever window has the focus: never type unless it is the console.
    // The window is named before it is mapped, and only a mapped window takes the focus.
    const bool focused =
        window && desktop::waitFor([&] { return cancelled || desktop::activateWindow(window); },
                                   ConsoleUpTimeoutMs, 50);
    if (cancelled) {
        closeConsole(pid);
        return finish();
    }
    if (!focused) {
        closeConsole(pid);
        finish();
        tell(QStringLiteral("The console window \"%1\" did not come up, so the command was not "
                            "typed into it.")
                 .arg(consoleTitle()));
        return;
    }
    // The trailing newline submits the command to the console's shell.
    desktop::sendText(run.command + QLatin1Char('\n'));

    // The command has ended once its output file exists and the console's
    // shell runs nothing any more.
    const QString output = toolOutputFile();
    desktop::waitFor(
        [&] {
            if (cancelled || !desktop::processAlive(pid))
                return true;
            advance(0.25);
            return QFile::exists(output) && desktop::consoleIdle(pid);
        },
        CommandTimeoutMs, 50);
    if (cancelled) {
        closeConsole(pid);
        return finish();
    }

    // Started in the directory of the output file, so that "Temp" names it.
    const qint64 tarnwell = desktop::startProgram(
        companionProgram(QStringLiteral("tarnwell")), {QStringLiteral("Temp")},
        desktop::WindowStyle::NormalFocus, QFileInfo(output).absolutePath());
    // When tarnwell started, it becomes the current tool task in place of the console.
    if (tarnwell)
        ToolTaskId = tarnwell;
    // The console is closed only after tarnwell has been started; the wait that follows gives it
    // up to five seconds to exit.
    closeConsole(pid);
    desktop::waitFor(
        [&] {
            advance(0.25);
            return cancelled || !desktop::processAlive(pid);
        },
        ConsoleDownTimeoutMs, 20);
    // Resets the bar to 0 and drops the watch on the caller.
    finish();
}

} // namespace corvane
