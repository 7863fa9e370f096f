// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/brackets.h"

#include <QHash>
#include <QList>
#include <QString>

namespace corvane {

enum class MarkSeverity
{
    Error,
    Warning
};

// What a compile said about one place of a source file, as the results
// window read it from the compiler's output.
struct SourceMessage
{
    QString file;   // the path, resolved against the directory the tool ran in
    int line = 0;   // from 1
    int column = 0; // from 1; 0 when the compiler gave none
    MarkSeverity severity = MarkSeverity::Error;
    QString message; // may span several lines (javac's symbol and location)
};

// A message placed in a document's current text: the line's margin shows
// its severity, the columns startColumn to endColumn (exclusive, from 0) are
// underlined, and the message is the tool tip and the status-bar text.
struct DiagnosticMark
{
    int line = 0; // from 0, the document's text block
    int startColumn = 0;
    int endColumn = 0; // equal to startColumn on an empty line
    MarkSeverity severity = MarkSeverity::Error;
    QString message;

    friend bool operator==(const DiagnosticMark &, const DiagnosticMark &) = default;
};

// The name under which the messages of a file are kept: the file's canonical
// path when it exists (links resolved), else the cleaned path; so every
// window that shows the file finds the same messages.
QString markFileKey(const QString &path);

// The directory of a compiled source as a markFileKey prefix (ending in
// '/'): javac, run in that directory, also compiles the sources the class
// uses from there and below (its class path is "."), so the files whose
// markFileKey starts with it belong to the compile.
QString compileDirectoryKey(const QString &compiledSource);

// The messages of a compile by file (markFileKey), each file's in the order
// of the output.
QHash<QString, QList<SourceMessage>> groupMessagesByFile(const QList<SourceMessage> &messages);

// The marks of one document's current text (messages of that file), sorted
// by place. A mark reaches from the message's column to the end of the token
// that starts there (a name, a number, a literal, a comment; one character
// of anything else); without a column it covers the line's text without its
// indentation. The text may have changed since the compile: a column past
// its line's end marks the line's last character, a line past the text's
// end marks the last line.
QList<DiagnosticMark> marksForText(const QList<SourceMessage> &messages,
                                   const JavaLineSource &text);

// F8 and Shift+F8: the mark that starts first after the caret, or last
// before it, in the sorted marks; past the end the search goes round
// (wrapped). index is -1 when there are no marks.
struct MarkStep
{
    int index = -1;
    bool wrapped = false;

    friend bool operator==(const MarkStep &, const MarkStep &) = default;
};
MarkStep nextMark(const QList<DiagnosticMark> &marks, TextPlace caret);
MarkStep previousMark(const QList<DiagnosticMark> &marks, TextPlace caret);

// The marks on a line, for the status bar when the caret stands on it (the
// first one's message) and the margin (the worst severity).
QList<DiagnosticMark> marksOnLine(const QList<DiagnosticMark> &marks, int line);

} // namespace corvane
