// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The server's file-name methods. Paths use '/' as separator. Texts of any
// length are accepted. Failures throw quorlit::RunTimeError.
namespace quorlit {

// Index of the last `separator` in `text`, or -1. The first character is
// never examined, so a separator there alone counts as none.
qsizetype lastSeparator(const QString &text, QChar separator);

// The part after the last '/', or the whole text without one. Empty: error 5.
QString FindFileName(const QString &PathandFile);

// The part up to and including the last '/', or empty without one.
// Empty: error 5.
QString FindFilePath(const QString &PathandFile);

// The part after the last '.' (a dot in a directory name counts), or the
// whole text without one. Empty: error 5.
QString FindFileExt(const QString &PathandFile);

// The name up to and including its last '.', followed by NewExt (given
// without a dot). A name without a dot gets the dot and NewExt appended.
// Empty FileNme: error 5.
QString ChangeFileExt(const QString &FileNme, const QString &NewExt);

// Where the file PathNext lies as seen from curpath, as a relative HTML link
// ("../b/x.html"). Empty PathNext gives an empty text; a PathNext without '/'
// comes back unchanged; equal paths give the file name. When no component of
// PathNext is left to join, error 5.
QString BrwsrRelPath(const QString &PathNext, const QString &curpath);

// Part of the interface; they always give an empty text.
QString CharSearch(const QString &Character, const QString &InString);
QString Relativity(const QString &currentPath, const QString &NextPath);

} // namespace quorlit
