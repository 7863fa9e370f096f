// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/recoverycopy.h"
#include "editor/core/recoverystore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace corvane {

// Keeps the recovery copy of one document while it has unsaved changes.
// The document tells it of every change; that costs a timer restart and
// nothing more. When a copy is due (the changes paused for the idle delay,
// or the longest delay passed since the first change not yet in a copy),
// the source is asked for the document on this object's thread, and the
// copy is encoded and written on the store's worker thread, so a keystroke
// never waits for the disk.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    // The document as it is now: title, text form, file stamp and the whole
    // text (filePathName and written are filled in by the writer when left
    // empty). Work on the text that can wait, such as turning the editor's
    // own form of it into the document's, may be left to finishText, which
    // runs on the worker thread.
    struct Snapshot
    {
        RecoveryCopy copy;
        std::function<QString(QString)> finishText;
    };
    using Source = std::function<Snapshot()>;

    static constexpr int DefaultIdleMs = 2000;
    static constexpr int DefaultLongestMs = 5000;

    RecoveryWriter(RecoveryStore *store, Source source, QObject *parent = nullptr);
    // A copy on disk stays (the document is not known to be safe); a change
    // that was waiting for its copy is not written.
    ~RecoveryWriter() override;

    // The text changed.
    void changed();
    // Writes the copy now if a change is waiting for it.
    void flush();
    // The document needs no copy any more: it was saved, closed with No or
    // discarded. Its copy is removed; a change that was waiting is dropped.
    void dropCopy();
    // The document was recovered from an ended instance's copy at path: that
    // file becomes this writer's copy, renamed, so that no other start offers
    // it as well. It is rewritten with the next change and removed with
    // dropCopy. Waits for the rename (and the writes asked for before it):
    // call it while the listing that offered the copy still holds its claim.
    // False when the copy could not be taken over (it stays where it was,
    // for a later start; the next write gives the document a copy of its own).
    bool adoptCopy(const QString &path);

    void setDelays(int idleMs, int longestMs);
    // Whether a change is waiting for its copy.
    bool isPending() const { return m_pending; }
    // The file this writer keeps its copy in.
    QString copyPath() const { return m_copyPath; }

signals:
    void copyWritten();
    void copyRemoved();
    // A copy could not be written or removed (the store also says so once,
    // for all writers, through its problem signal).
    void copyFailed(const QString &message);

private:
    friend class RecoveryStore;
    void jobDone(RecoveryStore::Job job, const QString &error);

    QPointer<RecoveryStore> m_store;
    Source m_source;
    quint64 m_id = 0;
    QString m_copyPath;
    QTimer m_idle;
    QTimer m_longest;
    int m_idleMs = DefaultIdleMs;
    int m_longestMs = DefaultLongestMs;
    bool m_pending = false;
    bool m_mayHaveCopy = false;
};

} // namespace corvane
