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

} // namespace corvane
