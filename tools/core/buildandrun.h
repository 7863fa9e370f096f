// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/kitsettings.h"
#include "tools/core/runstatus.h"

#include <QString>

#include <optional>

namespace corvane {

// Build and Run of a Java source with the JDK kit: first javac, as the javac
// compile dialog builds it when it opens (the kit's JSDKPath, -g -O
// -verbose, the source's name, the output into outputFile), run through the
// run protocol and waited for; then, only when that compile ended with exit
// status 0, java with the class, in a console that stays open, as the JDK
// run dialog builds it when it opens. Both run in the source's directory.
struct BuildAndRunCommands
{
    QString directory;      // the source's directory, with its trailing '/'
    QString className;      // the source's name without its extension
    QString compileCommand; // for RunToolAndWait
    QString runCommand;     // for RunToolNoWait
};

BuildAndRunCommands buildAndRunCommands(const KitSettings &kit, const QString &sourcePath,
                                        const QString &outputFile);

// Whether the class runs after a compile that ended so: only after one whose
// exit status was recorded as 0 (a cancelled or closed run, or one without a
// status, does not count as a success).
bool runsAfterCompile(const std::optional<ToolOutcome> &compile);

// Why Build and Run cannot be used for a document, as its tool tip says it;
// empty when it can. documentPath is the document's file, empty for an
// untitled document.
QString buildAndRunUnavailableReason(const KitSettings &kit, const QString &documentPath);

} // namespace corvane
