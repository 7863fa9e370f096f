// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

// A project file (.vjp) is one path per line. Lines end at CR, CR LF or LF;
// only lines longer than 2 characters are entries, shorter ones are skipped.
QStringList parseProjectFile(const QByteArray &bytes);

// Every entry as one line ended by CR LF, in list order.
QByteArray serializeProjectFile(const QStringList &entries);

// Reads a project file, creating it empty when it does not exist (the way a
// project is started). Returns false, with a reason, when it cannot be created
// or read, or is not a regular file (a FIFO or a device is never read from);
// the entries are then left empty.
bool readProjectFile(const QString &path, QStringList *entries, QString *error = nullptr);

// Writes the list atomically. Returns the empty text or the reason it failed.
QString writeProjectFile(const QString &path, const QStringList &entries);

} // namespace corvane
