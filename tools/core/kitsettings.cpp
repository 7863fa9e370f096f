// SPDX-License-Identifier: MIT
#include "tools/core/kitsettings.h"

#include "platform/settingsstore.h"

namespace corvane {

// A function-local static: it is made on the first call and shared by every caller after that.
KitSettings &kitSettings()
{
    static KitSettings kit;
    return kit;
}

void ReadKitSettings(const SettingsStore &store, KitSettings &kit)
{
    // The pointers tie each key to its field, because the store's answers come back by position.
    const std::pair<const char *, QString *> order[] = {
        {"JSDKPath", &kit.JSDKPath}, {"JSDKSel", &kit.JSDKSel}, {"MSDKPath", &kit.MSDKPath},
        {"MSDKSel", &kit.MSDKSel},   {"Browser", &kit.Browser}, {"JSDKClsPath", &kit.JSDKClsPath},
    };
    QList<SettingsStore::Address> addresses;
    // Each address uses the key name for both of its parts.
    for (const auto &[key, value] : order)
        addresses.append({QString::fromLatin1(key), QString::fromLatin1(key)});
    const QStringList stored = store.readAll(addresses);
    // The loop is bounded by the answers actually returned, so with fewer answers the later fields
    // keep their values.
    for (int i = 0; i < stored.size(); ++i) {
        if (!stored.at(i).isEmpty())
            *order[i].second = stored.at(i);
    }
}

QString SaveKitSettings(SettingsStore &store, const KitSettings &kit)
{
    // The same pairing as in ReadKitSettings, but in the write order, which swaps the second and
    // third entries.
    const std::pair<const char *, const QString *> order[] = {
        {"JSDKPath", &kit.JSDKPath}, {"MSDKPath", &kit.MSDKPath}, {"JSDKSel", &kit.JSDKSel},
        {"MSDKSel", &kit.MSDKSel},   {"Browser", &kit.Browser},   {"JSDKClsPath", &kit.JSDKClsPath},
    };
    QList<SettingsStore::Value> values;
    for (const auto &[key, value] : order)
        values.append({QString::fromLatin1(key), QString::fromLatin1(key), *value});
    return store.saveAll(values);
}

} // namespace corvane
