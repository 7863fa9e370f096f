// SPDX-License-Identifier: MIT
#include "editor/core/recoverystore.h"

#include "editor/core/recoverywriter.h"
#include "platform/paths.h"
#include "platform/privatedir.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace corvane {

namespace {

// An instance is named by 16 hex digits; its lock is "<id>.lock" and its
// copies "<id>-<n>.recovery".
constexpr qsizetype IdLength = 16;
constexpr QLatin1String LockSuffix(".lock");
constexpr QLatin1String CopySuffix(".recovery");
// Held by the start that is offering the copies.
constexpr QLatin1String ClaimLockName("claim.lock");

bool isInstanceId(QStringView name)
{
    if (name.size() != IdLength)
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
    });
}

enum class FileKind
{
    Foreign,
    Lock,
    Copy,
    Leftover // another file of an instance: a temporary file of a cut-short write
};

FileKind kindOf(const QString &name, QString *instance)
{
    if (name.size() <= IdLength || !isInstanceId(QStringView(name).first(IdLength)))
        return FileKind::Foreign;
    const QStringView rest = QStringView(name).sliced(IdLength);
    if (rest.front() != u'-' && rest.front() != u'.')
        return FileKind::Foreign;
    *instance = name.left(IdLength);
    if (rest == LockSuffix)
        return FileKind::Lock;
    if (rest.front() == u'-' && rest.endsWith(CopySuffix)) {
        const QStringView number = rest.sliced(1, rest.size() - 1 - CopySuffix.size());
        if (!number.isEmpty() &&
            std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
            return FileKind::Copy;
    }
    return FileKind::Leftover;
}

QString newInstanceId()
{
    return QString::number(QRandomGenerator::system()->generate64() | (quint64(1) << 63), 16);
}

QString lockError(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::NoError:
        break;
    case QLockFile::LockFailedError:
        return QStringLiteral("The lock file %1 is held by another program.").arg(lock.fileName());
    case QLockFile::PermissionError:
        return QStringLiteral("The lock file %1 could not be made: %2.")
            .arg(lock.fileName(), qt_error_string(EACCES));
    case QLockFile::UnknownError:
        return QStringLiteral("The lock file %1 could not be made.").arg(lock.fileName());
    }
    return QString();
}

// Takes the lock that lets one start at a time offer the copies. A lock
// whose process is gone is stale, however old; one that says nothing of its
// owner was cut short by a power cut (a running owner holds it with flock,
// so it is not removed then).
bool claim(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    qint64 pid = 0;
    QString host, app;
    return lock.error() == QLockFile::LockFailedError && !lock.getLockInfo(&pid, &host, &app) &&
           lock.removeStaleLockFile() && lock.tryLock(0);
}

// The folder's files but the claim lock: unsorted and without a QFileInfo
// per entry, quick for thousands.
QStringList filesIn(const QString &directory)
{
    QStringList names;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() != ClaimLockName)
            names.append(it.fileName());
    }
    return names;
}

// Whether a file is not this instance's own: a copy or lock of another
// instance, or a foreign file. Without one there is nothing to offer, and
// the claim (a lock file written through to the disk) is not taken at every
// start.
bool holdsOthersFiles(const QStringList &names, const QString &ownInstance)
{
    return std::any_of(names.cbegin(), names.cend(), [&ownInstance](const QString &name) {
        QString instance;
        return kindOf(name, &instance) == FileKind::Foreign || instance != ownInstance;
    });
}

enum class Liveness
{
    Running,
    Gone,
    Unknown
};

// A running instance holds its lock file with flock for as long as it runs;
// the kernel lets go of it when the process ends, however it ends. Looking
// costs no write, so thousands of ended instances are told quickly.
Liveness livenessOf(const QString &lockPath, QString *error)
{
    const int fd =
        ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Liveness::Gone; // it locks before it writes a copy
        *error = QStringLiteral("The lock file %1 cannot be read: %2.")
                     .arg(lockPath, qt_error_string(errno));
        return Liveness::Unknown;
    }
    Liveness result = Liveness::Gone;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? Liveness::Running : Liveness::Unknown;
    if (result == Liveness::Unknown)
        *error = QStringLiteral("The lock file %1 cannot be tested: %2.")
                     .arg(lockPath, qt_error_string(errno));
    ::close(fd); // and with it the shared lock taken to test it
    return result;
}

// How long a lock may be without its flock: the moment between its creation
// and its locking, many times over.
constexpr qint64 NewLockSeconds = 60;

// Puts a new file's content and name on the disk, so that a power cut does
// not leave an empty lock behind.
void syncToDisk(const QString &file)
{
    for (const QString &path : {file, QFileInfo(file).absolutePath()}) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

QString removeError(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return QString();
    return QStringLiteral("The recovery copy %1 could not be removed: %2.")
        .arg(path, qt_error_string(errno));
}

} // namespace

