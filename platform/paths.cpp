// SPDX-License-Identifier: MIT
#include "platform/paths.h"

#include "platform/privatedir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef CORVANE_DATA_FROM_APP_DIR
// The install tree's data directory relative to the application directory; installedDataDirectory
// joins and cleans it, so an application directory of /usr/libexec/corvane gives /usr/share.
#define CORVANE_DATA_FROM_APP_DIR "../../share"
#endif

namespace corvane {

QString ShortPath(const QString &path)
{
    // An empty path, a missing file and a link whose target is missing all give the empty text.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    return path;
}

QString AppDirShort()
{
    // Fixed for the whole run: worked out once.
    static const QString dir = [] {
        // When the link cannot be read the result is empty, and because the lambda runs once,
        // AppDirShort stays empty for the whole run.
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        return exe.isEmpty() ? QString() : ShortPath(QFileInfo(exe).absolutePath());
    }();
    return dir;
}

namespace {

// A usable value is cleaned, so "/tmp/cfg/" gives "/tmp/cfg"; the fallback is joined to the home
// path without cleaning.
QString xdgDir(const char *variable, const QString &fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // Relative values are invalid and must be ignored.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

} // namespace

QString xdgConfigHome()
{
    return xdgDir("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString xdgDataHome()
{
    return xdgDir("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString xdgCacheHome()
{
    return xdgDir("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

QString xdgStateHome()
{
    return xdgDir("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

namespace {

QString systemError(int error)
{
    return qt_error_string(error);
}

// Why runtimeDir cannot hold this user's private files, or the empty text.
QString runtimeDirectoryProblem(const QString &runtimeDir)
{
    if (runtimeDir.isEmpty())
        return QStringLiteral("XDG_RUNTIME_DIR is not set.");
    if (!QDir::isAbsolutePath(runtimeDir))
        return QStringLiteral("XDG_RUNTIME_DIR is not an absolute path.");
    struct stat st
    {
    };
    // stat follows links, so a runtime directory that is a link is judged by the directory it
    // points to.
    if (::stat(QFile::encodeName(runtimeDir).constData(), &st) != 0)
        return QStringLiteral("%1 cannot be examined: %2.").arg(runtimeDir, systemError(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a directory.").arg(runtimeDir);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user.").arg(runtimeDir);
    // 022 are the group and other write bits: modes 0700 and 0755 pass, 0775 and 0777 fail.
    if ((st.st_mode & 022) != 0)
        return QStringLiteral("%1 may be written by other users.").arg(runtimeDir);
    return {};
}

const QString RunDirectoryName = QStringLiteral("corvane");

} // namespace

PrivateDirectory chooseRunDirectory(const QString &runtimeDir, const QString &cacheHome)
{
    // A runtime directory that passes the checks but whose "corvane" subdirectory cannot be made
    // private still falls back to the cache directory, and the runtime error text is dropped.
    if (runtimeDirectoryProblem(runtimeDir).isEmpty()) {
        const QString dir = QDir::cleanPath(runtimeDir) + QLatin1Char('/') + RunDirectoryName;
        if (makePrivateDirectory(dir).isEmpty())
            return {dir, {}};
    }
    const QString dir = QDir::cleanPath(cacheHome) + QLatin1Char('/') + RunDirectoryName;
    // cacheHome is made first with the default mode, so only the "corvane" directory inside it is
    // forced to 0700, and a failure here gets its own message.
    if (!QDir().mkpath(cacheHome)) {
        return {dir, QStringLiteral("The cache directory %1 could not be created.")
                         .arg(QDir::cleanPath(cacheHome))};
    }
    return {dir, makePrivateDirectory(dir)};
}

PrivateDirectory userRunDirectory()
{
    return chooseRunDirectory(qEnvironmentVariable("XDG_RUNTIME_DIR"), xdgCacheHome());
}

PrivateDirectory makeInstanceDirectory(const QString &base, qint64 pid)
{
    const QString own = QString::number(pid);
    // Only real directories named by a process id that has ended: the
    // leftovers of instances that did not end normally.
    const QFileInfoList entries =
        QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        bool numeric = false;
        name.toLongLong(&numeric);
        // A name counts as a process id when toLongLong parses all of it, so "1234" is checked
        // against /proc/1234 while "1234a" is left alone. Directories of running processes and
        // this process's own directory are kept.
        if (numeric && name != own && !QFileInfo::exists(QStringLiteral("/proc/") + name))
            QDir(entry.filePath()).removeRecursively();
    }
    const QString dir = base + QLatin1Char('/') + own;
    return {dir, makePrivateDirectory(dir)};
}

namespace {

// The instance directory once made, removed when the program ends.
struct InstanceDirectory
{
    // Serialises the first creation, so two threads cannot each make and store a directory.
    QMutex mutex;
    QString path;
    // Runs during static destruction after main returns, removing the directory and everything in
    // it.
    ~InstanceDirectory()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

} // namespace

PrivateDirectory instanceRunDirectory()
{
    static InstanceDirectory instance;
    const QMutexLocker lock(&instance.mutex);
    // Once stored, the path is returned without checking again that it still exists.
    if (!instance.path.isEmpty())
        return {instance.path, {}};
    const PrivateDirectory base = userRunDirectory();
    // Nothing is stored on failure, so the next call tries again. The reported path is where the
    // instance directory would have been.
    if (!base.ok())
        return {base.path + QLatin1Char('/') + QString::number(::getpid()), base.error};
    const PrivateDirectory made = makeInstanceDirectory(base.path, ::getpid());
    if (made.ok())
        instance.path = made.path;
    return made;
}

QString installedDataDirectory(const QString &appDir)
{
    // AppDirShort gives the empty text when /proc/self/exe cannot be read, and that case ends here
    // too.
    if (appDir.isEmpty() || !QDir::isAbsolutePath(appDir))
        return {};
    const QString data =
        QDir::cleanPath(appDir + QLatin1Char('/') + QLatin1String(CORVANE_DATA_FROM_APP_DIR));
    // The installed desktop entry marks an install tree; a build directory has no such file beside
    // it.
    if (!QFileInfo(data + QStringLiteral("/applications/Tolvex.desktop")).isFile())
        return {};
    return data;
}

} // namespace corvane
