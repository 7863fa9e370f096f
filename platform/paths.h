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

// A directory for files that only this user may see, or why there is none.
struct PrivateDirectory
{
    QString path;  // where it is, or where it would have been
    QString error; // empty when the directory is there and usable

    bool ok() const { return error.isEmpty(); }
};

// The user's directory for the run files (the output file Temp and its status
// file): "corvane" in the runtime directory when that is usable (an absolute
// path to a directory of this user that no one else may write), else
// "corvane" in the cache directory. It is created with mode 0700; one that is
// already there must be a real directory of this user (not a link), and is
// made 0700. A runtime directory that fails any of this is passed over for
// the cache directory: nothing is ever written into another user's directory.
PrivateDirectory chooseRunDirectory(const QString &runtimeDir, const QString &cacheHome);

// chooseRunDirectory for $XDG_RUNTIME_DIR and xdgCacheHome().
PrivateDirectory userRunDirectory();

// The directory of one running program inside base, named by its process id,
// so that two instances of one user never share their run files. Made like
// base; directories left there by programs that no longer run are removed.
PrivateDirectory makeInstanceDirectory(const QString &base, qint64 pid);

// This program's own run directory (makeInstanceDirectory in
// userRunDirectory()). Created on first use and fixed from then on; removed
// with everything in it when the program ends. Until it could be created each
// call tries again and says what failed.
PrivateDirectory instanceRunDirectory();

// The data directory of the install tree that holds appDir ("share" beside
// "libexec") when appDir is the application directory of an installed copy,
// recognised by its installed desktop entry; empty for a build directory.
QString installedDataDirectory(const QString &appDir);

} // namespace corvane
