// SPDX-License-Identifier: MIT
#pragma once

// Changes to a file that another program makes behind the IDE's back while
// keeping its size and modification time.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

inline qint64 changedNsOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

inline qint64 modifiedNsOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

inline bool setModifiedNs(const QString &path, qint64 ns)
{
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(ns / 1000000000), long(ns % 1000000000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// File systems stamp files from a clock that moves in ticks of some
// milliseconds. Waits until a file written in dir gets a status-change time
// later than ns, so that a change made now shows in a stamp taken before.
inline bool waitForFileClockPast(const QString &dir, qint64 ns)
{
    const QString probe = dir + QStringLiteral("/.clock-probe");
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly) || f.write("t") != 1)
            return false;
        f.close();
        if (changedNsOf(probe) > ns) {
            QFile::remove(probe);
            return true;
        }
        QThread::yieldCurrentThread();
    }
    return false;
}

// Writes bytes of the same length over the file, where it is, and puts its
// modification time back: size and time say nothing changed.
inline bool rewriteKeepingTime(const QString &path, const QByteArray &bytes)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_size != bytes.size())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return setModifiedNs(path, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

} // namespace testing
