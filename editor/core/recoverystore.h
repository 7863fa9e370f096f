// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/recoverycopy.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QLockFile;

namespace corvane {

class RecoveryWriter;

// Where the recovery copies live: $XDG_STATE_HOME/corvane/recovery
// (~/.local/state when unset).
QString recoveryDirectory();

// One recovery file found in the directory.
struct RecoveryEntry
{
    QString copyPath;
    // Why it is not offered as text ("truncated", "not a recovery copy",
    // ...); empty for a readable copy.
    QString problem;
    // The copy's header (no text) when it is readable.
    RecoveryCopy copy;
    // How its document's file is now.
    OriginalState original = OriginalState::Untitled;
    // Not named as any instance's copy: listed, never removed.
    bool foreign = false;

    bool readable() const { return problem.isEmpty(); }
};

// The copies left by instances that are no longer running. While the
// listing lives it holds the folder's claim lock, so an instance starting
// meanwhile offers nothing. Ending the listing without Discard keeps the
// copies for the next start (Later).
class RecoveryListing
{
public:
    RecoveryListing();
    RecoveryListing(RecoveryListing &&) noexcept;
    RecoveryListing &operator=(RecoveryListing &&) noexcept;
    ~RecoveryListing();

    // Readable copies first, newest first; then the damaged and foreign files.
    const QList<RecoveryEntry> &entries() const { return m_entries; }
    bool hasReadable() const;
    // Why some copies could not be looked at (the folder cannot be read,
    // a lock not tested or the claim not taken); empty when all were.
    QString problem() const { return m_problem; }

    // Recover: the whole copy, text included, checksum checked.
    static RecoveryRead recover(const RecoveryEntry &entry);
    // Discard: removes the entry's file (never a foreign one). Empty, or
    // one sentence saying why it could not be removed.
    QString discard(const RecoveryEntry &entry);
    // Discard for every entry: the first failure, or empty.
    QString discardAll();
    // Later: the copies stay for the next start; the claim ends now.
    void later();

private:
    friend RecoveryListing listRecoverable(const QString &, const QString &);

    QList<RecoveryEntry> m_entries;
    QString m_problem;
    QString m_directory;
    std::unique_ptr<QLockFile> m_claim;
    QStringList m_ended; // the instances whose copies are listed
};

// The recoverable copies in directory, leaving out those of ownInstance and
// of every instance that is still running; none while another start holds
// the claim. Files of ended instances that are neither copies nor locks
// (the temporary file of a write cut short) are removed, and so are their
// locks once no copy is left.
RecoveryListing listRecoverable(const QString &directory, const QString &ownInstance);

// This running IDE's part of the recovery directory. It holds a lock there
// for as long as it lives (so no other instance takes its copies for those
// of one that ended), names its copies after itself, and writes and removes
// them on a worker thread, in the order they were asked for. One per running
// IDE; it must outlive its writers.
class RecoveryStore : public QObject
{
    Q_OBJECT
public:
    explicit RecoveryStore(const QString &directory = recoveryDirectory(),
                           QObject *parent = nullptr);
    // Finishes the writes and removals asked for, then gives up the lock
    // (the copies still on disk are offered at the next start).
    ~RecoveryStore() override;

    QString directory() const { return m_directory; }
    QString instanceId() const { return m_id; }

    // listRecoverable() for this instance's directory, without its own copies.
    RecoveryListing listRecoverable() const;

signals:
    // Copies cannot be written (or removed): one sentence, said once until
    // a copy is written again.
    void problem(const QString &message);

private:
    friend class RecoveryWriter;
    enum class Job
    {
        Lock,
        Write,
        Remove,
        Adopt
    };
    // The state only the worker thread touches: the directory is made
    // private and the instance's lock taken before the first file is written.
    struct Worker
    {
        QString directory;
        QString id;
        std::unique_ptr<QLockFile> lock;
        ~Worker();
        // Empty when copies can be written, otherwise why not.
        QString ready();
        // Removes a copy: empty when it is gone, otherwise why it is not.
        static QString remove(const QString &path);
    };

    quint64 addWriter(RecoveryWriter *writer);
    void removeWriter(quint64 id);
    QString copyPathOf(quint64 writer) const;
    // Runs work on the worker thread; its result (an empty text or what
    // went wrong) comes back to the writer on this object's thread.
    void post(quint64 writer, Job job, std::function<QString(Worker &)> work);
    // Runs work on the worker thread after what was asked before, and waits
    // for its result.
    QString runNow(std::function<QString(Worker &)> work);
    void finished(quint64 writer, Job job, const QString &error);

    QString m_directory;
    QString m_id;
    quint64 m_nextWriter = 1;
    QHash<quint64, RecoveryWriter *> m_writers;
    bool m_reported = false;
    std::unique_ptr<Worker> m_worker;
    QThread m_thread;
    QObject *m_workerContext = nullptr; // lives in m_thread
};

} // namespace corvane
