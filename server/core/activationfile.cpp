// SPDX-License-Identifier: MIT
#include "activationfile.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace quorlit {

namespace {

// The bus splits Exec= like a shell: quote a path that holds anything but
// plain characters.
QString quoteForExec(const QString &path)
{
    // A character counts as plain when it is a letter, a digit or one of the listed marks.
    // "/usr/bin/quorlit" goes out unchanged, while a path that holds a space is quoted.
    const bool plain = std::all_of(path.cbegin(), path.cend(), [](QChar ch) {
        return ch.isLetterOrNumber() || QStringLiteral("_./+,:=@%-").contains(ch);
    });
    // An empty path is quoted as well, so Exec= gets '' instead of nothing.
    if (plain && !path.isEmpty())
        return path;
    QString quoted = path;
    // Nothing escapes inside single quotes, so each ' closes the quote, adds an escaped quote and
    // opens a new one: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

QString activationFilePath()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored just like an unset one.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/dbus-1/services/") + QLatin1String(BusName) +
           QStringLiteral(".service");
}

QString activationFileText(const QString &program)
{
    return QStringLiteral("[D-BUS Service]\nName=") + QLatin1String(BusName) +
           QStringLiteral("\nExec=") + quoteForExec(program) + u'\n';
}

QString writeActivationFile(const QString &program)
{
    const QString path = activationFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the directory of %1").arg(path);
    // saveToFile's text is passed straight back, and an empty text means success.
    return corvane::saveToFile(path, activationFileText(program).toUtf8());
}

} // namespace quorlit
