// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

namespace corvane {

class SettingsStore;
class MainWindow;
class RecoveryStore;

// The IDE's start: the main window and the project window come up in the
// order the command line asks for, and the project or file it names opens.
class Startup
{
public:
    explicit Startup(SettingsStore &store);
    ~Startup();

    // Runs the start-up routine for the argument text A. A relative path in
    // it names a file below startDirectory (the current directory when empty).
    // Once the main window is up, the unsaved text of IDEs that ended without
    // the close prompt is offered back.
    void run(const QString &argumentText, const QString &startDirectory = QString());

    // The main window, built (not yet loaded) on first use.
    MainWindow &mainForm();

private:
    // The main window ends the start-up as the active window, with the
    // keyboard in its active document.
    void focusActiveDocument();

    SettingsStore &m_store;
    // The recovery copies of this instance; outlives the document windows.
    std::unique_ptr<RecoveryStore> m_recovery;
    std::unique_ptr<MainWindow> m_main;
};

} // namespace corvane
