// SPDX-License-Identifier: MIT
#include "platform/privatedir.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// Creates path and whatever is missing above it. 0 or the errno.
int createChain(const QString &path)
{
    // mkdir is tried first. EEXIST counts as success even when a file has that name; the later
    // open with O_DIRECTORY is what refuses it.
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    // On ENOENT the parent is made recursively, then mkdir is retried. For a missing /a/b/c where
    // only / exists, the calls make /a, then /a/b, then /a/b/c, each with mode 0700.
    const QString parent = QDir::cleanPath(path + QStringLiteral("/.."));
    // Cleaning "/" plus "/.." gives "/" again, so the recursion stops at the root.
    if (parent == path)
        return ENOENT;
    if (const int error = createChain(parent))
        return error;
    if (::mkdir(name.constData(), 0700) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

} // namespace

QString makePrivateDirectory(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("No folder was given.");
    // The path is made absolute and cleaned so the parent walk in createChain always ends at "/".
    const QString dir = QDir::cleanPath(QDir(path).absolutePath());
    if (const int error = createChain(dir))
        return QStringLiteral("The folder %1 could not be created: %2.")
            .arg(dir, qt_error_string(error));
    // Opened without following a link, so the checks and the mode change
    // apply to the very folder that will be used.
    const QByteArray name = QFile::encodeName(dir);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // O_NOFOLLOW makes a final link fail with ELOOP, and a non-directory fails with ENOTDIR;
        // both are reported as not a folder.
        if (error == ENOTDIR || error == ELOOP)
            return QStringLiteral("%1 is not a folder.").arg(dir);
        return QStringLiteral("The folder %1 cannot be opened: %2.")
            .arg(dir, qt_error_string(error));
    }
    QString problem;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("The folder %1 cannot be examined: %2.")
                      .arg(dir, qt_error_string(errno));
    else if (st.st_uid != ::geteuid())
        problem = QStringLiteral("The folder %1 belongs to another user.").arg(dir);
    else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        problem = QStringLiteral("The folder %1 could not be made private: %2.")
                      .arg(dir, qt_error_string(errno));
    ::close(fd);
    if (!problem.isEmpty())
        return problem;
    // The write check comes after the mode has been set, and it goes by the path.
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("The folder %1 cannot be written: %2.")
            .arg(dir, qt_error_string(errno));
    return QString();
}

} // namespace corvane
