// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

// What a file looked like on disk when it was last read or written: enough to
// tell whether another program changed it since. Size and modification time
// alone miss a program that writes as many bytes and sets the time back; the
// status-change time cannot be set back, and a file replaced by a rename has
// another inode.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // modification time, nanoseconds since the epoch
    qint64 changedNs = 0;  // status-change time, nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at path now (exists is false for a missing path).
// Follows symbolic links, as reading and saving do.
FileStamp fileStamp(const QString &path);

} // namespace corvane
