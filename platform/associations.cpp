// SPDX-License-Identifier: MIT
#include "platform/associations.h"

#include "platform/mimepackage.h"

#include "platform/paths.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace corvane {

namespace {

const char ProgramName[] = "corvane";
const char JavaMimeType[] = "text/x-java";
const char ProjectMimeType[] = "application/x-vjp";
const char JavaEntry[] = "Tolvex.desktop";
const char ProjectEntry[] = "TolvexProject.desktop";
const char MimePackage[] = "corvane-vjp.xml";

// An argument of an Exec= command line: '%' doubled, and quoted with the
// four characters that stay special inside quotes escaped when it holds any
// reserved character.
QString quoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(QLatin1Char('%'), QLatin1String("%%"));
    bool needsQuotes = false;
    for (const QChar c : std::as_const(text)) {
        if (reserved.contains(c) || c.unicode() < 0x20) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(text)) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// A value of the string type in a desktop entry.
QString escapeDesktopString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray desktopEntry(const QString &name, const QString &program, const QString &options,
                        const char *mimeType, bool listedInMenus)
{
    const QString exec = quoteExecArgument(program) + options;
    QByteArray out = "[Desktop Entry]\n"
                     "Type=Application\n";
    out += "Name=" + name.toUtf8() + '\n';
    out += "Exec=" + escapeDesktopString(exec).toUtf8() + '\n';
    out += QByteArray("MimeType=") + mimeType + ";\n";
    out += "Terminal=false\n";
    if (!listedInMenus)
        out += "NoDisplay=true\n";
    return out;
}

QByteArray mimePackage()
{
    // The same file an installed copy puts into the system's MIME packages.
    return QByteArray(MimePackageXml);
}

// mimeapps.list with the given defaults set under [Default Applications];
// every other line stays as it was.
QByteArray withDefaults(const QByteArray &old,
                        const QList<std::pair<QByteArray, QByteArray>> &defaults)
{
    static const QByteArray group = "[Default Applications]";
    QList<QByteArray> lines = old.split('\n');
    if (old.endsWith('\n') || old.isEmpty())
        lines.removeLast();

    QList<bool> done(defaults.size(), false);
    bool inGroup = false;
    int groupsSeen = 0;
    qsizetype insertAt = -1; // after the first group's last key, or after its header
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray text = lines[i].trimmed();
        if (text.startsWith('[')) {
            inGroup = text == group;
            if (inGroup && ++groupsSeen == 1)
                insertAt = i + 1;
            continue;
        }
        const qsizetype eq = text.indexOf('=');
        if (!inGroup || text.startsWith('#') || eq < 0)
            continue;
        const QByteArray key = text.left(eq).trimmed();
        for (qsizetype d = 0; d < defaults.size(); ++d) {
            if (key == defaults[d].first) {
                lines[i] = defaults[d].first + '=' + defaults[d].second;
                done[d] = true;
            }
        }
        if (groupsSeen == 1)
            insertAt = i + 1;
    }

    QList<QByteArray> missing;
    for (qsizetype d = 0; d < defaults.size(); ++d) {
        if (!done[d])
            missing.append(defaults[d].first + '=' + defaults[d].second);
    }
    if (insertAt >= 0) {
        for (qsizetype m = 0; m < missing.size(); ++m)
            lines.insert(insertAt + m, missing[m]);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(group);
        lines.append(missing);
    }
    return lines.join('\n') + '\n';
}

// Writes only when the content differs; true when the file was written.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QByteArray old;
    const ReadResult read = readWholeFile(path, &old);
    if (read == ReadResult::Failed || (read == ReadResult::Ok && old == bytes))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return saveToFile(path, bytes).isEmpty();
}

} // namespace

AssociationResult writeFileAssociations(const QString &appDir)
{
    AssociationResult result;
    // Without the program's directory the commands would point nowhere, and
    // would still take the user's .java files from the program that has them.
    if (appDir.isEmpty() || !QDir::isAbsolutePath(appDir))
        return result;
    // An installed copy is known to the desktop through its install tree.
    if (!installedDataDirectory(appDir).isEmpty())
        return result;

    QString program = appDir;
    if (!program.endsWith(QLatin1Char('/')))
        program += QLatin1Char('/');
    program += QLatin1String(ProgramName);

    const QString applications = xdgDataHome() + QStringLiteral("/applications/");
    const bool javaEntry = writeIfChanged(applications + QLatin1String(JavaEntry),
                                          desktopEntry(QStringLiteral("Corvane"), program,
                                                       QStringLiteral(" %f"), JavaMimeType, true));
    const bool projectEntry =
        writeIfChanged(applications + QLatin1String(ProjectEntry),
                       desktopEntry(QStringLiteral("CorvaneProject"), program,
                                    QStringLiteral(" /p %f"), ProjectMimeType, false));
    result.desktopEntriesChanged = javaEntry || projectEntry;

    result.mimeTypesChanged = writeIfChanged(xdgDataHome() + QStringLiteral("/mime/packages/") +
                                                 QLatin1String(MimePackage),
                                             mimePackage());

    const QString mimeApps = xdgConfigHome() + QStringLiteral("/mimeapps.list");
    QByteArray old;
    if (readWholeFile(mimeApps, &old) != ReadResult::Failed) {
        writeIfChanged(mimeApps, withDefaults(old, {{JavaMimeType, JavaEntry},
                                                    {ProjectMimeType, ProjectEntry}}));
    }
    return result;
}

namespace {

// Runs a desktop database tool on one of the user's directories, detached
// and silent; without the tool nothing happens.
void runDetached(const QString &tool, const QString &directory)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProgram(program);
    process.setArguments({directory});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

} // namespace

void updateMimeDatabaseDetached()
{
    runDetached(QStringLiteral("update-mime-database"), xdgDataHome() + QStringLiteral("/mime"));
}

void updateDesktopDatabaseDetached()
{
    runDetached(QStringLiteral("update-desktop-database"),
                xdgDataHome() + QStringLiteral("/applications"));
}

} // namespace corvane
