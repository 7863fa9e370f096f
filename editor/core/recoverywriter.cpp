// SPDX-License-Identifier: MIT
#include "editor/core/recoverywriter.h"

#include "platform/savefile.h"

#include <QFile>

#include <cstdio>
#include <sys/stat.h>

namespace corvane {

RecoveryWriter::RecoveryWriter(RecoveryStore *store, Source source, QObject *parent)
    : QObject(parent), m_store(store), m_source(std::move(source))
{
    // The id from addWriter names this writer's copy file, so copyPathOf can only be asked after
    // it; both timers end in flush.
    m_id = store->addWriter(this);
    m_copyPath = store->copyPathOf(m_id);
    for (QTimer *timer : {&m_idle, &m_longest}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &RecoveryWriter::flush);
    }
}

RecoveryWriter::~RecoveryWriter()
{
    // m_store is a QPointer: when the store is gone first, it reads null and there is nothing to
    // unregister. The copy on disk is left in place.
    if (m_store)
        m_store->removeWriter(m_id);
}

void RecoveryWriter::changed()
{
    m_pending = true;
    // The longest timer starts only with the first change since the last flush, while the idle
    // timer restarts on every change. With the defaults and a change each second, the idle timer
    // never fires, but the longest one still flushes 5000 ms after that first change.
    if (!m_longest.isActive())
        m_longest.start(m_longestMs);
    m_idle.start(m_idleMs);
}

void RecoveryWriter::flush()
{
    m_idle.stop();
    m_longest.stop();
    if (!m_pending || !m_store)
        return;
    m_pending = false;
    // The source is asked on this object's thread; only the encoding and writing move to the
    // worker.
    Snapshot snapshot = m_source();
    RecoveryCopy &copy = snapshot.copy;
    if (copy.filePathName.isEmpty())
        copy.filePathName = recoveryFilePathName(copy.title);
    if (!copy.written.isValid())
        copy.written = QDateTime::currentDateTimeUtc();
    // Set before the write is known to succeed, so a later dropCopy still posts a removal if a
    // partial file may exist.
    m_mayHaveCopy = true;
    // Encoding and the checksum are left to the worker: here the text is
    // only shared, not copied.
    m_store->post(
        m_id, RecoveryStore::Job::Write,
        [path = m_copyPath, snapshot = std::move(snapshot)](RecoveryStore::Worker &worker) {
            // ready() prepares the directory and the instance's lock before any file is written;
            // its text becomes the job's error.
            if (QString error = worker.ready(); !error.isEmpty())
                return error;
            RecoveryCopy copy = snapshot.copy;
            if (snapshot.finishText)
                copy.text = snapshot.finishText(std::move(copy.text));
            if (QString error = saveToFile(path, encodeRecoveryCopy(copy)); !error.isEmpty())
                return error;
            // A new file gets the umask's mode; the folder is
            // private anyway, the copy is made so too.
            ::chmod(QFile::encodeName(path).constData(), 0600);
            return QString();
        });
}

void RecoveryWriter::dropCopy()
{
    m_idle.stop();
    m_longest.stop();
    m_pending = false;
    // No removal is posted when this writer never wrote or adopted a copy.
    if (!m_mayHaveCopy || !m_store)
        return;
    m_mayHaveCopy = false;
    m_store->post(m_id, RecoveryStore::Job::Remove, [path = m_copyPath](RecoveryStore::Worker &) {
        return RecoveryStore::Worker::remove(path);
    });
}

bool RecoveryWriter::adoptCopy(const QString &path)
{
    if (!m_store || path.isEmpty())
        return false;
    bool renamed = false;
    const QString error =
        m_store->runNow([from = path, to = m_copyPath, &renamed](RecoveryStore::Worker &worker) {
            // The instance's lock first: its copies are never without it.
            if (QString error = worker.ready(); !error.isEmpty())
                return error;
            renamed = std::rename(QFile::encodeName(from).constData(),
                                  QFile::encodeName(to).constData()) == 0;
            return QString();
        });
    // Only a failure of ready() is reported; a failed rename gives an empty error and false.
    if (!error.isEmpty())
        m_store->finished(m_id, RecoveryStore::Job::Adopt, error);
    m_mayHaveCopy = m_mayHaveCopy || renamed;
    return renamed;
}

void RecoveryWriter::setDelays(int idleMs, int longestMs)
{
    // The new delays take effect the next time a timer is started.
    m_idleMs = idleMs;
    m_longestMs = longestMs;
}

void RecoveryWriter::jobDone(RecoveryStore::Job job, const QString &error)
{
    // An error wins over the job kind; an adopt that succeeds emits nothing.
    if (!error.isEmpty())
        emit copyFailed(error);
    else if (job == RecoveryStore::Job::Write)
        emit copyWritten();
    else if (job == RecoveryStore::Job::Remove)
        emit copyRemoved();
}

} // namespace corvane
