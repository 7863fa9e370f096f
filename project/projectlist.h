// SPDX-License-Identifier: MIT
#pragma once

#include "platform/filestamp.h"

#include <QString>
#include <functional>

class QWidget;

namespace corvane {

class ProjectWindow;

// The path of the current project file; "Untitled Project" until a project is
// read, opened or saved under a name. It outlives the project window.
QString &ProjectPath();
QString untitledProjectName();
// Whether the project was never read, opened or saved under a name.
bool projectIsUntitled();

// The project file as it was on disk when this program last read or wrote
// it: a save that would replace a file changed since then asks first.
struct ProjectFileState
{
    QString absolutePath;
    FileStamp stamp;
};
ProjectFileState &lastProjectFile();
// Records the file at path as just read or written.
void rememberProjectFile(const QString &path);

// The project window, created (hidden) on first use and again after its close
// box deleted it.
ProjectWindow *projectWindow();
// The project window if it is loaded, else nullptr.
ProjectWindow *loadedProjectWindow();

// Whether an entry of the project list matches the path (the editor's
// "File Already Loaded" check).
bool ProjectHolds(const QString &path);
// Appends the path unless an entry matches it already.
void AddToProject(const QString &path);
// Removes the first entry that matches the path.
void RemoveFromProject(const QString &path);

// What Open In Editor does with the selected entry (the editor opens it in a
// new document window). Set once by the application.
void setOpenInEditorHandler(std::function<void(const QString &)> handler);

} // namespace corvane
