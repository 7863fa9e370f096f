// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

namespace corvane {

// Where a tool's item stands in a document window's menus.
enum class ToolMenu
{
    Msdk,  // Run > MSDK
    Jsdk,  // Run > JSDK
    Run,   // Run, below the two kit submenus
    Insert // Insert
};

// What an item of the Run and Insert menus opens.
enum class Tool
{
    None, // a separator, or an item that does nothing
    JvcCompile,
    JviewRun,
    WjviewRun,
    MsdkAppletPage,
    ClassViewer,
    ClassConverter,
    GuidGen, // a program of the kit, not a dialog
    Executable,
    MsdkHeader,
    JavacCompile,
    JavaRun,
    JdkHeader,
    JdkAppletPage,
    Disassembler,
    Environment,
    InsertBlock
};

// One item of the Run and Insert menus and the tool it opens. The menus, the
// dialogs and the tests read this one table, so an item and its dialog are
// named once.
struct ToolEntry
{
    ToolMenu menu = ToolMenu::Run;
    Tool tool = Tool::None;
    QString itemName;      // the menu item's objectName; empty: a separator
    QString itemCaption;   // the menu item's caption
    QString dialogName;    // the dialog's window name (objectName)
    QString dialogCaption; // the dialog's caption

    bool isSeparator() const { return itemName.isEmpty(); }
};

// Every item, menu by menu, in menu order.
const QList<ToolEntry> &toolEntries();

// The entry of tool; an empty entry for Tool::None.
const ToolEntry &toolEntry(Tool tool);

// The entry whose dialog has this window name; nullptr for an unknown name.
const ToolEntry *findTool(const QString &dialogName);

} // namespace corvane
