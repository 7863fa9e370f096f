/*
 * Keeps one program-wide KitSettings and copies its six text fields to and from a SettingsStore,
 * each under a section and a key of the same name. Saving writes every field, even an empty one.
 */
#include "app/core/kitsettings.h"

#include "platform/settingsstore.h"

namespace corvane {

KitSettings &kitSettings()
{
    // Built on the first call; every later call returns the same object.
    static KitSettings kit;
    return kit;
}

void ReadKitSettings(const SettingsStore &store, KitSettings &kit)
{
    const std::pair<const char *, QString *> order[] = {
        {"JSDKPath", &kit.JSDKPath}, {"JSDKSel", &kit.JSDKSel}, {"MSDKPath", &kit.MSDKPath},
        {"MSDKSel", &kit.MSDKSel},   {"Browser", &kit.Browser}, {"JSDKClsPath", &kit.JSDKClsPath},
    };
    for (const auto &[key, value] : order) {
        const QString k = QString::fromLatin1(key);
        const QString stored = store.read(k, k);
        // An empty stored value leaves the field as it already was.
        if (!stored.isEmpty())
            *value = stored;
    }
}

void SaveKitSettings(SettingsStore &store, const KitSettings &kit)
{
    const std::pair<const char *, const QString *> order[] = {
        {"JSDKPath", &kit.JSDKPath}, {"MSDKPath", &kit.MSDKPath}, {"JSDKSel", &kit.JSDKSel},
        {"MSDKSel", &kit.MSDKSel},   {"Browser", &kit.Browser},   {"JSDKClsPath", &kit.JSDKClsPath},
    };
    for (const auto &[key, value] : order) {
        const QString k = QString::fromLatin1(key);
        store.save(k, k, *value);
    }
}

} // namespace corvane
