#pragma once

#include <QString>
#include <QStringList>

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

} // namespace corvane::desktop
