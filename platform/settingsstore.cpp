// SPDX-License-Identifier: MIT
#include "platform/settingsstore.h"

#include "platform/inidocument.h"
#include "platform/paths.h"
#include "platform/savefile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace corvane {

namespace {

// A save takes milliseconds; a lock older than this belongs to an instance
// that hangs, and is taken over. A lock of a dead process is taken at once.
constexpr int StaleLockMs = 10000;
constexpr int LockWaitMs = 15000;
constexpr int LockPollMs = 5;

// QLockFile's own wait backs off up to seconds between looks; saves hold the
// lock for milliseconds, so look again soon.
bool takeLock(QLockFile &lock)
{
    const QDeadlineTimer deadline(LockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(LockPollMs);
    }
    return true;
}

QString unreadable(const QString &path, const QString &reason)
{
    return QStringLiteral("The settings file %1 could not be read: %2.").arg(path, reason);
}

} // namespace

SettingsStore::SettingsStore() : m_path(defaultFilePath()) {}

SettingsStore::SettingsStore(const QString &filePath) : m_path(filePath) {}

QString SettingsStore::defaultFilePath()
{
    return xdgConfigHome() + QStringLiteral("/20211796/settings.ini");
}

const SettingsStore::Cache &SettingsStore::current() const
{
    // Stamped before reading: a change made while we read shows as a change
    // at the next look.
    const FileStamp stamp = fileStamp(m_path);
    if (m_cache.valid && m_cache.stamp == stamp)
        return m_cache;
    m_cache = Cache();
    m_cache.stamp = stamp;
    QByteArray bytes;
    QString reason;
    if (!m_path.isEmpty() && readWholeFile(m_path, &bytes, &reason) == ReadResult::Failed)
        m_cache.failure = reason;
    m_cache.document = IniDocument::parse(bytes);
    m_cache.valid = true;
    return m_cache;
}

QString SettingsStore::read(const QString &section, const QString &key) const
{
    QString value;
    current().document.value(section, key, &value);
    return value;
}

QList<std::pair<QString, QString>> SettingsStore::readSection(const QString &section) const
{
    return current().document.section(section);
}

QStringList SettingsStore::readAll(const QList<Address> &addresses) const
{
    const IniDocument &doc = current().document;
    QStringList out;
    for (const auto &[section, key] : addresses) {
        QString value;
        doc.value(section, key, &value);
        out << value;
    }
    return out;
}

QString SettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    return saveAll({{section, key, value}});
}

QString SettingsStore::saveAll(const QList<Value> &values)
{
    if (values.isEmpty())
        return QString();
    return update({}, [&values](const QStringList &) { return values; });
}

QString SettingsStore::update(const QList<Address> &addresses, const Change &change)
{
    if (m_path.isEmpty())
        return QStringLiteral("The settings could not be saved: no file name was given.");
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir))
        return QStringLiteral("The settings file %1 could not be saved: its folder %2 cannot be "
                              "created.")
            .arg(m_path, dir);

    // Read, change and replace under the lock, so that keys another instance
    // saved in the meantime are kept.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    if (!takeLock(lock)) {
        // On a full disk the lock file itself cannot be made.
        const QString reason = lock.error() == QLockFile::LockFailedError
                                   ? QStringLiteral("another instance keeps it locked")
                                   : QStringLiteral("its lock file cannot be created");
        return QStringLiteral("The settings file %1 could not be saved: %2.").arg(m_path, reason);
    }

    // A file that is there but cannot be read is left alone rather than
    // replaced by one holding only these keys.
    if (const Cache &now = current(); !now.failure.isEmpty())
        return unreadable(m_path, now.failure);
    IniDocument doc = m_cache.document;
    QStringList current;
    for (const auto &[section, key] : addresses) {
        QString value;
        doc.value(section, key, &value);
        current << value;
    }
    bool changed = false;
    for (const Value &v : change(current))
        changed = doc.setValue(v.section, v.key, v.text) || changed;
    if (!changed)
        return QString();
    const QString error = saveToFile(m_path, doc.serialize());
    if (error.isEmpty()) {
        // Other instances write only under the lock we hold, so the file
        // is still the one just written.
        m_cache.document = std::move(doc);
        m_cache.stamp = fileStamp(m_path);
    }
    return error;
}

} // namespace corvane
