// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

// What a file looked like on disk when it was last read or written: enough to
// tell whether another program changed it since.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // modification time, nanoseconds since the epoch

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at path now (exists is false for a missing path).
// Follows symbolic links, as reading and saving do.
FileStamp fileStamp(const QString &path);

} // namespace corvane
