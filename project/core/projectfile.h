// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// One entry of a project file with the form its line was read in: UTF-8 when
// the line is valid UTF-8, otherwise byte for byte as Latin-1. It is written
// back in the same form, so an entry read from a file keeps its bytes.
struct ProjectEntry
{
    QString path;
    bool latin1 = false;

    // The entry's line as it stands in the file, without its line end.
    QByteArray bytes() const;
};

// A project file (.vjp) is one path per line. Lines end at CR, CR LF or LF;
// only lines longer than 2 characters are entries, shorter ones are skipped.
QList<ProjectEntry> parseProjectEntries(const QByteArray &bytes);
QStringList parseProjectFile(const QByteArray &bytes);

// Every entry as one line ended by CR LF, in list order. Paths given as plain
// text (names the program got from Qt, not from a project file) are UTF-8.
QByteArray serializeProjectEntries(const QList<ProjectEntry> &entries);
QByteArray serializeProjectFile(const QStringList &entries);

// Reads a project file, creating it empty when it does not exist (the way a
// project is started). Returns false, with a reason, when it cannot be created
// or read, or is not a regular file (a FIFO or a device is never read from);
// the entries are then left empty.
bool readProjectFile(const QString &path, QList<ProjectEntry> *entries, QString *error = nullptr);
bool readProjectFile(const QString &path, QStringList *entries, QString *error = nullptr);

// Writes the list atomically. Returns the empty text or the reason it failed.
QString writeProjectFile(const QString &path, const QList<ProjectEntry> &entries);
QString writeProjectFile(const QString &path, const QStringList &entries);

} // namespace corvane
