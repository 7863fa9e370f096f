// SPDX-License-Identifier: MIT
#include "editor/core/recentfiles.h"

#include "platform/settingsstore.h"

namespace corvane::recentfiles {

namespace {
const QString Section = QStringLiteral("RecentFiles");
QString key(int i)
{
    return QStringLiteral("RecentFile") + QString::number(i);
}
} // namespace

QString PushRecentFile(SettingsStore &store, const QString &path)
{
    QList<SettingsStore::Address> addresses;
    for (int i = MaxEntries - 1; i >= 1; --i)
        addresses.append({Section, key(i)});
    // Read and shift under the store's lock: another instance pushing at the
    // same time must not overwrite this entry with a list read before it.
    return store.update(addresses, [&path](const QStringList &entries) {
        // Each entry moves one place down, newest last, in the order the
        // keys are first created.
        QList<SettingsStore::Value> values;
        for (int n = 0; n < entries.size(); ++n) {
            const int i = MaxEntries - 1 - n;
            if (!entries.at(n).isEmpty())
                values.append({Section, key(i + 1), entries.at(n)});
        }
        values.append({Section, key(1), path});
        return values;
    });
}

QStringList entriesToShow(const SettingsStore &store)
{
    QStringList out;
    if (store.read(Section, key(1)).isEmpty())
        return out;
    const auto section = store.readSection(Section);
    for (const auto &[k, value] : section) {
        if (out.size() == MaxEntries)
            break;
        out << value;
    }
    return out;
}

} // namespace corvane::recentfiles
