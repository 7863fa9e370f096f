// SPDX-License-Identifier: MIT
#include "project/projectwindow.h"

#include "platform/desktop/x11windows.h"
#include "platform/savefile.h"
#include "project/core/projectfile.h"
#include "project/projectlist.h"
#include "uicommon/commondialog.h"
#include "uicommon/toolbaricons.h"
#include "uicommon/ui.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

#include <sys/stat.h>

namespace corvane {

namespace {

// An item whose line in the project file was not UTF-8 and was read as Latin-1.
constexpr int Latin1Role = Qt::UserRole;

// Windows the project window must never hide: every modal window and every
// dialog, modeless ones (Find) included.
bool staysAboveProjectWindow(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    if (w->windowModality() != Qt::NonModal)
        return true;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

} // namespace

ProjectWindow::ProjectWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ProjManFrm"));
    setWindowTitle(QStringLiteral("Java Project Viewer"));
    resize(260, 320);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("Project files"));
    setCentralWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OpenInEditor(); });

    m_dialog = new CommonDialog(QStringLiteral("CD1"), this);

    const auto item = [this](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption, this, slot);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu *project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->setObjectName(QStringLiteral("mnuProject"));
    item(project, "mnuOpenProject", QStringLiteral("&Open Project"), &ProjectWindow::OpenProject);
    item(project, "mnuSaveProject", QStringLiteral("&Save Project"), &ProjectWindow::SaveProject);
    item(project, "mnuProjectSaveAs", QStringLiteral("Save &As"), &ProjectWindow::SaveAs);
    item(project, "mnuCloseProjectFolder", QStringLiteral("&Close Project Folder"),
         &ProjectWindow::CloseProjectFolder);
    project->addSeparator()->setObjectName(QStringLiteral("mnuBlank1"));
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, "mnuAddFile", QStringLiteral("&Add File"), &ProjectWindow::AddFile);
    item(edit, "mnuRemoveFile", QStringLiteral("&Remove File"), &ProjectWindow::RemoveFile);
    item(edit, "mnuOpenInEditor", QStringLiteral("&Open In Editor"), &ProjectWindow::OpenInEditor);
    QMenu *window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    m_keepOnTop =
        item(window, "mnuKeepOnTop", QStringLiteral("&Keep On Top"), &ProjectWindow::KeepOnTop);
    m_keepOnTop->setCheckable(true);

    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    struct Button
    {
        ToolbarSymbol icon;
        const char *tip;
        void (ProjectWindow::*action)();
    };
    const Button buttons[9] = {
        {ToolbarSymbol::Open, "Open A Java Project File", &ProjectWindow::OpenProject},
        {ToolbarSymbol::Save, "Save Java Project File", &ProjectWindow::SaveProject},
        {ToolbarSymbol::Close, "Close The Project Folder", &ProjectWindow::CloseProjectFolder},
        {ToolbarSymbol::New, nullptr, nullptr},
        {ToolbarSymbol::Add, "Add File To Project", &ProjectWindow::AddFile},
        {ToolbarSymbol::Remove, "Remove File From Project", &ProjectWindow::RemoveFile},
        {ToolbarSymbol::Edit, "Open File To Edit", &ProjectWindow::OpenInEditor},
        {ToolbarSymbol::New, nullptr, nullptr},
        {ToolbarSymbol::Pin, "Keep On Top", &ProjectWindow::KeepOnTop},
    };
    for (int i = 0; i < 9; ++i) {
        const Button &b = buttons[i];
        QAction *a = nullptr;
        if (!b.action) {
            a = m_toolbar->addSeparator(); // a gap between groups
        } else {
            a = m_toolbar->addAction(symbolIcon(b.icon), QString::fromLatin1(b.tip), this,
                                     b.action);
            a->setToolTip(QString::fromLatin1(b.tip));
        }
        a->setObjectName(QStringLiteral("Toolbar1.Button(%1)").arg(i + 1));
    }
    m_keepOnTopButton = m_toolbar->actions().at(8);
    m_keepOnTopButton->setCheckable(true);

    // The window starts kept on top.
    applyTopmost(true);
    // Sees every window of the program: dialogs shown anywhere must not end up
    // behind this one. It also sees the list's keys (Enter opens the entry).
    qApp->installEventFilter(this);
}

QStringList ProjectWindow::entries() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void ProjectWindow::setEntries(const QStringList &entries)
{
    m_list->clear();
    m_list->addItems(entries);
}

QList<ProjectEntry> ProjectWindow::projectEntries() const
{
    QList<ProjectEntry> out;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *it = m_list->item(i);
        out.append(ProjectEntry{it->text(), it->data(Latin1Role).toBool()});
    }
    return out;
}

