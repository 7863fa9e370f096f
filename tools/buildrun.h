// SPDX-License-Identifier: MIT
#pragma once

#include "tools/toolrunner.h"

#include <QString>

#include <optional>

class QWidget;

namespace corvane {

struct KitSettings;

struct BuildRunResult
{
    bool started = false; // false: a Build and Run was already under way
    RunResult compile;
    std::optional<RunResult> run; // the class's console, after a clean compile
};

// Build and Run of the saved Java source at sourcePath with the kit's JDK:
// javac through the run protocol, waited for in a small modal window (its
// Cancel ends the wait), the compiler's messages handed to the open
// documents, then, only after a compile with exit status 0, java with the
// class in a console that stays open. Anything else shows the results
// window: a failed compile at its first diagnostic. Only one Build and Run
// runs at a time; a second one started meanwhile does nothing.
BuildRunResult BuildAndRun(const QString &sourcePath, const KitSettings &kit, QWidget *parent);

} // namespace corvane
