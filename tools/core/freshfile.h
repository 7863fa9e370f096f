// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Writes bytes as a new file at path without following whatever the name
// holds now: the bytes go into a new temporary file in the same directory,
// created exclusively and synced, which is then renamed over path. A link
// planted at path is replaced, never written through; another user's file
// it points to stays as it was. The new file has the default permissions
// (0666 less the umask). On failure nothing is left behind and the old
// entry at path is unchanged. Returns the empty text on success, otherwise
// a sentence naming what went wrong.
QString writeFreshFile(const QString &path, const QByteArray &bytes);

} // namespace corvane
