// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// Makes sure path is a directory of this user (not a link to one) that only
// its owner can enter (mode 0700,
// tightened when it is looser) and that this process can create files in.
// Missing directories on the way are created with mode 0700 too, as the XDG
// base directory rules ask. Returns the empty text on success, otherwise one
// sentence that names the path once and says why.
QString makePrivateDirectory(const QString &path);

} // namespace corvane
