// SPDX-License-Identifier: MIT
#include "platform/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace corvane {

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    return stamp;
}

} // namespace corvane
