#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Replaces the whole file atomically (QSaveFile): on failure the old file
// stays as it was, with its permissions. Returns the empty text on success,
// otherwise a sentence naming what went wrong.
QString saveToFile(const QString &path, const QByteArray &bytes);

// Reads a whole file, telling a missing file from one that cannot be read.
enum class ReadResult
{
    Ok,
    Missing,
    Failed
};
ReadResult readWholeFile(const QString &path, QByteArray *bytes);

} // namespace corvane
