// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

class SettingsStore;

// The stored recent-file list: section "RecentFiles", keys "RecentFile1"
// (the newest) to "RecentFile10".
namespace recentfiles {

constexpr int MaxEntries = 10;

// Shifts the entries one place down (the tenth is overwritten by the ninth)
// and writes path as "RecentFile1". Returns the empty text, or why the list
// could not be saved. An entry keeps its bytes as it moves, also those that
// are not UTF-8.
QString PushRecentFile(SettingsStore &store, const QString &path);

// The entries to show, in the store's order of first creation; empty when
// "RecentFile1" is empty or missing.
QStringList entriesToShow(const SettingsStore &store);

} // namespace recentfiles
} // namespace corvane
