// SPDX-License-Identifier: MIT
#include "tools/toolrunner.h"

#include "platform/desktop/consoles.h"
#include "platform/desktop/process.h"
#include "platform/desktop/wait.h"
#include "platform/savefile.h"
#include "tools/core/batch.h"
#include "tools/core/progress.h"
#include "tools/core/toolfiles.h"
#include "tools/resultswindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QProgressBar>
#include <QSet>

namespace corvane {

qint64 ToolTaskId = 0;

desktop::WindowId FindWindowByTitle(const QString &title)
{
    return desktop::findWindowByTitle(title);
}

namespace {

// mulvane writes a few hundred bytes; anything longer means it hangs.
constexpr int MulvaneTimeoutMs = 5000;
constexpr int MulvanePollMs = 5;
// How often the wait looks for the completion title while the tool runs.
constexpr int CompletionPollMs = 40;
// The batch writes the status file a moment before it retitles its console:
// once the file is there the title is looked for this often, for so long.
constexpr int TitlePollMs = 2;
constexpr int TitleFollowsMs = 1000;

// Notices that the caller was closed (or destroyed) while a run waits.
class CancelWatch
{
public:
    explicit CancelWatch(QDialog *caller)
    {
        if (!caller)
            return;
        m_finished = QObject::connect(caller, &QDialog::finished, [this] { m_cancelled = true; });
        m_destroyed = QObject::connect(caller, &QObject::destroyed, [this] { m_cancelled = true; });
    }
    ~CancelWatch() { stop(); }
    CancelWatch(const CancelWatch &) = delete;
    CancelWatch &operator=(const CancelWatch &) = delete;

