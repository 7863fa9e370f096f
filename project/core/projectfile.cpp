#include "project/core/projectfile.h"

#include "platform/savefile.h"

#include <QFile>
#include <QStringDecoder>

namespace corvane {

namespace {

QString decodeLine(const QByteArray &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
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
