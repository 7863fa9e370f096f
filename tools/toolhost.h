// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/diagnosticmessage.h"

#include <QString>

namespace corvane {

// What the tool windows need of the main window, which implements it (as it
// implements EditorHost for the editor).
class ToolHost
{
public:
    virtual ~ToolHost() = default;
    // Opens file in a document window with the caret at line (1-based) and
    // column (1-based; 0 for the line's start).
    virtual void openDiagnostic(const QString &file, int line, int column) = 0;
    // A compile ended: the open documents show what it said about them.
    virtual void compileEnded(const CompileReport &report) { Q_UNUSED(report); }
};

// The main window as a ToolHost; nullptr while there is no main window, or
// the main window is no ToolHost.
ToolHost *toolHost();

} // namespace corvane
