// SPDX-License-Identifier: MIT
#pragma once

// The tool dialogs' calls into the text utility server. A failed call gives
// no value, and the caller leaves its field as it was.

#include <QString>

#include <optional>

namespace corvane {

// The part of path after its last '/' (FindFileName).
std::optional<QString> serverFileName(const QString &path);

// The part of path up to and including its last '/' (FindFilePath).
std::optional<QString> serverFilePath(const QString &path);

// The directory the user picked in the server's directory picker, started at
// start with the window title caption; the start directory on Cancel
// (PathBrowser).
std::optional<QString> serverPathBrowser(const QString &start, const QString &caption);

} // namespace corvane
