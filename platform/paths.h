#pragma once

#include <QString>

namespace corvane {

// Linux has no short (8.3) names: the path unchanged when it names an existing
// file or directory, the empty text otherwise. Any length is accepted.
QString ShortPath(const QString &path);

// ShortPath of the directory that holds the running program (from
// /proc/self/exe), without a trailing '/' (unless it is the root).
QString AppDirShort();

// The user's configuration and data directories: $XDG_CONFIG_HOME and
// $XDG_DATA_HOME, or ~/.config and ~/.local/share when they are unset or not
// absolute paths.
QString xdgConfigHome();
QString xdgDataHome();

} // namespace corvane
