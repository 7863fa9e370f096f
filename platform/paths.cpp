// SPDX-License-Identifier: MIT
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

QString ShortPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    return path;
}

QString AppDirShort()
{
    // Fixed for the whole run: worked out once.
    static const QString dir = [] {
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        return exe.isEmpty() ? QString() : ShortPath(QFileInfo(exe).absolutePath());
    }();
    return dir;
}

namespace {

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

} // namespace corvane
