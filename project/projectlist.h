#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace corvane {

class ProjManFrm;

// The path of the current project file; "Untitled Project" until a project is
// read, opened or saved under a name. It outlives the project window.
QString &ProjectPath();

// The project window, created (hidden) on first use and again after its close
// box unloaded it.
ProjManFrm *projectWindow();
// The project window if it is loaded, else nullptr.
ProjManFrm *loadedProjectWindow();

// Appends the path unless an entry matches it already.
void AddToProject(const QString &path);
// Removes the first entry that matches the path.
void RemoveFromProject(const QString &path);

// What Open In Editor does with the selected entry (the editor opens it in a
// new document window). Set once by the application.
void setOpenInEditorHandler(std::function<void(const QString &)> handler);

} // namespace corvane
