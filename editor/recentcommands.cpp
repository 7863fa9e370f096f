// SPDX-License-Identifier: MIT
// The recent-file list and its menus.
#include "editor/editor.h"

#include "editor/core/recentfiles.h"
#include "editor/documentwindow.h"
#include "editor/recentmenu.h"

namespace corvane {

void Editor::EnterRecentFile(const QString &path)
{
    // A path already among the main menu's captions is not pushed again; a failed push only shows
    // its error in the status bar.
    if (!m_host.mainRecentMenu()->captions().contains(path)) {
        if (const QString error = recentfiles::PushRecentFile(m_store, path); !error.isEmpty())
            showStatus(error);
    }
    RefreshRecentMenus();
}

void Editor::RefreshRecentMenus()
{
    const QStringList entries = recentfiles::entriesToShow(m_store);
    // With nothing to show, the menus keep the items they have.
    if (entries.isEmpty())
        return;
    m_host.mainRecentMenu()->fill(entries);
    for (DocumentWindow *w : openWindows())
        w->recentMenu()->fill(entries);
}

void Editor::openRecent(const QString &path)
{
    if (acceptFileToOpen(path))
        LoadIntoNewWindow(path);
    // Refreshed even when the file is refused.
    RefreshRecentMenus();
}

} // namespace corvane
