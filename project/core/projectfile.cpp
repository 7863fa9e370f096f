// SPDX-License-Identifier: MIT
#include "project/core/projectfile.h"

#include "platform/savefile.h"
#include "platform/textdecode.h"

#include <QFile>

namespace corvane {

namespace {

// An entry is a path: a byte order mark in front of it is no part of it.
ProjectEntry decodeLine(const QByteArray &line)
{
    // A line is UTF-8 only when all of it is valid UTF-8; otherwise every byte is read as Latin-1.
    bool utf8 = false;
    ProjectEntry entry{decodeUtf8OrLatin1(line, &utf8), false};
    entry.latin1 = !utf8;
    // A mark in Latin-1 form reads as three other characters, so only UTF-8 lines can start with
    // U+FEFF. A removed mark is not written back by bytes().
    if (utf8 && entry.path.startsWith(QChar(0xfeff)))
        entry.path.remove(0, 1);
    return entry;
}

QList<ProjectEntry> asUtf8Entries(const QStringList &paths)
{
    QList<ProjectEntry> entries;
    entries.reserve(paths.size());
    // Paths given as plain text are always stored in UTF-8 form.
    for (const QString &p : paths)
        entries.append(ProjectEntry{p, false});
    return entries;
}

QStringList pathsOf(const QList<ProjectEntry> &entries)
{
    QStringList paths;
    paths.reserve(entries.size());
    for (const ProjectEntry &e : entries)
        paths << e.path;
    return paths;
}

} // namespace

QByteArray ProjectEntry::bytes() const
{
    // A Latin-1 entry took one character per byte, so toLatin1 gives back the bytes it was read
    // from.
    return latin1 ? path.toLatin1() : path.toUtf8();
}

QList<ProjectEntry> parseProjectEntries(const QByteArray &bytes)
{
    QList<ProjectEntry> entries;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // The loop runs on to i == n with a '\n' in place of the missing end, so a last line that has
    // no line end still counts.
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        const char c = end ? '\n' : bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const QByteArray line = bytes.mid(start, i - start);
        // Only the empty piece at the very end is skipped here, as after a final line end or in an
        // empty file. Empty lines in between still reach the size check below.
        if (!end || !line.isEmpty()) {
            ProjectEntry entry = decodeLine(line);
            // The length is counted in characters after any mark is removed: "a.c" is kept and
            // "ab" is dropped.
            if (entry.path.size() > 2)
                entries << std::move(entry);
        }
        // CR LF counts as one line end. "a\r\r\nb" gives the lines "a", "" and "b".
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    return entries;
}

QStringList parseProjectFile(const QByteArray &bytes)
{
    return pathsOf(parseProjectEntries(bytes));
}

QByteArray serializeProjectEntries(const QList<ProjectEntry> &entries)
{
    QByteArray out;
    for (const ProjectEntry &e : entries)
        out += e.bytes() + "\r\n";
    return out;
}

QByteArray serializeProjectFile(const QStringList &entries)
{
    return serializeProjectEntries(asUtf8Entries(entries));
}

bool readProjectFile(const QString &path, QList<ProjectEntry> *entries, QString *error)
{
    // Cleared first, so that every failing path leaves the entries empty.
    entries->clear();
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return failed(QStringLiteral("No file name was given"));
    QByteArray bytes;
    QString reason;
    switch (readWholeFile(path, &bytes, &reason)) {
    case ReadResult::Ok:
        *entries = parseProjectEntries(bytes);
        return true;
    case ReadResult::Failed:
        // A FIFO or a device gives an empty project instead of a hang.
        return failed(reason);
    case ReadResult::Missing:
        break;
    }
    // A project is started by naming a file that is not there yet.
    QFile file(path);
    // NewOnly fails instead of truncating when a file has turned up since the read; the new file
    // is then closed empty.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(file.errorString());
    return true;
}

bool readProjectFile(const QString &path, QStringList *entries, QString *error)
{
    QList<ProjectEntry> read;
    const bool ok = readProjectFile(path, &read, error);
    *entries = pathsOf(read);
    return ok;
}

QString writeProjectFile(const QString &path, const QList<ProjectEntry> &entries)
{
    return saveToFile(path, serializeProjectEntries(entries));
}

QString writeProjectFile(const QString &path, const QStringList &entries)
{
    return writeProjectFile(path, asUtf8Entries(entries));
}

} // namespace corvane
