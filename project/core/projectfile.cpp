// SPDX-License-Identifier: MIT
#include "project/core/projectfile.h"

#include "platform/savefile.h"
#include "platform/textdecode.h"

#include <QFile>

namespace corvane {

namespace {

// An entry is a path: a byte order mark in front of it is no part of it.
QString decodeLine(const QByteArray &line)
{
    QString text = decodeUtf8OrLatin1(line);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

} // namespace

QStringList parseProjectFile(const QByteArray &bytes)
{
    QStringList entries;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        const char c = end ? '\n' : bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const QByteArray line = bytes.mid(start, i - start);
        if (!end || !line.isEmpty()) {
            const QString entry = decodeLine(line);
            if (entry.size() > 2)
                entries << entry;
        }
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    return entries;
}

QByteArray serializeProjectFile(const QStringList &entries)
{
    QByteArray out;
    for (const QString &e : entries)
        out += e.toUtf8() + "\r\n";
    return out;
}

bool readProjectFile(const QString &path, QStringList *entries, QString *error)
{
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
        *entries = parseProjectFile(bytes);
        return true;
    case ReadResult::Failed:
        // A FIFO or a device gives an empty project instead of a hang.
        return failed(reason);
    case ReadResult::Missing:
        break;
    }
    // A project is started by naming a file that is not there yet.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(file.errorString());
    return true;
}

QString writeProjectFile(const QString &path, const QStringList &entries)
{
    return saveToFile(path, serializeProjectFile(entries));
}

} // namespace corvane
