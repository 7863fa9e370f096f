// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane::desktop {

// How the started program's window should come up. The minimised styles ask
// an X toolkit program (xterm, our console) with its standard "-iconic"
// option; only give them to such programs. The other styles add nothing:
// a program's window comes up as the program and the window manager decide.
enum class WindowStyle
{
    Hidden,
    NormalFocus,
    MinimizedFocus,
    MaximizedFocus,
    NormalNoFocus,
    MinimizedNoFocus
};

// Starts program with arguments, without a shell and without waiting. The
// program keeps running on its own (no zombie is left behind). program is a
// path, or a name looked up on PATH. An empty workingDirectory keeps ours.
// Returns the process id, which serves as the task identifier, or 0 when
// the program cannot be started (missing, not executable, bad directory).
qint64 startProgram(const QString &program, const QStringList &arguments, WindowStyle style,
                    const QString &workingDirectory = {});

// Runs commandLine through /bin/sh -c, for callers whose job is to run a
// command line. The window style cannot reach a program named inside the
// line, so it is not applied. Returns the process id of the shell, or 0.
qint64 startCommandLine(const QString &commandLine, WindowStyle style,
                        const QString &workingDirectory = {});

// Whether the process exists and has not ended (an ended process that its
// parent has not reaped yet counts as ended).
bool processAlive(qint64 pid);

// The absolute path of the executable name on PATH, empty when there is none.
QString findProgram(const QString &name);

// The processes whose parent is pid (read from /proc); empty when there are
// none or pid does not exist.
QList<qint64> childProcesses(qint64 pid);

// Asks process pid to end (SIGTERM). False when pid names no live process;
// ids that kill() reads as process groups (0, negative) are refused.
bool terminateProcess(qint64 pid);

// How a program run by runProgram ended.
struct ProgramRun
{
    enum class End
    {
        NotStarted, // missing, not executable, or the directory is wrong
        Exited,     // ended by itself; exitCode holds its status
        Crashed,    // ended by a signal
        TimedOut,   // still running at the time limit; it has been killed
        Stopped     // stop() said so before it ended; it has been killed
    };
    End end = End::NotStarted;
    int exitCode = -1;
    qint64 pid = 0;        // its process id once started
    QString error;         // why it did not start or end well, in words
    QString standardError; // what it wrote on standard error
};

// Runs program with arguments, without a shell and with no input, and waits
// until it ends, at most timeoutMs (< 0: no limit), looking every pollMs and
// at once when it ends, processing Qt events in between (waitFor). stop, when
// given, is asked at every look and ends the wait early.
ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                      int pollMs = 5, const std::function<bool()> &stop = {});

} // namespace corvane::desktop
