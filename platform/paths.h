// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// Linux has no short (8.3) names: the path unchanged when it names an existing
// file or directory, the empty text otherwise. Any length is accepted.
QString ShortPath(const QString &path);

// ShortPath of the directory that holds the running program (from
// /proc/self/exe), without a trailing '/' (unless it is the root).
QString AppDirShort();

// The user's configuration, data and cache directories: $XDG_CONFIG_HOME,
// $XDG_DATA_HOME and $XDG_CACHE_HOME, or ~/.config, ~/.local/share and
// ~/.cache when they are unset or not absolute paths.
QString xdgConfigHome();
QString xdgDataHome();
QString xdgCacheHome();
// $XDG_STATE_HOME, or ~/.local/state: what should outlive a restart but is
// not worth keeping in a backup (the recovery copies of unsaved text).
QString xdgStateHome();

} // namespace corvane
