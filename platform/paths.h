// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// Linux has no short (8.3) names: the path unchanged when it names an existing
// file or directory, the empty text otherwise. Any length is accepted.
QString ShortPath(const QString &path);

// ShortPath of a file that may not exist yet, such as an output file just
// named in a picker: for an absolute path whose directory exists, the
// ShortPath of that directory followed by the name; otherwise ShortPath.
QString ShortPathOfName(const QString &path);

// ShortPath of the directory that holds the running program (from
// /proc/self/exe), without a trailing '/' (unless it is the root).
QString AppDirShort();

// The user's configuration, data and cache directories: $XDG_CONFIG_HOME,
// $XDG_DATA_HOME and $XDG_CACHE_HOME, or ~/.config, ~/.local/share and
// ~/.cache when they are unset or not absolute paths.
QString xdgConfigHome();
QString xdgDataHome();
QString xdgCacheHome();

} // namespace corvane
