// SPDX-License-Identifier: MIT
#include "project/projectlist.h"

#include "project/core/pathmatch.h"
#include "project/projectwindow.h"

#include <QFileInfo>
#include <QPointer>

namespace corvane {

namespace {
// QPointer resets to null when the window deletes itself on close, so projectWindow() and
// loadedProjectWindow() both see that the window is gone.
QPointer<ProjectWindow> g_window;
// Read only when Open In Editor fires, not when the connection is made, so a handler set after the
// window exists still takes effect; while it is empty, requests are dropped.
std::function<void(const QString &)> g_openHandler;
} // namespace

QString untitledProjectName()
{
    return QStringLiteral("Untitled Project");
}

QString &ProjectPath()
{
    // Function-local static, initialised on first use to the untitled name. It lives outside the
    // window, so the current path survives the window being deleted and recreated.
    static QString path = untitledProjectName();
    return path;
}

bool projectIsUntitled()
{
    return ProjectPath() == untitledProjectName();
}

ProjectFileState &lastProjectFile()
{
    static ProjectFileState state;
    return state;
}

void rememberProjectFile(const QString &path)
{
    ProjectFileState &state = lastProjectFile();
    // Stored absolute so a later comparison with another absolute path matches whatever relative
    // form the caller passed.
    state.absolutePath = QFileInfo(path).absoluteFilePath();
    state.stamp = fileStamp(state.absolutePath);
}

ProjectWindow *loadedProjectWindow()
{
    return g_window.data();
}

ProjectWindow *projectWindow()
{
    if (!g_window) {
        g_window = new ProjectWindow;
        // The close box deletes the window with its list; the next use
        // creates it afresh, empty.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(g_window, &ProjectWindow::openInEditorRequested, [](const QString &path) {
            if (g_openHandler)
                g_openHandler(path);
        });
    }
    return g_window;
}

bool ProjectHolds(const QString &path)
{
    // projectWindow() creates the window if none exists, so after the close box this builds a
    // fresh empty list and returns false.
    return findMatchingEntry(projectWindow()->entries(), path) >= 0;
}

void AddToProject(const QString &path)
{
    if (!ProjectHolds(path))
        projectWindow()->addEntry(path);
}

void RemoveFromProject(const QString &path)
{
    ProjectWindow *w = projectWindow();
    // The result is -1 when nothing matches, so an absent path leaves the list unchanged; only the
    // first match is removed.
    const int row = findMatchingEntry(w->entries(), path);
    if (row >= 0)
        w->removeEntryAt(row);
}

void setOpenInEditorHandler(std::function<void(const QString &)> handler)
{
    g_openHandler = std::move(handler);
}

} // namespace corvane
