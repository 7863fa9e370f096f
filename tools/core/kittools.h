// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/kitsettings.h"
#include "tools/core/tooltable.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// Where a kit item's program is looked for.
enum class ToolHome
{
    Jsdk,      // JSDKPath followed by the name
    Msdk,      // MSDKPath followed by the name
    SearchPath // the bare name, on PATH
};

// The program a kit item of the Run menu runs.
struct KitTool
{
    Tool tool = Tool::None;
    ToolHome home = ToolHome::Jsdk;
    QString program;           // "javac"
    int droppedIn = 0;         // the JDK version that no longer has it; 0: none
    QString instead;           // what to use instead, for a dropped program
    bool opensWithout = false; // the dialog is of use without the program
};

// Every kit item with its program, in menu order.
const QList<KitTool> &kitTools();

// The program of tool; nullptr for an item that runs no kit program.
const KitTool *kitTool(Tool tool);

// The kit directory of home as stored (empty for SearchPath).
QString kitDirectory(ToolHome home, const KitSettings &kit);

// True for an existing regular file (or a link to one) that may be run.
bool isExecutableFile(const QString &path);

// What the check of an item needs from outside: the search path and the
// version a javac answers (nothing: it answered none).
struct ToolLookup
{
    QString searchPath; // PATH, directories separated by ':'
    std::function<std::optional<int>(const QString &javac)> javacVersion;
};

// The file a kit program runs as: the kit directory directly followed by the
// name, or the name found on the search path when the directory is empty
// (or the home is the search path). Empty when there is no such executable
// file.
QString findKitProgram(const KitTool &tool, const KitSettings &kit, const QString &searchPath);

// Whether the JDK header item makes its headers with "javac -h": the kit
// has no javah, but a javac of version 10 or later.
bool javacStandsInForJavah(const KitSettings &kit, const ToolLookup &lookup);

// Why tool cannot run with these kit values: names the program and where it
// was looked for, and for a program the JDK dropped, the version that
// dropped it and what to use instead. Empty when the program is there (for
// the JDK header item also when javac -h stands in for javah) and for items
// that run no kit program.
QString kitToolProblem(Tool tool, const KitSettings &kit, const ToolLookup &lookup);

} // namespace corvane