void ProjectWindow::setProjectEntries(const QList<ProjectEntry> &entries)
{
    m_list->clear();
    for (const ProjectEntry &e : entries) {
        auto *it = new QListWidgetItem(e.path, m_list);
        if (e.latin1)
            it->setData(Latin1Role, true);
    }
}

void ProjectWindow::addEntry(const QString &path)
{
    m_list->addItem(path);
}

void ProjectWindow::removeEntryAt(int row)
{
    delete m_list->takeItem(row);
}

bool ProjectWindow::ReadProjectFile(const QString &path)
{
    m_dialog->fileName = path;
    ProjectPath() = path;
    m_list->clear();
    QList<ProjectEntry> list;
    const bool ok = readProjectFile(path, &list);
    setProjectEntries(list);
    if (ok)
        rememberProjectFile(path);
    return ok;
}

QString ProjectWindow::runDialog(const QString &title, const QString &filter, bool save,
                                 const QString &defaultSuffix)
{
    m_dialog->title = title;
    m_dialog->filter = filter;
    m_dialog->defaultExt = defaultSuffix;
    return save ? m_dialog->showSave() : m_dialog->showOpen();
}

QString ProjectWindow::offeredProjectName() const
{
    return projectIsUntitled() ? QString() : ProjectPath();
}

void ProjectWindow::OpenProject()
{
    // The dialog is shared with Add File: a source file added last, taken
    // for a project and saved, would be replaced by the list.
    m_dialog->fileName = offeredProjectName();
    const QString name = runDialog(QStringLiteral("Open Java Project"),
                                   QStringLiteral("Java Project(*.vjp)|*.vjp"), false);
    if (name.isEmpty())
        return;
    ProjectPath() = name;
    QList<ProjectEntry> list;
    // A name typed for a file that does not exist starts an empty project.
    if (!readProjectFile(name, &list))
        return;
    setProjectEntries(list);
    rememberProjectFile(name);
}

