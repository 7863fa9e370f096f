// SPDX-License-Identifier: MIT
// The Run and Insert menus and the tools they open.
#include "editor/editor.h"

#include "editor/documentwindow.h"
#include "platform/settingsstore.h"
#include "tools/core/kitsettings.h"

namespace corvane {

void Editor::runMenuOpened(DocumentWindow *window)
{
    ReadKitSettings(m_store, kitSettings());
    window->updateKitMenus();
    // Only a changed document with a file is saved: opening a menu brings up
    // no Save dialog, and an unchanged file is never rewritten (that could
    // undo another program's change or alter its line ends).
    if (!window->isUntitled() && m_table.inUse(window->slot()) &&
        m_table.state(window->slot()).Changed)
        Save(window);
}

void Editor::openTool(const ToolEntry &entry, DocumentWindow *window)
{
    m_host.openTool(entry, window);
}

void Editor::objectEdit()
{
    m_host.showObjectBrowser();
}

} // namespace corvane
