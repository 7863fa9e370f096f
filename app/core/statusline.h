// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/textform.h"

#include <QString>

namespace corvane {

// The caret's column (1-based) in a line: characters before it, a surrogate
// pair counted as one, plus one. A position past the line's end counts as
// its end.
int caretColumn(const QString &lineText, int positionInLine);

// The status bar's text for a document: "Ln 12, Col 5  CR LF  UTF-8".
// Line and column are 1-based.
QString statusLineText(int line, int column, const TextForm &form);

} // namespace corvane
