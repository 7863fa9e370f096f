// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace corvane {

// Replaces the whole file and reports success only once the bytes are on
// the disk (flushed and fsync'd). Normally the bytes go to a temporary file
// that is renamed over the old one. Where that would change the file's owner
// or group or split its hard links, or where the folder does not let us
// create the temporary file, the file is written in place instead, after a
// safety copy beside it (or in the cache directory) and a record of that
// copy (safetycopy.h) are on the disk; a failed in-place write puts the old
// bytes back, and a save cut off by a crash leaves copy and record for the
// user to decide. A symbolic link is kept: its target is written. A target
// that is there but is not a regular file (a directory, a FIFO, a device) is
// refused. On any failure the old file stays as it was, with its
// permissions. Returns the empty text on success, otherwise one sentence that
// names the path once and says why.
QString saveToFile(const QString &path, const QByteArray &bytes);

// Why saveToFile would refuse path before writing anything: no name, or a
// target (links followed) that is not a regular file. Empty when a save may
// be tried, so a caller can say so before asking anything else.
QString saveTargetRefusal(const QString &path);

// Reads a whole regular file, telling a missing file from one that cannot be
// read. Never blocks on a FIFO or a device and never reads more than the
// size the file had when it was opened: anything but a regular file, and a
// file larger than maxSize (when maxSize >= 0), is Failed. bytes is set only
// on Ok; reason, when given, gets a short text saying why on Failed
// ("Not a regular file", "Permission denied", ...).
enum class ReadResult
{
    Ok,
    Missing,
    Failed
};
ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *reason = nullptr,
                         qint64 maxSize = -1);

} // namespace corvane
