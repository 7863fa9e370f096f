// SPDX-License-Identifier: MIT
#include "tools/kitlookup.h"

#include "tools/core/javacversion.h"

#include <QCoreApplication>

namespace corvane {

ToolLookup currentToolLookup()
{
    ToolLookup lookup;
    // PATH is read once, when the lookup is made; later changes to the environment are not seen by
    // it.
    lookup.searchPath = qEnvironmentVariable("PATH");
    lookup.javacVersion = [](const QString &javac) {
        VersionQuestion question;
        question.between = [] {
            // Runs pending Qt events between waits, so the window keeps repainting and responding
            // while javac answers.
            QCoreApplication::processEvents();
        };
        return javacVersions().version(javac, question);
    };
    return lookup;
}

} // namespace corvane