    bool cancelled() const { return m_cancelled; }
    void stop()
    {
        QObject::disconnect(m_finished);
        QObject::disconnect(m_destroyed);
    }

private:
    bool m_cancelled = false;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

RunResult failed(const QString &message)
{
    return {RunOutcome::Failed, message, {}, {}};
}

// Has mulvane write the batch for command into workDir and waits until it
// has ended.
RunResult writeBatch(const QString &command, const QString &workDir, const CancelWatch *cancel)
{
    const QString batch = batchFilePath(workDir);
    const QString program = companionProgram(QStringLiteral("mulvane"));
    const desktop::ProgramRun mulvane =
        desktop::runProgram(program, {makeBatchRequest({workDir, command})}, MulvaneTimeoutMs,
                            MulvanePollMs, [cancel] { return cancel && cancel->cancelled(); });
    if (mulvane.pid)
        ToolTaskId = mulvane.pid;
    using End = desktop::ProgramRun::End;
    switch (mulvane.end) {
    case End::NotStarted:
        return failed(QStringLiteral("The companion program %1 could not be started: %2.")
                          .arg(program, mulvane.error));
    case End::Stopped:
        return {RunOutcome::Cancelled, {}, {}, {}};
    case End::TimedOut:
        return failed(QStringLiteral("The batch file %1 was not written: %2 did not end within "
                                     "%3 seconds.")
                          .arg(batch, program)
                          .arg(MulvaneTimeoutMs / 1000));
    case End::Crashed:
    case End::Exited:
        break;
    }
    if (mulvane.end != End::Exited || mulvane.exitCode != 0) {
        const QString said = mulvane.standardError.trimmed();
        return failed(QStringLiteral("The batch file %1 could not be written, so the tool was "
                                     "not run.\n\n%2")
                          .arg(batch, said.isEmpty() ? mulvane.error : said));
    }
    if (!QFileInfo(batch).isFile())
        return failed(QStringLiteral("The batch file %1 was not written, so the tool was not run.")
                          .arg(batch));
    if (cancel && cancel->cancelled())
        return {RunOutcome::Cancelled, {}, {}, {}};
    return {RunOutcome::Finished, {}, {}, {}};
}

// Checks what a console needs before anything is started.
RunResult checkConsole(const QString &workDir)
{
    if (workDir.isEmpty()) {
        return failed(QStringLiteral("The tool was not run: there is no directory to run it in. "
                                     "Save the document to a file first."));
    }
    if (desktop::findProgram(QStringLiteral("xterm")).isEmpty()) {
        return failed(QStringLiteral("The tool was not run: the console program xterm was not "
                                     "found. Install xterm to run the kit tools."));
    }
    if (!desktop::displayAvailable()) {
        return failed(QStringLiteral("The tool was not run: no X display is available for its "
                                     "console window."));
    }
    return {RunOutcome::Finished, {}, {}, {}};
}

// Starts the batch in a console of its own; returns its process id or 0.
// A console whose output the IDE collects starts minimised and is given the
// file for the tool's exit status; one that runs a program for the user is
// shown, since a desktop without a task bar would give no way to bring a
// minimised one back.
qint64 startConsole(const QString &workDir, const QString &statusFile = {},
                    desktop::WindowStyle style = desktop::WindowStyle::MinimizedFocus)
{
    QStringList args = {QStringLiteral("-T"), batchConsoleTitle(), QStringLiteral("-e"),
                        QStringLiteral("/bin/sh"), batchFilePath(workDir)};
    if (!statusFile.isEmpty())
        args << statusFile;
    // Started directly, so that the console's _NET_WM_PID is its task id.
    return desktop::startProgram(QStringLiteral("xterm"), args, style, workDir);
}

// The exit status the batch wrote into statusFile, if it wrote one.
std::optional<int> readExitStatus(const QString &statusFile)
{
    QByteArray bytes;
    if (readWholeFile(statusFile, &bytes) != ReadResult::Ok)
        return std::nullopt;
    return parseExitStatus(bytes);
}

// The completion window of the console pid: its own, or, for a window that
// declares no process, one that was not there before the run began.
desktop::WindowId completionWindowOf(qint64 pid, const QSet<desktop::WindowId> &before)
{
    const QList<desktop::WindowId> windows = desktop::findWindowsByTitle(completionTitle());
    for (const desktop::WindowId w : windows) {
        const qint64 owner = desktop::windowProcessId(w);
        if (owner == pid || (owner == 0 && !before.contains(w)))
            return w;
    }
    return 0;
}

// Closes the console pid by its window, whatever its title; a console that
// shows no window yet is ended.
void closeConsole(qint64 pid)
{
    desktop::closeConsole(pid, {batchConsoleTitle(), completionTitle()});
}

RunResult waitForCompletion(const QString &workDir, QProgressBar *progressBar, int step, int margin,
                            const CancelWatch &cancel)
{
    QPointer<QProgressBar> bar(progressBar);
    if (bar) {
        bar->setMaximum(ProgressMaximum);
        bar->setMinimum(0);
        bar->setValue(0);
    }
    int counter = 0;

    const QList<desktop::WindowId> earlier = desktop::findWindowsByTitle(completionTitle());
    const QSet<desktop::WindowId> before(earlier.begin(), earlier.end());
    // A status left by an earlier run must not pass for this one's.
    const QString statusFile = statusFileOf(toolOutputFile());
    QFile::remove(statusFile);
    QElapsedTimer clock;
    clock.start();
    const qint64 pid = startConsole(workDir, statusFile);
    if (pid == 0)
        return failed(QStringLiteral("The tool was not run: its console window (xterm) could not "
                                     "be started."));
    ToolTaskId = pid;

    desktop::WindowId done = 0;
    bool consoleGone = false;
    const auto ended = [&] {
        if (cancel.cancelled())
            return true;
        done = completionWindowOf(pid, before);
        if (done)
            return true;
        if (!desktop::processAlive(pid)) {
            consoleGone = true;
            return true;
        }
        return false;
    };
    const auto endedOrAnimate = [&] {
        if (ended())
            return true;
        counter = nextProgressValue(counter, step, margin);
        if (bar)
            bar->setValue(counter);
        return false;
    };
    // Looking for the title often would cost processor time for as long as
    // the tool runs, and looking rarely would add up to a poll interval to
    // every run. So the wait looks rarely, is woken the moment the status
    // file appears in its directory, and then looks often for the title that
    // follows it.
    QFileSystemWatcher watcher({QFileInfo(statusFile).path()});
    desktop::WakeUp wakeUp;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&wakeUp] { wakeUp.wake(); });
    bool over = false;
    desktop::waitFor(
        [&] {
            over = endedOrAnimate();
            return over || QFileInfo::exists(statusFile);
        },
        -1, CompletionPollMs, &wakeUp);
    if (!over)
        over = desktop::waitFor(ended, TitleFollowsMs, TitlePollMs);
    if (!over)
        desktop::waitFor(endedOrAnimate, -1, CompletionPollMs);

