// SPDX-License-Identifier: MIT
#pragma once

// The dialogs behind the tool table's entries (tools/core/tooltable.h): each
// entry's factory, and the one way the menus open a tool.

#include "tools/core/tooltable.h"

#include <QString>
#include <memory>

class QWidget;

namespace corvane {

struct KitSettings;
class ToolDialog;

// The dialog of entry for the document with the given title, not yet shown;
// nullptr for an entry that is no dialog of the tools (a separator,
// Profiling, GuidGen, the insert dialog of the code blocks).
std::unique_ptr<ToolDialog> createToolDialog(const ToolEntry &entry, const QString &documentTitle,
                                             KitSettings &kit, QWidget *parent);

// Opens the tool of entry for the document with the given title: its dialog
// modally, or, for GuidGen, the kit's program. An entry without a tool of
// its own opens nothing. An item whose kit program is missing says so in a
// message and opens nothing (a page dialog opens after the message). A
// dialog that could not load because the text
// utility server does not answer is not shown: one message says so.
void openTool(const ToolEntry &entry, const QString &documentTitle, KitSettings &kit,
              QWidget *parent);

// The same for the entry whose dialog has this window name; an empty or
// unknown name opens nothing.
void openTool(const QString &dialogName, const QString &documentTitle, KitSettings &kit,
              QWidget *parent);

} // namespace corvane
