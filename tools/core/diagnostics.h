// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace corvane {

// A compiler message that names a place in a source file.
struct Diagnostic
{
    enum class Kind
    {
        Error,
        Warning
    };
    QString file;   // the path as the compiler wrote it
    int line = 0;   // 1-based
    int column = 0; // 1-based; 0 when the compiler gave none
    Kind kind = Kind::Error;
};

// Reads one line of tool output as a compiler diagnostic:
//   javac:  PATH:LINE: error: TEXT     PATH:LINE: warning: TEXT
//   jvc:    PATH(LINE,COL): error CODE: TEXT   (also "warning" and
//           "fatal error", and with a blank before the colon)
// PATH is any non-empty text (Windows forms such as C:\src\A.java included);
// when it holds ':' or '(' itself, the first place where the rest of the
// form matches ends it. LINE and COL are at least 1 and fit an int.
// Lines that only look alike (no path, no line number, a line number of 0,
// "Note:" lines, a javac "error:" without a place) give false. A trailing
// '\r' is ignored. Long lines are read in time linear in their length.
bool parseDiagnosticLine(QStringView line, Diagnostic *diagnostic);

// The file a diagnostic names, as a path on this machine: an absolute path
// as it stands (cleaned), a relative one resolved against runDirectory.
// A Windows drive path (C:\..., C:/...) is kept as written: it names no file
// here. With an empty runDirectory a relative path stays relative (cleaned).
QString resolveDiagnosticPath(const QString &file, const QString &runDirectory);

// A diagnostic found in a whole output, with the index of its line (0-based,
// lines split at '\n').
struct DiagnosticAt
{
    int lineIndex = 0;
    Diagnostic diagnostic; // file already resolved against the run directory
};

// Every diagnostic of output whose resolved file exists according to
// fileExists (asked once per distinct path). When javac's caret line (blanks
// or tabs, then '^') follows the source line that follows a diagnostic
// without a column, the column is taken from the caret's position (its index
// + 1), and that source line is not read as a diagnostic itself. A trailing
// '\r' of any line is ignored.
QList<DiagnosticAt> findDiagnostics(QStringView output, const QString &runDirectory,
                                    const std::function<bool(const QString &)> &fileExists);

// The same over lines given one at a time (lineAt(0) .. lineAt(lineCount -
// 1)), so a large output need not be held as one text. mayHold, when given,
// says cheaply whether a line can be a diagnostic at all; lines it refuses
// are not asked for unless they may be a caret line.
QList<DiagnosticAt> findDiagnosticsInLines(qsizetype lineCount,
                                           const std::function<QString(qsizetype)> &lineAt,
                                           const std::function<bool(qsizetype)> &mayHold,
                                           const QString &runDirectory,
                                           const std::function<bool(const QString &)> &fileExists);

// The fileExists of the windows: a regular file (or a link to one).
bool isExistingRegularFile(const QString &path);

} // namespace corvane