    ToolOutcome tool;
    tool.elapsedMs = clock.elapsed();
    if (cancel.cancelled()) {
        closeConsole(pid);
        tool.kind = ToolOutcome::Kind::Cancelled;
        return {RunOutcome::Cancelled, {}, tool, workDir};
    }
    if (bar)
        bar->setValue(0);
    if (consoleGone) {
        tool.kind = ToolOutcome::Kind::ConsoleClosed;
        return {RunOutcome::ConsoleClosed,
                QStringLiteral("The console window of the tool closed before the tool had "
                               "finished; its output may be incomplete."),
                tool, workDir};
    }
    if (!desktop::closeWindow(done))
        desktop::terminateProcess(pid);
    if (const auto status = readExitStatus(statusFile)) {
        tool.kind = ToolOutcome::Kind::Exited;
        tool.status = *status;
    }
    return {RunOutcome::Finished, {}, tool, workDir};
}

} // namespace

RunResult RunToolAndWait(const QString &command, const QString &directory,
                         QProgressBar *progressBar, int step, int margin, QDialog *caller,
                         AfterRun after)
{
    QPointer<QDialog> dialog(caller);
    CancelWatch cancel(caller);
    const QString workDir = workDirOf(directory);

    RunResult result = checkConsole(workDir);
    if (const QString problem = toolOutputProblem();
        result.outcome == RunOutcome::Finished && !problem.isEmpty())
        result = failed(problem);
    if (result.outcome == RunOutcome::Finished)
        result = writeBatch(command, workDir, &cancel);
    if (result.outcome == RunOutcome::Finished)
        result = waitForCompletion(workDir, progressBar, step, margin, cancel);
    cancel.stop();

    if (after != AfterRun::ShowResults)
        return result;
    if (result.outcome == RunOutcome::Cancelled) {
        // The caller is already closing; a run that got as far as its
        // console says how far it got.
        if (result.tool)
            ResultsWindow::showRunResults(result.workDir, *result.tool);
        return result;
    }
    if (dialog)
        dialog->accept();
    if (result.outcome == RunOutcome::Failed)
        ResultsWindow::showMessage(result.message);
    else
        ResultsWindow::showRunResults(result.workDir, result.tool.value_or(ToolOutcome{}),
                                      result.message);
    return result;
}

RunResult RunToolNoWait(const QString &command, const QString &directory)
{
    const QString workDir = workDirOf(directory);
    RunResult result = checkConsole(workDir);
    if (result.outcome == RunOutcome::Finished)
        result = writeBatch(command, workDir, nullptr);
    if (result.outcome != RunOutcome::Finished)
        return result;
    const qint64 pid = startConsole(workDir, {}, desktop::WindowStyle::NormalFocus);
    if (pid == 0)
        return failed(QStringLiteral("The tool was not run: its console window (xterm) could not "
                                     "be started."));
    ToolTaskId = pid;
    return result;
}

void KillJvcBatchWindow()
{
    const desktop::WindowId w = desktop::findWindowByClassAndTitle(
        QStringLiteral("KERNEL32.DLL"), QStringLiteral("Finished - JVCbat"));
    if (w)
        desktop::closeWindow(w);
}

} // namespace corvane
