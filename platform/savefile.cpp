// SPDX-License-Identifier: MIT
#include "platform/savefile.h"

#include "platform/paths.h"
#include "platform/safetycopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("The file %1 could not be saved: %2.").arg(path, reason);
}

QString errnoText(int error)
{
    return qt_error_string(error);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Owns a file descriptor; close() reports the error some file systems only
// give there.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { close(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    void reset(int fd)
    {
        close();
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int m_fd = -1;
};

// 0 on success, otherwise the errno of the failing step.
int writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

// Reads up to size bytes from the start; fewer when the file ended sooner.
int readUpTo(int fd, qint64 size, QByteArray *out)
{
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data.data() + done, size_t(size - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += n;
    }
    data.truncate(qsizetype(done));
    *out = data;
    return 0;
}

// The bytes become the whole content of the open file, on the disk.
int replaceContent(int fd, const QByteArray &bytes)
{
    if (const int error = writeAll(fd, bytes))
        return error;
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// A new file named prefix + a random suffix in dir, created with the mode
// given (less the umask). 0 or the errno.
int createUnique(const QString &dir, const QString &prefix, mode_t mode, Fd *fd, QString *created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = dir + QLatin1Char('/') + prefix +
                             QString::number(QRandomGenerator::global()->generate64(), 36);
        const int f =
            ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (f >= 0) {
            fd->reset(f);
            *created = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

void removeFile(const QString &path)
{
    ::unlink(encoded(path).constData());
}

// Makes a rename in dir durable; a file system that cannot is not an error.
void syncDirectory(const QString &dir)
{
    Fd fd(::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::fsync(fd.get());
}

// The file a save writes: the end of a chain of symbolic links (which stay
// links), the path itself otherwise.
QString resolveTarget(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: the save creates the file it names.
    QString target = info.symLinkTarget();
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

QString folderNotWritable(const QString &dir)
{
    return QStringLiteral("the folder %1 is not writable").arg(dir);
}

// Writes the old bytes to a private file beside the target, or in the cache
// directory when its folder refuses. 0 or the errno of the last attempt.
int makeSafetyCopy(const QString &target, const QByteArray &old, QString *copy)
{
    const QFileInfo info(target);
    const QString cacheDir = xdgCacheHome() + QStringLiteral("/20211796");
    const QString places[] = {info.absolutePath(), cacheDir};
    int error = 0;
    for (const QString &dir : places) {
        if (dir == cacheDir)
            QDir().mkpath(cacheDir);
        Fd fd;
        // Cut so that the name stays within the file system's limit.
        const QString prefix =
            QLatin1Char('.') + info.fileName().left(100) + QStringLiteral(".copy-");
        error = createUnique(dir, prefix, 0600, &fd, copy);
        if (error)
            continue;
        error = writeAll(fd.get(), old);
        if (!error && ::fsync(fd.get()) != 0)
            error = errno;
        if (!error && fd.close() != 0)
            error = errno;
        if (!error) {
            // Its name too must be on the disk before the file is touched.
            syncDirectory(dir);
            return 0;
        }
        removeFile(*copy);
    }
    copy->clear();
    return error;
}

// Overwrites the file where it is, so its inode, owner, group, links and
// mode stay. Taken where a replace would lose one of them.
QString writeInPlace(const QString &path, const QString &target, const QByteArray &bytes)
{
    Fd fd(::open(encoded(target).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        return failure(path, errnoText(errno));
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return failure(path, errnoText(errno));
    if (!S_ISREG(st.st_mode))
        return failure(path, QStringLiteral("it is not a regular file"));
    QByteArray old;
    if (const int error = readUpTo(fd.get(), st.st_size, &old))
        return failure(path, errnoText(error));

    // The copy and the record that names it are on the disk before the file
    // is touched: a save cut off from here on leaves both, and the next open
    // of the file or the next start offers to put the copy back.
    QString copy;
    if (const int error = makeSafetyCopy(target, old, &copy)) {
        return failure(path, QStringLiteral("no safety copy of its old content could be made (%1)")
                                 .arg(errnoText(error)));
    }
    SafetyCopyRecord record;
    if (const QString why =
            record.create(target, copy, quint64(st.st_dev), quint64(st.st_ino), old.size(), bytes);
        !why.isEmpty()) {
        removeFile(copy);
        return failure(path, why);
    }
    const int error = replaceContent(fd.get(), bytes);
    if (error == 0) {
        removeFile(copy);
        record.remove();
        return QString();
    }
    if (replaceContent(fd.get(), old) == 0) {
        removeFile(copy);
        record.remove();
        return failure(path, errnoText(error) + QStringLiteral("; its old content was put back"));
    }
    return failure(path, errnoText(error) + QStringLiteral("; its old content is kept in ") + copy);
}

} // namespace

QString saveTargetRefusal(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("The file could not be saved: no file name was given.");
    struct stat st
    {
    };
    if (::stat(encoded(resolveTarget(path)).constData(), &st) != 0)
        return QString();
    if (S_ISDIR(st.st_mode))
        return failure(path, errnoText(EISDIR));
    // A FIFO, a socket or a device would be replaced by a plain file.
    if (!S_ISREG(st.st_mode))
        return failure(path, QStringLiteral("it is not a regular file"));
    return QString();
}

QString saveToFile(const QString &path, const QByteArray &bytes)
{
    if (const QString refusal = saveTargetRefusal(path); !refusal.isEmpty())
        return refusal;
    const QString target = resolveTarget(path);
    const QString dir = QFileInfo(target).absolutePath();

    struct stat old
    {
    };
    const bool exists = ::stat(encoded(target).constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failure(path, errnoText(errno));
    // Changed into something else since the look above.
    if (exists && !S_ISREG(old.st_mode))
        return failure(path, QStringLiteral("it is not a regular file"));
    // A rename would split the links: the other names would keep the old text.
    if (exists && old.st_nlink > 1)
        return writeInPlace(path, target, bytes);

    // The usual way: QSaveFile writes a temporary file beside the target and
    // renames it over the old one. Its commit() ignores a failing last flush,
    // so the bytes are flushed and fsync'd here before it is asked to commit.
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        const QString reason = file.errorString();
        if (::access(encoded(dir).constData(), W_OK | X_OK) != 0)
            return exists ? writeInPlace(path, target, bytes)
                          : failure(path, folderNotWritable(dir));
        return failure(path, reason);
    }

    if (exists) {
        struct stat mine
        {
        };
        const bool sameOwner = ::fstat(file.handle(), &mine) == 0 && mine.st_uid == old.st_uid &&
                               mine.st_gid == old.st_gid;
        // Only a privileged user can give a file away; otherwise the replaced
        // file would change hands, so it is written where it is.
        if (!sameOwner && ::fchown(file.handle(), old.st_uid, old.st_gid) != 0) {
            file.cancelWriting();
            return writeInPlace(path, target, bytes);
        }
        // After the chown, which clears set-id bits.
        if (::fchmod(file.handle(), old.st_mode & 07777) != 0) {
            const int error = errno;
            file.cancelWriting();
            return failure(path, errnoText(error));
        }
    }

    QString reason;
    if (file.write(bytes) != bytes.size() || !file.flush())
        reason = file.errorString();
    else if (::fsync(file.handle()) != 0)
        reason = errnoText(errno);
    if (!reason.isEmpty()) {
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    syncDirectory(dir);
    return QString();
}

ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *reason, qint64 maxSize)
{
    const auto failed = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return ReadResult::Failed;
    };
    if (path.isEmpty())
        return ReadResult::Missing;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    Fd fd(::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        return failed(errnoText(errno));
    }
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return failed(errnoText(errno));
    // FIFOs, sockets and devices would block or never end.
    if (!S_ISREG(st.st_mode))
        return failed(QStringLiteral("Not a regular file"));
    if (maxSize >= 0 && st.st_size > maxSize)
        return failed(QStringLiteral("Larger than %1 bytes").arg(maxSize));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags == -1 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        return failed(errnoText(errno));
    QByteArray data;
    if (const int error = readUpTo(fd.get(), st.st_size, &data))
        return failed(errnoText(error));
    *bytes = data;
    return ReadResult::Ok;
}

} // namespace corvane
