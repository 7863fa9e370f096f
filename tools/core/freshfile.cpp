// SPDX-License-Identifier: MIT
#include "tools/core/freshfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

QString failure(const QString &path, int error)
{
    return QStringLiteral("The file %1 could not be written: %2.")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than asked, so the loop moves past what it took; a call
    // interrupted by a signal (EINTR) is retried, and any other failure ends the loop with errno
    // set for the caller.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

mode_t defaultMode()
{
    // The umask can only be read by setting it, so it is set to 0 and the old mask is put straight
    // back; a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QString writeFreshFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    // The temporary name ".NAME.XXXXXX" sits beside the target, so the later rename stays within
    // one file system.
    QByteArray temp = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() +
                                        QStringLiteral(".XXXXXX"));
    // mkstemp creates the name exclusively (O_EXCL), so nothing planted
    // under it can be followed either.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failure(path, errno);

    int error = 0;
    // mkstemp creates the file with mode 0600, so fchmod widens it to the default; the chain stops
    // at the first failing step and keeps its errno.
    if (::fchmod(fd, defaultMode()) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // rename replaces the entry itself, a symbolic link included.
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    // The temporary file is removed whether the writing or the rename failed, so the target keeps
    // its old entry.
    if (error != 0) {
        ::unlink(temp.constData());
        return failure(path, error);
    }
    return QString();
}

} // namespace corvane
