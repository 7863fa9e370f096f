#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace corvane {

// The per-user settings store: one INI file, sections and keys kept in the
// order of their first creation, values escaped so that any text round-trips.
// Every save is read-modify-write under a lock file with an atomic replace,
// so two running instances never lose each other's keys. A file that cannot
// be read reads as empty; a save that cannot be written fails silently.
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
    void save(const QString &section, const QString &key, const QString &value);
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
    void saveAll(const QList<Value> &values);

private:
    QString m_path;
};

} // namespace corvane
