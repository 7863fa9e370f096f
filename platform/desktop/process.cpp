#include "platform/desktop/process.h"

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

} // namespace corvane::desktop
