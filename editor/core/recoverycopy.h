// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/textform.h"
#include "platform/filestamp.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QString>

namespace corvane {

// What a recovery copy keeps of a document with unsaved changes, so that its
// text can be brought back after the IDE ended without the close prompt (a
// crash, a kill, a power cut).
struct RecoveryCopy
{
    QString title;           // the window's title when the copy was written
    QByteArray filePathName; // its file's absolute path, byte for byte; empty when untitled
    TextForm form;           // how the text is written when it is saved
    FileStamp stamp;         // the file as the document last read or wrote it
    QDateTime written;       // when the copy was written (UTC)
    QString text;            // the whole text, a line end as '\n'

    // Which stamp fields the copy held (set when it is read back): a field
    // that a copy does not hold never counts as changed.
    QByteArrayList stampFields;

    // The file's path as text; empty when untitled.
    QString filePath() const;
    // Whether filePath() names the very file: false for a name that is not
    // valid UTF-8, which no text can name exactly.
    bool filePathIsExact() const;
    // The path, or "Untitled".
    QString displayName() const;
};

// The file that a document window's title names, absolute and as bytes:
// empty for "Untitled" and "Untitled:" followed by a number, the titles of
// documents that were never saved.
QByteArray recoveryFilePathName(const QString &title);

// The bytes of a recovery file: a first line that says what it is, named
// header fields (unknown ones are skipped when read, missing stamp fields
// are tolerated), the text as UTF-8, and a checksum over all of it.
QByteArray encodeRecoveryCopy(const RecoveryCopy &copy);

// A copy read back. A file that is not a whole, undamaged recovery copy
// never gives text: error says, in a few words, what is wrong with it.
struct RecoveryRead
{
    RecoveryCopy copy;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Everything, checksum included.
RecoveryRead decodeRecoveryCopy(const QByteArray &bytes);
// The header fields only (no text), from the first bytes of a file of
// fileSize bytes; a file cut short or grown is told by its size. Quick, for
// listing many copies; the checksum is checked when the text is read.
RecoveryRead decodeRecoveryHeader(const QByteArray &start, qint64 fileSize);

RecoveryRead readRecoveryCopy(const QString &path);
RecoveryRead readRecoveryHeader(const QString &path);

// How the document's file is now, compared with the stamp of the copy.
enum class OriginalState
{
    Untitled,      // never saved: there is no file
    Unchanged,     // as the document last read or wrote it
    ChangedOnDisk, // another program wrote it (or made it) since
    Missing,       // deleted or moved
    NowAFolder,    // its path names a folder now
    NotAFile,      // its path names something else that is not a regular file
    NameNotUtf8,   // its name is not valid UTF-8: the text is recovered untitled
};

OriginalState originalState(const RecoveryCopy &copy);

// A few words for a list of copies; empty for Untitled and Unchanged.
QString describeOriginalState(OriginalState state);

} // namespace corvane
