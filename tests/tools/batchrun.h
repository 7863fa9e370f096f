// SPDX-License-Identifier: MIT
#pragma once

// Runs a console batch the way the console does, for the tests that check
// what a batch does.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <unistd.h>

namespace testing {

// The title sequence a batch prints when its command has finished.
inline QByteArray batchFinishedTitle()
{
    return QByteArrayLiteral("\033]0;Finished - temp1\007");
}

// Runs the batch with sh (from directory, when given) in a process group of
// its own until its title sequence has been printed, then ends the group (the
// batch waits for ever). Returns what it printed; without the title sequence
// when it never came. arguments follow the batch, as the console gives them.
inline QByteArray runBatchUntilFinished(const QString &batch, const QString &directory = {},
                                        const QStringList &arguments = {})
{
    QProcess sh;
    if (!directory.isEmpty())
        sh.setWorkingDirectory(directory);
    sh.setChildProcessModifier([] { ::setpgid(0, 0); });
    sh.start(QStringLiteral("/bin/sh"), QStringList{batch} + arguments);
    if (!sh.waitForStarted(10000))
        return {};
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (!out.contains(batchFinishedTitle()) && !deadline.hasExpired()) {
        sh.waitForReadyRead(100);
        out += sh.readAllStandardOutput();
    }
    ::kill(-static_cast<pid_t>(sh.processId()), SIGKILL);
    sh.waitForFinished(10000);
    return out;
}

} // namespace testing
