#include "platform/savefile.h"

#include <QFile>

#include <QSaveFile>

namespace corvane {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("The file %1 could not be saved: %2.").arg(path, reason);
}

} // namespace

QString saveToFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return QStringLiteral("The file could not be saved: no file name was given.");
    // No direct-write fallback: a save that cannot be atomic fails instead.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return QString();
}

ReadResult readWholeFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    *bytes = file.readAll();
    return file.error() == QFile::NoError ? ReadResult::Ok : ReadResult::Failed;
}

} // namespace corvane
