// SPDX-License-Identifier: MIT
#pragma once

namespace corvane {

class MainWindow;
class SettingsStore;

// A first start (the settings hold no JDK path at all, not even an empty
// one) looks for an installed JDK on a thread of its own, so the window
// comes up without waiting. A JDK found becomes the kit in use ("JSDKPath",
// "JSDKSel" selected, "MSDKSel" cleared); the status bar says once what was
// found, or that nothing was. A path the user stored meanwhile is kept.
// Returns whether a search was started (false: a JDK path is stored).
bool detectJdkOnFirstStart(SettingsStore &store, MainWindow &main);

} // namespace corvane
