// SPDX-License-Identifier: MIT
#include "tools/core/toolfiles.h"

#include "platform/paths.h"

namespace corvane {

namespace {
QString &appDirOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString toolAppDir()
{
    const QString &dir = appDirOverride();
    return dir.isEmpty() ? AppDirShort() : dir;
}

void setToolAppDir(const QString &directory)
{
    QString dir = directory;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    appDirOverride() = dir;
}

QString toolOutputFile()
{
    return toolAppDir() + QStringLiteral("/Temp");
}

QString companionProgram(const QString &name)
{
    return toolAppDir() + QLatin1Char('/') + name;
}

} // namespace corvane
