// SPDX-License-Identifier: MIT
#include "tools/core/toolfiles.h"

#include "platform/paths.h"
#include "platform/savefile.h"
#include "platform/textdecode.h"
#include "tools/core/runstatus.h"

#include <QFile>

namespace corvane {

namespace {
// Holds one process-wide string; an empty one means no override is set.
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

// Trailing slashes are stripped so companionProgram's added '/' is not doubled: "/opt/x//" becomes
// "/opt/x". A lone "/" is kept, and empty text clears the override.
void setToolAppDir(const QString &directory)
{
    QString dir = directory;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    appDirOverride() = dir;
}

// The same path toolOutputProblem probes, plus ".status", is where the status file goes.
QString toolOutputFile()
{
    return instanceRunDirectory().path + QStringLiteral("/Temp");
}

QString toolScratchDirectory()
{
    return instanceRunDirectory().path + QStringLiteral("/classes");
}

QString toolOutputProblem()
{
    // The directory is checked before the write probe, since the probe path lies inside it.
    const PrivateDirectory dir = instanceRunDirectory();
    if (!dir.ok())
        return QStringLiteral("The tool was not run: there is no private directory for its "
                              "output. ") +
               dir.error;
    // A full disk would otherwise swallow the output (and the exit status)
    // without a word: try a write where the status file goes.
    const QString probe = statusFileOf(dir.path + QStringLiteral("/Temp"));
    // The probe writes "-\n", which parseExitStatus rejects, so a leftover probe never reads as a
    // status. The flush makes a full disk fail here rather than later.
    QFile file(probe);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write("-\n", 2) == 2 && file.flush();
    // The error text is taken before close and remove can replace it.
    const QString error = file.errorString();
    file.close();
    // Removed whether or not the write succeeded.
    QFile::remove(probe);
    if (!written)
        return QStringLiteral("The tool was not run: its output cannot be written in %1: %2.")
            .arg(dir.path, error);
    return {};
}

QString companionProgram(const QString &name)
{
    return toolAppDir() + QLatin1Char('/') + name;
}

std::optional<QByteArray> readToolOutputBytes()
{
    QByteArray bytes;
    // Any ReadResult other than Ok gives nullopt.
    if (readWholeFile(toolOutputFile(), &bytes) != ReadResult::Ok)
        return std::nullopt;
    return bytes;
}

std::optional<QString> readToolOutput()
{
    const std::optional<QByteArray> bytes = readToolOutputBytes();
    if (!bytes)
        return std::nullopt;
    return decodeUtf8OrLatin1(*bytes);
}

} // namespace corvane
