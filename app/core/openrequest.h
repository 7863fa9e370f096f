// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The clipboard open request: "ZOBEK" followed by a file path.
// Returns false when text is not a request (the prefix is missing or in other
// letters); otherwise the path as it stands.
bool parseOpenRequest(const QString &text, QString *path);

// The file names a requested path may stand for, in the order they are tried.
// The clipboard carries text, so a name whose bytes are not text reaches us
// either as percent escapes ("%E9") or one character per byte (Latin-1);
// those bytes are turned back into a name the local way (QFile::decodeName).
// Forms that do not decode to a name are left out; the path as it stands is
// always first.
QStringList openRequestCandidates(const QString &path);

// The first candidate that names an existing file, else the path as it stands.
QString resolveOpenRequest(const QString &path);

} // namespace corvane
