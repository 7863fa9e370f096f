// SPDX-License-Identifier: MIT
#include "platform/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace corvane {

namespace {
qint64 nanoseconds(const struct timespec &t)
{
    // Seconds are scaled to nanoseconds and the nanosecond part is added, so 2 s and 500 ns give
    // 2000000500.
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec);
}
} // namespace

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
    struct stat st
    {
    };
    // An empty path or a failed stat (missing file, no permission) returns the default stamp:
    // exists false and size -1.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

} // namespace corvane
