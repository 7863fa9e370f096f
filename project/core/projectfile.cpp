#include "project/core/projectfile.h"

#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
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
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadWrite)) {
        // A file that exists but cannot be written may still be read.
        if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    *entries = parseProjectFile(file.readAll());
    return true;
}

QString writeProjectFile(const QString &path, const QStringList &entries)
{
    return saveToFile(path, serializeProjectFile(entries));
}

} // namespace corvane
