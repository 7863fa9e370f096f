// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace corvane {

struct KitSettings;

// Where a tool's item stands in a document window's menus.
enum class ToolMenu
{
    Msdk,  // Run > MSDK
    Jsdk,  // Run > JSDK
    Run,   // Run, below the two kit submenus
    Insert // Insert
};

// One item of the Run and Insert menus and the tool it opens. The menus and
// the opening code read this one table, so an item and its dialog are named
// once.
struct ToolEntry
{
    ToolMenu menu;
    QString itemName;      // the menu item's objectName; empty: a separator
    QString itemCaption;   // the menu item's caption
    QString dialogName;    // the dialog's window name; empty: the item does nothing
    QString dialogCaption; // the dialog's caption
    // Opens the tool for the document with the given title. Null for a
    // dialog that is not built yet: it opens as an empty window with its
    // caption.
    void (*open)(const QString &documentTitle, KitSettings &kit, QWidget *parent) = nullptr;

    bool isSeparator() const { return itemName.isEmpty(); }
};

// Every item, menu by menu, in menu order.
const QList<ToolEntry> &toolEntries();

// The entry whose dialog has this window name; nullptr for an unknown name.
const ToolEntry *findTool(const QString &dialogName);

// Opens the tool named by its dialog's window name for the document with the
// given title: its dialog modally, or, for GuidGen, the kit's program. An
// empty or unknown name opens nothing.
void openTool(const QString &dialogName, const QString &documentTitle, KitSettings &kit,
              QWidget *parent);

// Opens a dialog that lives outside the tools, for the document with the
// given title.
using ToolOpener = std::function<void(const QString &documentTitle, QWidget *parent)>;

// Lets the application supply the opener of the entry with this dialog name;
// openTool uses it before the table's own. A null opener removes it.
void setToolOpener(const QString &dialogName, ToolOpener opener);

} // namespace corvane