ProjectWindow::SaveResult ProjectWindow::saveList(const QString &path, bool askForOtherFile,
                                                  QString *error)
{
    // A FIFO or a device is refused before any question about it.
    if (*error = saveTargetRefusal(path); !error->isEmpty())
        return SaveResult::Failed;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const FileStamp now = fileStamp(absolute);
    const ProjectFileState &known = lastProjectFile();
    const bool knownFile = !known.absolutePath.isEmpty() && known.absolutePath == absolute;
    if (now.exists && (knownFile ? now != known.stamp : askForOtherFile)) {
        const auto answer = QMessageBox::question(
            this, applicationTitle(),
            QStringLiteral("The file %1 has changed since this project was read or saved.\n"
                           "Do you want to replace it?")
                .arg(path),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return SaveResult::Declined;
    }
    *error = writeProjectFile(path, projectEntries());
    if (!error->isEmpty())
        return SaveResult::Failed;
    rememberProjectFile(path);
    return SaveResult::Saved;
}

void ProjectWindow::SaveProject()
{
    // A project never named is not written to a file called "Untitled
    // Project" in whatever directory is current: it asks for a name.
    if (projectIsUntitled()) {
        SaveAs();
        return;
    }
    const QString path = ProjectPath();
    if (!holdsOnlyAProject(path)) {
        const auto answer =
            QMessageBox::question(this, applicationTitle(),
                                  QStringLiteral("The file %1 is not a project file.\n"
                                                 "Do you want to replace it with the project list?")
                                      .arg(path),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    QString error;
    if (saveList(path, true, &error) != SaveResult::Failed)
        return;
    // The reason names the file; then the user may choose another name.
    QMessageBox::warning(this, applicationTitle(), error);
    SaveAs();
}

bool ProjectWindow::holdsOnlyAProject(const QString &path) const
{
    // A project's own name; or a target a save refuses, which is refused with
    // its reason before any question.
    if (path.endsWith(QLatin1String(".vjp"), Qt::CaseInsensitive) ||
        !saveTargetRefusal(path).isEmpty())
        return true;
    // A name that is not a project's may still be one a project was started
    // under; a source read as a project has short or empty lines, which a
    // save would drop.
    constexpr qint64 MaxProjectSize = 16 * 1024 * 1024;
    QByteArray bytes;
    switch (readWholeFile(path, &bytes, nullptr, MaxProjectSize)) {
    case ReadResult::Missing:
        return true;
    case ReadResult::Failed:
        return false;
    case ReadResult::Ok:
        break;
    }
    return serializeProjectEntries(parseProjectEntries(bytes)) == bytes;
}

void ProjectWindow::SaveAs()
{
    // The dialog is shared with Add File: offer the project's own name, never
    // the source file added last.
    m_dialog->fileName = offeredProjectName();
    const QString name =
        runDialog(QStringLiteral("Save Java Project AS"),
                  QStringLiteral("Java Project (*.vjp)|*.vjp"), true, QStringLiteral("vjp"));
    QString error;
    if (!name.isEmpty()) {
        ProjectPath() = name;
        // The dialog has already asked before replacing another file.
        if (saveList(name, false, &error) == SaveResult::Saved)
            return;
    }
    QMessageBox box(QMessageBox::Information, applicationTitle(), QStringLiteral(" Nothing Saved"),
                    QMessageBox::Ok, this);
    box.setInformativeText(error);
    box.exec();
}

void ProjectWindow::AddFile()
{
    const QString name = runDialog(QStringLiteral("Add Class To Project"),
                                   QStringLiteral("Java Files (*.java)|*.java"), false);
    if (!name.isEmpty())
        AddToProject(name);
}

void ProjectWindow::RemoveFile()
{
    const int row = m_list->currentRow();
    if (row >= 0 && m_list->currentItem() && m_list->currentItem()->isSelected())
        removeEntryAt(row);
}

void ProjectWindow::OpenInEditor()
{
    if (m_list->count() == 0)
        return;
    QListWidgetItem *selected = m_list->currentItem();
    if (!selected || !selected->isSelected()) {
        emit openInEditorRequested(QString());
        return;
    }
    QString path = selected->text();
    if (selected->data(Latin1Role).toBool()) {
        // The line's bytes are the file's name, turned into a name the local
        // way. Qt names files in UTF-8 only, so bytes that are not UTF-8
        // reach no name; the text as shown then names another file.
        const QByteArray bytes = path.toLatin1();
        const QString local = QFile::decodeName(bytes);
        struct stat st;
        if (QFile::encodeName(local) == bytes) {
            path = local;
        } else if (::stat(bytes.constData(), &st) == 0) {
            QMessageBox::warning(
                this, applicationTitle(),
                QStringLiteral("Cannot open %1: its name in the project file is not UTF-8 "
                               "text, and only files with UTF-8 names can be opened.")
                    .arg(path));
            return;
        }
        // Otherwise no file has those bytes for its name: the text as shown is
        // tried, as a project written where names were Latin-1 names files
        // renamed to UTF-8 since.
    }
    emit openInEditorRequested(path);
}

bool ProjectWindow::keepsOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void ProjectWindow::applyTopmost(bool onTop)
{
    m_topmost = onTop;
    updateBand();
    m_keepOnTop->setChecked(onTop);
    m_keepOnTopButton->setChecked(onTop);
}

void ProjectWindow::updateBand(const QWidget *dialogShowing)
{
    bool dialogShown = dialogShowing != nullptr;
    if (!dialogShown && m_topmost) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const QWidget *w : windows) {
            if (w != this && w->isVisible() && staysAboveProjectWindow(w)) {
                dialogShown = true;
                break;
            }
        }
    }
    m_yielding = m_topmost && dialogShown;
    // Changes the band in place: the window keeps its place and size.
    desktop::setKeepOnTop(this, m_topmost && !m_yielding);
}

void ProjectWindow::KeepOnTop()
{
    applyTopmost(!m_topmost);
}

bool ProjectWindow::event(QEvent *event)
{
    // Each activation puts the window back in the band its setting names.
    if (event->type() == QEvent::WindowActivate && keepsOnTop() != (m_topmost && !m_yielding))
        updateBand();
    return QMainWindow::event(event);
}

bool ProjectWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Enter opens the selected entry, as a double-click does.
    if (type == QEvent::KeyPress && watched == m_list) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenInEditor();
            return true;
        }
        return false;
    }
    if ((type != QEvent::Show && type != QEvent::Hide) || watched == this ||
        !watched->isWidgetType())
        return false;
    const auto *w = static_cast<const QWidget *>(watched);
    if (!staysAboveProjectWindow(w))
        return false;
    if (type == QEvent::Show) {
        // Before the dialog reaches the screen, so it is placed above.
        if (m_topmost && !m_yielding)
            updateBand(w);
    } else if (m_yielding && !m_bandUpdateQueued) {
        // Once the dialog is gone; a dialog that follows at once (a question
        // after a file dialog) keeps the window out of the band meanwhile.
        m_bandUpdateQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_bandUpdateQueued = false;
            updateBand();
        });
    }
    return false;
}

} // namespace corvane