QString recoveryDirectory()
{
    return xdgStateHome() + QStringLiteral("/corvane/recovery");
}

// ---- listing

RecoveryListing::RecoveryListing() = default;
RecoveryListing::RecoveryListing(RecoveryListing &&) noexcept = default;
RecoveryListing &RecoveryListing::operator=(RecoveryListing &&) noexcept = default;

RecoveryListing::~RecoveryListing()
{
    later();
}

bool RecoveryListing::hasReadable() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const RecoveryEntry &e) { return e.readable(); });
}

RecoveryRead RecoveryListing::recover(const RecoveryEntry &entry)
{
    if (!entry.readable())
        return RecoveryRead{RecoveryCopy(), entry.problem};
    return readRecoveryCopy(entry.copyPath);
}

QString RecoveryListing::discard(const RecoveryEntry &entry)
{
    if (entry.foreign)
        return QString();
    return removeError(entry.copyPath);
}

QString RecoveryListing::discardAll()
{
    QString first;
    for (const RecoveryEntry &entry : std::as_const(m_entries)) {
        const QString error = discard(entry);
        if (first.isEmpty())
            first = error;
    }
    return first;
}

void RecoveryListing::later()
{
    // An ended instance whose copies are all gone (recovered or discarded)
    // needs its lock file no more.
    for (const QString &instance : std::as_const(m_ended)) {
        const QString prefix = m_directory + QLatin1Char('/') + instance;
        const bool copiesLeft =
            std::any_of(m_entries.cbegin(), m_entries.cend(), [&prefix](const RecoveryEntry &e) {
                return e.copyPath.startsWith(prefix) && QFileInfo::exists(e.copyPath);
            });
        if (!copiesLeft)
            QFile::remove(prefix + LockSuffix);
    }
    m_ended.clear();
    m_claim.reset(); // unlocks: the copies left are for the next start
}

RecoveryListing listRecoverable(const QString &directory, const QString &ownInstance)
{
    RecoveryListing out;
    out.m_directory = directory;
    const QByteArray dirName = QFile::encodeName(directory);
    if (::access(dirName.constData(), F_OK) != 0)
        return out; // no copy was ever written
    if (::access(dirName.constData(), R_OK | X_OK) != 0) {
        out.m_problem = QStringLiteral("The folder %1 cannot be read: %2.")
                            .arg(directory, qt_error_string(errno));
        return out;
    }
    if (!holdsOthersFiles(filesIn(directory), ownInstance))
        return out;
    const QString prefix = directory + QLatin1Char('/');
    auto claimLock = std::make_unique<QLockFile>(prefix + ClaimLockName);
    if (!claim(*claimLock)) {
        // Another start is offering them right now.
        if (claimLock->error() != QLockFile::LockFailedError)
            out.m_problem = lockError(*claimLock);
        return out;
    }
    out.m_claim = std::move(claimLock);

    struct Files
    {
        bool locked = false;
        QStringList copies;
        QStringList leftovers;
    };
    QHash<QString, Files> instances;
    QStringList foreign;
    // Read again under the claim: a start that held it may have taken copies.
    for (const QString &name : filesIn(directory)) {
        QString instance;
        switch (kindOf(name, &instance)) {
        case FileKind::Foreign:
            foreign.append(name);
            break;
        case FileKind::Lock:
            instances[instance].locked = true;
            break;
        case FileKind::Copy:
            instances[instance].copies.append(name);
            break;
        case FileKind::Leftover:
            instances[instance].leftovers.append(name);
            break;
        }
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto i = instances.cbegin(); i != instances.cend(); ++i) {
        if (i.key() == ownInstance)
            continue;
        const QString lockPath = prefix + i.key() + LockSuffix;
        QString error;
        const Liveness liveness = i->locked ? livenessOf(lockPath, &error) : Liveness::Gone;
        if (liveness != Liveness::Gone) {
            if (liveness == Liveness::Unknown && out.m_problem.isEmpty())
                out.m_problem = error;
            continue;
        }
        for (const QString &name : i->leftovers)
            QFile::remove(prefix + name);
        if (i->copies.isEmpty()) {
            // A lock without copies: left by an instance that ended, unless
            // it was made a moment ago and is about to be locked.
            if (i->locked && QFileInfo(lockPath).lastModified().secsTo(now) > NewLockSeconds)
                QFile::remove(lockPath);
            continue;
        }
        out.m_ended.append(i.key());
        for (const QString &name : i->copies) {
            RecoveryEntry entry;
            entry.copyPath = prefix + name;
            RecoveryRead read = readRecoveryHeader(entry.copyPath);
            entry.problem = read.error;
            entry.copy = std::move(read.copy);
            if (entry.readable())
                entry.original = originalState(entry.copy);
            out.m_entries.append(std::move(entry));
        }
    }
    for (const QString &name : std::as_const(foreign)) {
        RecoveryEntry entry;
        entry.copyPath = prefix + name;
        entry.problem = QStringLiteral("not a recovery copy");
        entry.foreign = true;
        out.m_entries.append(std::move(entry));
    }
    std::stable_sort(out.m_entries.begin(), out.m_entries.end(),
                     [](const RecoveryEntry &a, const RecoveryEntry &b) {
                         if (a.readable() != b.readable())
                             return a.readable();
                         if (a.readable() && a.copy.written != b.copy.written)
                             return a.copy.written > b.copy.written;
                         return a.copyPath < b.copyPath;
                     });
    return out;
}

