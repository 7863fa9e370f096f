// SPDX-License-Identifier: MIT
#include "platform/desktop/process.h"

#include "platform/desktop/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace corvane::desktop {

namespace {

QString resolveProgram(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (!program.contains(QLatin1Char('/')))
        return findProgram(program);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

qint64 startDetached(const QString &program, const QStringList &arguments,
                     const QString &workingDirectory)
{
    const QString path = resolveProgram(program);
    if (path.isEmpty())
        return 0;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // A detached program must never read from the terminal we were started in.
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return 0;
    return pid > 0 ? pid : 0;
}

} // namespace

qint64 startProgram(const QString &program, const QStringList &arguments, WindowStyle style,
                    const QString &workingDirectory)
{
    QStringList args = arguments;
    if (style == WindowStyle::MinimizedFocus || style == WindowStyle::MinimizedNoFocus)
        args.prepend(QStringLiteral("-iconic"));
    return startDetached(program, args, workingDirectory);
}

qint64 startCommandLine(const QString &commandLine, WindowStyle style,
                        const QString &workingDirectory)
{
    Q_UNUSED(style);
    if (commandLine.isEmpty())
        return 0;
    return startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine},
                         workingDirectory);
}

bool processAlive(qint64 pid)
{
    // 0 and negative ids name process groups for kill(): never a process.
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // "pid (name) S ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size())
            return false;
        const char state = line.at(close + 2);
        return state != 'Z' && state != 'X' && state != 'x';
    }
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    return errno == EPERM;
}

QString findProgram(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(name);
}

QList<qint64> childProcesses(qint64 pid)
{
    QList<qint64> children;
    if (pid <= 0)
        return children;
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (list.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> ids = list.readAll().simplified().split(' ');
        for (const QByteArray &id : ids) {
            if (const qint64 child = id.toLongLong(); child > 0)
                children << child;
        }
        return children;
    }
    // Kernels without the children list: every process names its parent.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 candidate = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children << candidate;
    }
    return children;
}

bool terminateProcess(qint64 pid)
{
    if (!processAlive(pid))
        return false;
    return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                      int pollMs, const std::function<bool()> &stop)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeoutMs < 0 ? -1 : timeoutMs)) {
        run.error = process.errorString();
        return run;
    }
    run.pid = process.processId();
    bool stopped = false;
    // The program's end wakes the wait at once; the polls are for stop().
    WakeUp wakeUp;
    QObject::connect(&process, &QProcess::finished, [&wakeUp] { wakeUp.wake(); });
    waitFor(
        [&] {
            stopped = stop && stop();
            return stopped || process.state() == QProcess::NotRunning;
        },
        timeoutMs, pollMs, &wakeUp);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        run.end = stopped ? ProgramRun::End::Stopped : ProgramRun::End::TimedOut;
        run.error = stopped ? QStringLiteral("stopped") : QStringLiteral("did not end in time");
        return run;
    }
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit) {
        run.end = ProgramRun::End::Crashed;
        run.error = process.errorString();
        return run;
    }
    run.end = ProgramRun::End::Exited;
    run.exitCode = process.exitCode();
    return run;
}

} // namespace corvane::desktop
