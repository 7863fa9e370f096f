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

void PushRecentFile(SettingsStore &store, const QString &path)
{
    for (int i = MaxEntries - 1; i >= 1; --i) {
        const QString entry = store.read(Section, key(i));
        if (!entry.isEmpty())
            store.save(Section, key(i + 1), entry);
    }
    store.save(Section, key(1), path);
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
