// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/diagnostics.h"

#include <QStringList>
#include <QStringView>

namespace corvane {

// The messages of diagnostics found in output (findDiagnostics), in their
// order: the text after the place and kind of each diagnostic's line
// ("cannot find symbol"; jvc's code stays in front, "J0049: Undefined name"),
// followed by javac's detail lines after its caret line ("symbol:   variable
// x", "location: class Bad"), one per line, without their indentation.
QStringList diagnosticMessages(QStringView output, const QList<DiagnosticAt> &diagnostics);

// What a compile that ran to its end said about its sources.
struct CompileReport
{
    QString source;                // the compiled file: its marks go even when nothing names it
    QList<Diagnostic> diagnostics; // files resolved against the run's directory
    QStringList messages;          // the message of each diagnostic, in the same order
};

// The report of a compile of source that ran in runDirectory and wrote
// output: its diagnostics that name existing files (fileExists) with their
// messages.
CompileReport compileReport(const QString &source, QStringView output, const QString &runDirectory,
                            const std::function<bool(const QString &)> &fileExists);

} // namespace corvane
