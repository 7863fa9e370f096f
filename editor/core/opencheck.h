// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

// Why a named file cannot be opened in a document window, found before it is
// read.
enum class OpenRefusal
{
    None,
    Missing,
    NotARegularFile, // a directory, a FIFO, a device: nothing to read as text
    TooLarge         // over MaxOpenFileSize
};

struct OpenCheck
{
    OpenRefusal refusal = OpenRefusal::None;
    qint64 size = -1;
};

// Checks path for the open commands: a regular file (symbolic links
// followed) of at most MaxOpenFileSize bytes.
OpenCheck checkFileToOpen(const QString &path);

// One sentence naming the file and why it was not opened; reason is a read
// failure's own text, used when the check itself found nothing wrong.
QString openRefusalText(const QString &path, const OpenCheck &check,
                        const QString &reason = QString());

} // namespace corvane