// ---- store

RecoveryStore::Worker::~Worker() = default;

QString RecoveryStore::Worker::remove(const QString &path)
{
    return removeError(path);
}

QString RecoveryStore::Worker::ready()
{
    // The lock file goes when someone clears the folder: made again, so the
    // copies written from now on are never taken for a dead instance's.
    if (lock && lock->isLocked() && QFileInfo::exists(lock->fileName()))
        return QString();
    lock.reset();
    if (const QString error = makePrivateDirectory(directory); !error.isEmpty())
        return error;
    auto fresh = std::make_unique<QLockFile>(directory + QLatin1Char('/') + id + LockSuffix);
    fresh->setStaleLockTime(0);
    if (!fresh->tryLock(0))
        return lockError(*fresh);
    syncToDisk(fresh->fileName());
    lock = std::move(fresh);
    return QString();
}

RecoveryStore::RecoveryStore(const QString &directory, QObject *parent)
    : QObject(parent), m_directory(QDir::cleanPath(directory)), m_id(newInstanceId()),
      m_worker(std::make_unique<Worker>())
{
    m_worker->directory = m_directory;
    m_worker->id = m_id;
    m_thread.setObjectName(QStringLiteral("recovery copies"));
    m_workerContext = new QObject;
    m_workerContext->moveToThread(&m_thread);
    m_thread.start();
    // The lock is taken at once: a running instance is known by it. The
    // thread gives way to the user interface: woken by a copy that is due,
    // it must not push the GUI thread off a shared core.
    post(0, Job::Lock, [](Worker &worker) {
        ::setpriority(PRIO_PROCESS, ::gettid(), 10);
        return worker.ready();
    });
}

RecoveryStore::~RecoveryStore()
{
    // After everything asked for so far.
    QMetaObject::invokeMethod(
        m_workerContext, [this] { m_thread.quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    delete m_workerContext;
    m_worker.reset(); // unlocks
}

RecoveryListing RecoveryStore::listRecoverable() const
{
    return corvane::listRecoverable(m_directory, m_id);
}

quint64 RecoveryStore::addWriter(RecoveryWriter *writer)
{
    const quint64 id = m_nextWriter++;
    m_writers.insert(id, writer);
    return id;
}

void RecoveryStore::removeWriter(quint64 id)
{
    m_writers.remove(id);
}

QString RecoveryStore::copyPathOf(quint64 writer) const
{
    return m_directory + QLatin1Char('/') + m_id + QLatin1Char('-') + QString::number(writer) +
           CopySuffix;
}

void RecoveryStore::post(quint64 writer, Job job, std::function<QString(Worker &)> work)
{
    QMetaObject::invokeMethod(
        m_workerContext,
        [this, writer, job, work = std::move(work)] {
            const QString error = work(*m_worker);
            // The store waits for this thread before it goes, so it is there.
            QMetaObject::invokeMethod(
                this, [this, writer, job, error] { finished(writer, job, error); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

QString RecoveryStore::runNow(std::function<QString(Worker &)> work)
{
    QString result;
    QMetaObject::invokeMethod(
        m_workerContext, [this, &work] { return work(*m_worker); }, Qt::BlockingQueuedConnection,
        &result);
    return result;
}

void RecoveryStore::finished(quint64 writer, Job job, const QString &error)
{
    if (error.isEmpty()) {
        if (job == Job::Write || job == Job::Lock)
            m_reported = false;
    } else if (!m_reported) {
        m_reported = true;
        // A failed removal names itself; a failed write names only the file.
        emit problem(job == Job::Remove
                         ? error
                         : QStringLiteral("Recovery copies cannot be written. ") + error);
    }
    if (RecoveryWriter *w = m_writers.value(writer))
        w->jobDone(job, error);
}

} // namespace corvane
