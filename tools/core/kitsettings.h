// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

class SettingsStore;

// The paths and choices of the two Java kits, held in memory for the run.
// The two kit paths end with '/' and are put directly in front of the tool
// names.
struct KitSettings
{
    QString MSDKPath;
    QString JSDKPath;
    QString MSDKSel;
    QString JSDKSel;
    QString Browser;
    QString JSDKClsPath;

    // A kit's submenu is enabled exactly when its choice is "True".
    bool msdkSelected() const { return MSDKSel == QLatin1String("True"); }
    bool jsdkSelected() const { return JSDKSel == QLatin1String("True"); }
};

// The one set of kit values of the running IDE.
KitSettings &kitSettings();

// Refreshes the values from the store in the order "JSDKPath", "JSDKSel",
// "MSDKPath", "MSDKSel", "Browser", "JSDKClsPath": a stored empty or missing
// text leaves the value in memory as it was.
void ReadKitSettings(const SettingsStore &store, KitSettings &kit);

// Writes the six values in the order "JSDKPath", "MSDKPath", "JSDKSel",
// "MSDKSel", "Browser", "JSDKClsPath". Returns the empty text, or why they
// could not be saved.
QString SaveKitSettings(SettingsStore &store, const KitSettings &kit);

} // namespace corvane
