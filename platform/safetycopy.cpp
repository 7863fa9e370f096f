// SPDX-License-Identifier: MIT
#include "platform/safetycopy.h"

#include "platform/paths.h"
#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvane {

namespace {

// Records are found by this suffix; a file under any other name in the folder is never read as a
// record.
const QString RecordSuffix = QStringLiteral(".record");
// A record while it is written.
const QString PartSuffix = QStringLiteral(".part");

// Turns a path into the bytes that the POSIX calls below take, in the file-name encoding Qt uses.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString errnoText(int error)
{
    return qt_error_string(error);
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A locked record file; the lock goes with the descriptor.
class LockedRecord
{
public:
    // Non-blocking: false when the file is gone or another process holds it.
    bool take(const QString &path, int lockType)
    {
        // O_NOFOLLOW makes the open fail when a symbolic link stands in the record's place, so a
        // lock is never taken on the file a link points to.
        m_fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        if (::flock(m_fd, lockType | LOCK_NB) != 0) {
            ::close(std::exchange(m_fd, -1));
            return false;
        }
        return true;
    }
    ~LockedRecord()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockedRecord() = default;
    LockedRecord(const LockedRecord &) = delete;
    LockedRecord &operator=(const LockedRecord &) = delete;

private:
    int m_fd = -1;
};

// Loops over short writes and retries after EINTR; returns 0, or the errno of the failing write.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// Makes the rename of a record durable; a folder that cannot be opened or synced is silently
// passed over.
void syncDirectory(const QString &dir)
{
    const int fd = ::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QByteArray field(const char *key, const QByteArray &value)
{
    return QByteArray(key) + '=' + value + '\n';
}

// The path's bytes are percent-encoded except '/', so a name holding '\n' or '=' cannot split a
// line or a key: "/tmp/a b" becomes "/tmp/a%20b".
QByteArray pathField(const char *key, const QString &path)
{
    return field(key, encoded(path).toPercentEncoding("/"));
}

QByteArray numberField(const char *key, quint64 value)
{
    return field(key, QByteArray::number(value));
}

// Lines without '=' or with an empty key are skipped, and a repeated key keeps its last value. A
// missing field leaves its value 0 or empty, so only the two paths decide whether the record is
// usable.
bool parseRecord(const QByteArray &bytes, InterruptedSave *save)
{
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            fields.insert(line.left(eq), line.mid(eq + 1));
    }
    const auto path = [&](const char *key) {
        return QFile::decodeName(QByteArray::fromPercentEncoding(fields.value(key)));
    };
    save->target = path("target");
    save->copy = path("copy");
    save->device = fields.value("device").toULongLong();
    save->inode = fields.value("inode").toULongLong();
    save->oldSize = fields.value("oldSize").toLongLong();
    save->newSize = fields.value("newSize").toLongLong();
    save->newHash = QByteArray::fromHex(fields.value("newSha256"));
    save->started =
        QDateTime::fromString(QString::fromLatin1(fields.value("started")), Qt::ISODateWithMs);
    return QDir::isAbsolutePath(save->target) && QDir::isAbsolutePath(save->copy);
}

// The safety copy's content, only from a plain file of ours of the size the
// record gives: anything else in its place is not what the save left.
bool readCopy(const InterruptedSave &save, QByteArray *bytes, QString *why)
{
    // lstat does not follow links, so a link or a directory in the copy's place fails the S_ISREG
    // test below, as does a file of another owner or size.
    struct stat st
    {
    };
    if (::lstat(encoded(save.copy).constData(), &st) != 0) {
        *why = QStringLiteral("its safety copy %1 cannot be read: %2")
                   .arg(save.copy, errnoText(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || qint64(st.st_size) != save.oldSize) {
        *why =
            QStringLiteral("its safety copy %1 is no longer the one that was made").arg(save.copy);
        return false;
    }
    QString reason;
    if (readWholeFile(save.copy, bytes, &reason) != ReadResult::Ok) {
        *why = QStringLiteral("its safety copy %1 cannot be read: %2").arg(save.copy, reason);
        return false;
    }
    return true;
}

bool copyIsThere(const InterruptedSave &save)
{
    struct stat st
    {
    };
    // Only "no such file" counts as gone: a copy that cannot be looked at for another reason is
    // still offered.
    return ::lstat(encoded(save.copy).constData(), &st) == 0 || errno != ENOENT;
}

QString removeBoth(const InterruptedSave &save)
{
    // The copy goes first; when it cannot be removed, the record stays too, so the copy is still
    // offered later.
    if (::unlink(encoded(save.copy).constData()) != 0 && errno != ENOENT)
        return QStringLiteral("The safety copy %1 could not be removed: %2.")
            .arg(save.copy, errnoText(errno));
    ::unlink(encoded(save.record).constData());
    return QString();
}

QString busyText(const InterruptedSave &save)
{
    return QStringLiteral("The file %1 is being saved right now by another program.")
        .arg(save.target);
}

} // namespace

SafetyCopyRecord::~SafetyCopyRecord()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Returns the empty text, or a reason wrapped by refused; on failure m_path is empty and no
// descriptor is held.
QString SafetyCopyRecord::create(const QString &target, const QString &copy, quint64 device,
                                 quint64 inode, qint64 oldSize, const QByteArray &newBytes)
{
    const QString dir = interruptedSavesDirectory();
    const auto refused = [&dir](const QString &why) {
        return QStringLiteral("no record of its safety copy could be kept in %1 (%2)")
            .arg(dir, why);
    };
    // The folder is made private to the user with mode 0700.
    if (!QDir().mkpath(dir))
        return refused(QStringLiteral("the folder cannot be created"));
    ::chmod(encoded(dir).constData(), 0700);

    // Written under a name no reader looks at, then renamed: a record is
    // whole or not there. The lock goes with the file through the rename.
    QString written;
    // Random 64-bit hex names with O_EXCL: a name already taken (EEXIST) is tried again with a new
    // one, any other error ends the attempt at once.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString name =
            dir + QLatin1Char('/') + QString::number(QRandomGenerator::global()->generate64(), 16);
        m_fd = ::open(encoded(name + PartSuffix).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            written = name + PartSuffix;
            m_path = name + RecordSuffix;
        } else if (errno != EEXIST) {
            return refused(errnoText(errno));
        }
    }
    // After 100 names that all existed, the failure is reported as EEXIST.
    if (m_fd < 0)
        return refused(errnoText(EEXIST));

    const QByteArray content =
        field("version", "1") + pathField("target", target) + pathField("copy", copy) +
        numberField("device", device) + numberField("inode", inode) +
        numberField("oldSize", quint64(oldSize)) +
        numberField("newSize", quint64(newBytes.size())) +
        field("newSha256", sha256(newBytes).toHex()) +
        field("started", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1());
    // Lock, write, fsync, rename, in that order, so the record appears under its .record name only
    // when it is whole and is locked from the moment it appears.
    int error = ::flock(m_fd, LOCK_EX) != 0 ? errno : 0;
    if (!error)
        error = writeAll(m_fd, content);
    if (!error && ::fsync(m_fd) != 0)
        error = errno;
    if (!error && ::rename(encoded(written).constData(), encoded(m_path).constData()) != 0)
        error = errno;
    // Any failing step removes the part file and drops the lock, leaving nothing behind.
    if (error) {
        ::unlink(encoded(written).constData());
        ::close(std::exchange(m_fd, -1));
        m_path.clear();
        return refused(errnoText(error));
    }
    // The descriptor stays open after success so the lock lasts until remove() or the destructor.
    syncDirectory(dir);
    return QString();
}

// Does nothing when create() failed or remove() already ran.
void SafetyCopyRecord::remove()
{
    if (m_path.isEmpty())
        return;
    ::unlink(encoded(m_path).constData());
    m_path.clear();
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

QString interruptedSavesDirectory()
{
    return xdgDataHome() + QStringLiteral("/20211796/interrupted-saves");
}

QList<InterruptedSave> interruptedSaves()
{
    const QString dir = interruptedSavesDirectory();
    QList<InterruptedSave> out;
    const QStringList names =
        QDir(dir).entryList({QLatin1Char('*') + RecordSuffix}, QDir::Files | QDir::Hidden);
    // Parts of records whose writer was killed before it had finished.
    const QStringList parts =
        QDir(dir).entryList({QLatin1Char('*') + PartSuffix}, QDir::Files | QDir::Hidden);
    // A part file that can be locked has no living writer, so it is removed; one whose writer
    // still holds it is left.
    for (const QString &name : parts) {
        LockedRecord lock;
        if (lock.take(dir + QLatin1Char('/') + name, LOCK_EX))
            ::unlink(encoded(dir + QLatin1Char('/') + name).constData());
    }
    for (const QString &name : names) {
        InterruptedSave save;
        save.record = dir + QLatin1Char('/') + name;
        LockedRecord lock;
        // Held by the save that is writing it.
        if (!lock.take(save.record, LOCK_EX))
            continue;
        QByteArray bytes;
        if (readWholeFile(save.record, &bytes) != ReadResult::Ok || !parseRecord(bytes, &save)) {
            // Damaged: it names no copy that could be offered.
            ::unlink(encoded(save.record).constData());
            continue;
        }
        if (!copyIsThere(save)) {
            // Nothing is left to offer.
            ::unlink(encoded(save.record).constData());
            continue;
        }
        out.append(save);
    }
    // A stable sort keeps the directory listing's order for records with the same start time.
    std::stable_sort(
        out.begin(), out.end(),
        [](const InterruptedSave &a, const InterruptedSave &b) { return a.started < b.started; });
    return out;
}

QList<InterruptedSave> interruptedSavesOf(const QString &path)
{
    struct stat wanted
    {
    };
    // stat follows links, so the file is matched by the device and inode it ends at; an empty path
    // or one that cannot be looked at gives no saves.
    if (path.isEmpty() || ::stat(encoded(path).constData(), &wanted) != 0)
        return {};
    QList<InterruptedSave> out;
    for (const InterruptedSave &save : interruptedSaves()) {
        // The record's own name must still lead to that file: an inode
        // number alone may have been given to another file since.
        struct stat now
        {
        };
        if (save.device == quint64(wanted.st_dev) && save.inode == quint64(wanted.st_ino) &&
            ::stat(encoded(save.target).constData(), &now) == 0 && now.st_dev == wanted.st_dev &&
            now.st_ino == wanted.st_ino)
            out.append(save);
    }
    return out;
}

// A file that exists but cannot be read counts as Cut.
InterruptedFileState stateOf(const InterruptedSave &save)
{
    QByteArray now;
    switch (readWholeFile(save.target, &now)) {
    case ReadResult::Missing:
        return InterruptedFileState::Missing;
    case ReadResult::Failed:
        return InterruptedFileState::Cut;
    case ReadResult::Ok:
        break;
    }
    // The new text is checked first: when old and new content are the same bytes, the state is
    // HoldsNewText.
    if (now.size() == save.newSize && sha256(now) == save.newHash)
        return InterruptedFileState::HoldsNewText;
    QByteArray old;
    QString why;
    // The size check spares reading the copy when the lengths already differ; a copy that readCopy
    // refuses makes the file Cut.
    if (now.size() == save.oldSize && readCopy(save, &old, &why) && old == now)
        return InterruptedFileState::HoldsOldText;
    return InterruptedFileState::Cut;
}

// The record's lock is held through the write and the removal, so a running save or another
// instance working on the same record gets the busy text instead.
QString putBackSafetyCopy(const InterruptedSave &save)
{
    LockedRecord lock;
    if (!lock.take(save.record, LOCK_EX))
        return busyText(save);
    QByteArray old;
    QString why;
    if (!readCopy(save, &old, &why))
        return QStringLiteral("The file %1 could not be put back: %2.").arg(save.target, why);
    // A failed write returns its reason before anything is removed, so the copy and the record
    // stay for a later try.
    if (const QString error = saveToFile(save.target, old); !error.isEmpty())
        return error;
    return removeBoth(save);
}

// Takes the same lock as putBackSafetyCopy and refuses in the same way while another process holds
// the record.
QString discardSafetyCopy(const InterruptedSave &save)
{
    LockedRecord lock;
    if (!lock.take(save.record, LOCK_EX))
        return busyText(save);
    return removeBoth(save);
}

} // namespace corvane
