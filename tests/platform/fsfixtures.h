// SPDX-License-Identifier: MIT
#pragma once

// File-system fixtures shared by the tests: a small disk that is full, FIFOs,
// and a guard that turns a hang into a failure.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

// Ends the test process with SIGALRM when the guarded code has not returned
// within the deadline, so a read that blocks fails the run instead of
// hanging it.
class HangGuard
{
public:
    explicit HangGuard(unsigned seconds = 30)
    {
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool isFifo(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A 64 KB tmpfs mounted on a fresh directory. Put the files a test needs on
// it, then fill() takes every block that is left. Mounting needs root:
// isMounted() is false where it is refused.
class FullDisk
{
public:
    FullDisk()
    {
        if (m_dir.isValid())
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                                "size=64k,mode=0755") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    static QString fillerName() { return QStringLiteral(".filler"); }

    // True once a write of even one byte fails for want of space. With
    // spareBlocks, that many 4 KB blocks are given back afterwards (room for
    // a lock file, say).
    bool fill(int spareBlocks = 0) const
    {
        const QString spare = filePath(QStringLiteral(".spare"));
        if (spareBlocks > 0) {
            QFile file(spare);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(QByteArray(spareBlocks * 4096, 's')) != spareBlocks * 4096)
                return false;
        }
        const int fd = ::open(QFile::encodeName(filePath(fillerName())).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'f');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size()) {
        }
        // What a short last write left of a block, byte by byte.
        while (::write(fd, "f", 1) == 1) {
        }
        const int error = errno;
        ::close(fd);
        return error == ENOSPC && (spareBlocks == 0 || QFile::remove(spare));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace testing
