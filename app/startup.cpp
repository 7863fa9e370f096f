// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/core/commandline.h"
#include "app/mainwindow.h"
#include "editor/core/recoverystore.h"
#include "editor/documentwindow.h"
#include "editor/recoveryoffer.h"
#include "platform/startupprobe.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "uicommon/interruptedsaves.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace corvane {

Startup::Startup(SettingsStore &store)
    : m_store(store), m_recovery(std::make_unique<RecoveryStore>())
{
}

Startup::~Startup()
{
    // The program ends here only after the close prompt answered every
    // changed document, so a copy still kept belongs to no text the user
    // wants back (a crash or a kill never comes here).
    if (m_main) {
        for (DocumentWindow *w : m_main->editor().openWindows())
            w->dropRecoveryCopy();
    }
    delete loadedProjectWindow();
}

MainWindow &Startup::mainForm()
{
    if (!m_main) {
        m_main = std::make_unique<MainWindow>(m_store);
        m_main->editor().setRecoveryStore(m_recovery.get());
        startupStep("main window built");
        setOpenInEditorHandler([this](const QString &path) {
            Editor &editor = m_main->editor();
            editor.OpenRequestPath = path;
            editor.OpenRequestedFile(true);
            // The file opened is where the user works next: the keyboard
            // leaves the project list for it.
            m_main->raise();
            m_main->activateWindow();
        });
    }
    return *m_main;
}

void Startup::run(const QString &argumentText, const QString &startDirectory)
{
    // Before anything reads a file that a cut-off save may have left short.
    offerInterruptedSaves(nullptr);
    startupStep("interrupted saves looked for");
    const StartRequest request = resolvedAgainst(
        parseArgumentText(argumentText,
                          [](const QString &path) { return QFileInfo(path).isFile(); }),
        startDirectory.isEmpty() ? QDir::currentPath() : startDirectory);
    // The project window comes up beside the main window without taking the
    // keyboard from it: typing after a start goes into the document.
    const QPointer<ProjectWindow> project = projectWindow();
    startupStep("project window built");
    project->setAttribute(Qt::WA_ShowWithoutActivating, true);
    switch (request.mode) {
    case StartRequest::Mode::NoArgument:
        mainForm().showMainWindow();
        mainForm().showProjectWindow();
        break;
    case StartRequest::Mode::Project:
        mainForm().showMainWindow();
        mainForm().showProjectWindow();
        projectWindow()->ReadProjectFile(request.path);
        break;
    case StartRequest::Mode::File:
        // The main window is not loaded yet, so "Project1.vjp" is read in the
        // directory the program was started in.
        mainForm().showProjectWindow();
        projectWindow()->ReadProjectFile(QStringLiteral("Project1.vjp"));
        mainForm().editor().OpenRequestPath = request.path;
        mainForm().editor().OpenRequestedFile(true);
        break;
    }
    mainForm().showMainWindow();
    if (project)
        project->setAttribute(Qt::WA_ShowWithoutActivating, false);
    startupStep("project window shown");
    focusActiveDocument();
    startupStep("focus to the document");
    // Once the main window is up, whatever the command line opened.
    QTimer::singleShot(0, m_main.get(), [this] {
        if (offerRecovery(m_main->editor(), *m_recovery, m_main.get()))
            focusActiveDocument();
    });
}

void Startup::focusActiveDocument()
{
    MainWindow &main = mainForm();
    main.raise();
    main.activateWindow();
    Editor &editor = main.editor();
    DocumentWindow *doc = editor.activeDocument();
    if (!doc) {
        const QList<DocumentWindow *> open = editor.openWindows();
        doc = open.isEmpty() ? nullptr : open.constLast();
    }
    if (!doc)
        return;
    main.mdiArea()->setActiveSubWindow(doc);
    doc->textBox()->setFocus(Qt::OtherFocusReason);
}

} // namespace corvane
