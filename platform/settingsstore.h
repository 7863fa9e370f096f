// SPDX-License-Identifier: MIT
#pragma once

#include "platform/filestamp.h"
#include "platform/inidocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace corvane {

// The per-user settings store: one INI file, sections and keys kept in the
// order of their first creation, values escaped so that any text round-trips
// (bytes that are not UTF-8 included). Every save is read-modify-write under
// a lock file with an atomic replace, so two running instances never lose
// each other's keys. A file that cannot be read (or is not a regular file)
// reads as empty and is never replaced.
//
// The file is read once and again only when it changed on disk (its size,
// times or inode), so reading a value costs a look at the file's stamp, not
// a parse of the whole file.
//
// Saves return the empty text, or one sentence saying why the file could not
// be written (the old file then stays as it was). The windows say it: a
// failed save is never passed off as a saved one.
class SettingsStore
{
public:
    // The store of the running user: $XDG_CONFIG_HOME/20211796/settings.ini
    // (~/.config when XDG_CONFIG_HOME is unset).
    SettingsStore();
    explicit SettingsStore(const QString &filePath);

    static QString defaultFilePath();
    QString filePath() const { return m_path; }

    // The stored text, or the empty text when there is none.
    QString read(const QString &section, const QString &key) const;
    // Creates or overwrites the value.
    QString save(const QString &section, const QString &key, const QString &value);
    // Every key of the section with its text, in the order of first creation.
    QList<std::pair<QString, QString>> readSection(const QString &section) const;

    // Several values read from one look at the file, in the order asked for.
    using Address = std::pair<QString, QString>; // section, key
    QStringList readAll(const QList<Address> &addresses) const;

    // Several values saved in one read-modify-write, in the order given (so
    // new keys are created in that order).
    struct Value
    {
        QString section;
        QString key;
        QString text;
    };
    QString saveAll(const QList<Value> &values);

    // Read-modify-write of several values under the one lock: change gets
    // the current texts of addresses (in that order) and returns the values
    // to save, so no other instance can save in between.
    using Change = std::function<QList<Value>(const QStringList &current)>;
    QString update(const QList<Address> &addresses, const Change &change);

private:
    // The file as it was last read, with the stamp it had then.
    struct Cache
    {
        bool valid = false;
        FileStamp stamp;
        IniDocument document;
        // Why a file that is there could not be read; empty when it was read.
        QString failure;
    };

    const Cache &current() const;

    QString m_path;
    mutable Cache m_cache;
};

} // namespace corvane
