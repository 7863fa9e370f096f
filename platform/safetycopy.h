// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace corvane {

// A file that is written in place (it has other hard links, or a replace
// would change its owner) gets a safety copy of its old content first. While
// the save runs, a record in the user's data directory says where that copy
// is; the save removes both when it has finished. A record that is left over
// belongs to a save that was cut off (the program was killed, the machine
// went down): its file may be cut short, and only the user decides whether
// the copy goes back or goes away.
struct InterruptedSave
{
    QString record; // the record's own file
    QString target; // the file that was being written
    QString copy;   // the file's content from before that save
    qint64 oldSize = 0;
    qint64 newSize = 0;
    QByteArray newHash; // SHA-256 of the bytes the save was writing
    QDateTime started;
    quint64 device = 0;
    quint64 inode = 0;
};

// What the file of an interrupted save holds now.
enum class InterruptedFileState
{
    Cut,          // neither the old content nor the new one: cut short or mixed
    HoldsOldText, // the same bytes as the safety copy
    HoldsNewText, // everything the save was writing
    Missing       // the file is gone
};

// The record of one save in place, kept for as long as that save runs. The
// record file is locked while it lives, so no other instance takes a running
// save for an interrupted one.
class SafetyCopyRecord
{
public:
    SafetyCopyRecord() = default;
    ~SafetyCopyRecord();
    SafetyCopyRecord(const SafetyCopyRecord &) = delete;
    SafetyCopyRecord &operator=(const SafetyCopyRecord &) = delete;

    // Writes the record and puts it on the disk. Returns the empty text, or
    // why no record could be made (then nothing was written).
    QString create(const QString &target, const QString &copy, quint64 device, quint64 inode,
                   qint64 oldSize, const QByteArray &newBytes);
    // The save is over and its file is whole: the record goes. Without this
    // call the record stays and the save counts as interrupted.
    void remove();

private:
    QString m_path;
    int m_fd = -1;
};

// Where the records are: $XDG_DATA_HOME/20211796/interrupted-saves.
QString interruptedSavesDirectory();

// Every interrupted save whose safety copy is still there, oldest first.
// Saves that are running now, in this program or another, are left out; a
// record whose copy is gone is dropped.
QList<InterruptedSave> interruptedSaves();

// Those of the file at path, under this name or another link to it.
QList<InterruptedSave> interruptedSavesOf(const QString &path);

InterruptedFileState stateOf(const InterruptedSave &save);

// Puts the safety copy's content back into the file (a save of its own, as
// safe as any), then removes the copy and the record. Returns the empty text,
// or why not; then nothing is removed.
QString putBackSafetyCopy(const InterruptedSave &save);

// Keeps the file as it is: removes the safety copy and the record. Returns
// the empty text, or why not.
QString discardSafetyCopy(const InterruptedSave &save);

} // namespace corvane
