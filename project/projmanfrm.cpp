/*
 * Builds a window that holds a list of Java source paths and reads and writes that list as a .vjp
 * project file. Menu items and toolbar buttons call the same slots. One CommonDialog, CD1, serves
 * Open Project, Save As and Add File, so runDialog sets its title, filter and default extension on
 * every use. The list widget is the only store of entries: reads replace its contents and writes
 * serialise entries(). The current project path is the shared ProjectPath(), which opening,
 * reading and Save As reassign. The Keep On Top setting lives in m_topmost, is mirrored to the
 * menu action and the toolbar button, and is reapplied on activation.
 */
#include "project/projmanfrm.h"

#include "app/common/commondialog.h"
#include "app/common/toolbaricons.h"
#include "app/common/ui.h"
#include "platform/desktop/x11windows.h"
#include "project/core/projectfile.h"
#include "project/projectlist.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

namespace corvane {

ProjManFrm::ProjManFrm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ProjManFrm"));
    setWindowTitle(QStringLiteral("Java Project Viewer"));
    resize(260, 320);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    setCentralWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OpenInEditor(); });

    m_dialog = new CommonDialog(QStringLiteral("CD1"), this);

    // Creates an action wired to a slot on this window and names it so it can be found by object
    // name. It returns the action so the caller can keep it, as it does for m_keepOnTop.
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption, this, slot);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu *project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->setObjectName(QStringLiteral("mnuProject"));
    item(project, "mnuOpenProject", QStringLiteral("&Open Project"), &ProjManFrm::OpenProject);
    item(project, "mnuSaveProject", QStringLiteral("&Save Project"), &ProjManFrm::SaveProject);
    item(project, "mnuProjectSaveAs", QStringLiteral("Save &As"), &ProjManFrm::SaveAs);
    item(project, "mnuCloseProjectFolder", QStringLiteral("&Close Project Folder"),
         &ProjManFrm::CloseProjectFolder);
    project->addSeparator()->setObjectName(QStringLiteral("mnuBlank1"));
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, "mnuAddFile", QStringLiteral("&Add File"), &ProjManFrm::AddFile);
    item(edit, "mnuRemoveFile", QStringLiteral("&Remove File"), &ProjManFrm::RemoveFile);
    item(edit, "mnuOpenInEditor", QStringLiteral("&Open In Editor"), &ProjManFrm::OpenInEditor);
    QMenu *window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    m_keepOnTop =
        item(window, "mnuKeepOnTop", QStringLiteral("&Keep On Top"), &ProjManFrm::KeepOnTop);
    m_keepOnTop->setCheckable(true);

    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    struct Button
    {
        ToolbarSymbol icon;
        const char *tip;
        void (ProjManFrm::*action)();
    };
    // Entries with no action become separators. Separators still take an index, so the loop
    // numbers every toolbar item; for example, Add File is the fifth entry and is named
    // Toolbar1.Button(5).
    const Button buttons[9] = {
        {ToolbarSymbol::Open, "Open A Java Project File", &ProjManFrm::OpenProject},
        {ToolbarSymbol::Save, "Save Java Project File", &ProjManFrm::SaveProject},
        {ToolbarSymbol::Close, "Close The Project Folder", &ProjManFrm::CloseProjectFolder},
        {ToolbarSymbol::New, nullptr, nullptr},
        {ToolbarSymbol::Add, "Add File To Project", &ProjManFrm::AddFile},
        {ToolbarSymbol::Remove, "Remove File From Project", &ProjManFrm::RemoveFile},
        {ToolbarSymbol::Edit, "Open File To Edit", &ProjManFrm::OpenInEditor},
        {ToolbarSymbol::New, nullptr, nullptr},
        {ToolbarSymbol::Pin, "Keep On Top", &ProjManFrm::KeepOnTop},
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
    // Index 8 is the ninth toolbar action, Keep On Top, because separators count as actions. This
    // relies on the toolbar having been empty before the loop.
    m_keepOnTopButton = m_toolbar->actions().at(8);
    m_keepOnTopButton->setCheckable(true);

    // Load: the window starts in the topmost band.
    applyTopmost(true);
}

QStringList ProjManFrm::entries() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void ProjManFrm::setEntries(const QStringList &entries)
{
    m_list->clear();
    m_list->addItems(entries);
}

void ProjManFrm::addEntry(const QString &path)
{
    m_list->addItem(path);
}

void ProjManFrm::removeEntryAt(int row)
{
    delete m_list->takeItem(row);
}

bool ProjManFrm::ReadProjectFile(const QString &path)
{
    // Makes the dialog's next default name this project rather than a name left from an earlier
    // use.
    m_dialog->fileName = path;
    ProjectPath() = path;
    // Cleared first, so the list shows only what this read returns, whether or not it succeeds.
    m_list->clear();
    QStringList list;
    const bool ok = readProjectFile(path, &list);
    setEntries(list);
    return ok;
}

QString ProjManFrm::runDialog(const QString &title, const QString &filter, bool save,
                              const QString &defaultSuffix)
{
    m_dialog->title = title;
    m_dialog->filter = filter;
    // Defaults to empty, so an open or add call clears the "vjp" extension that Save As leaves on
    // the shared dialog.
    m_dialog->defaultExt = defaultSuffix;
    return save ? m_dialog->showSave() : m_dialog->showOpen();
}

void ProjManFrm::OpenProject()
{
    const QString name = runDialog(QStringLiteral("Open Java Project"),
                                   QStringLiteral("Java Project(*.vjp)|*.vjp"), false);
    if (name.isEmpty())
        return;
    // The chosen name becomes the current project even if the read below fails.
    ProjectPath() = name;
    QStringList list;
    // A name typed for a file that does not exist starts an empty project.
    if (!readProjectFile(name, &list))
        return;
    setEntries(list);
}

bool ProjManFrm::writeList(const QString &path)
{
    // writeProjectFile returns error text, and empty text means success; the text itself is
    // dropped here.
    return writeProjectFile(path, entries()).isEmpty();
}

void ProjManFrm::SaveProject()
{
    // On a failed write, Save As lets the user pick another name.
    if (!writeList(ProjectPath()))
        SaveAs();
}

void ProjManFrm::SaveAs()
{
    const QString name =
        runDialog(QStringLiteral("Save Java Project AS"),
                  QStringLiteral("Java Project (*.vjp)|*.vjp"), true, QStringLiteral("vjp"));
    // Stays false both on Cancel and on a failed write, so either case shows "Nothing Saved".
    bool saved = false;
    if (!name.isEmpty()) {
        // Assigned before writing, so the project takes the new name even if the write fails.
        ProjectPath() = name;
        saved = writeList(name);
    }
    if (!saved)
        QMessageBox::information(this, applicationTitle(), QStringLiteral(" Nothing Saved"));
}

void ProjManFrm::AddFile()
{
    const QString name = runDialog(QStringLiteral("Add Class To Project"),
                                   QStringLiteral("Java Files (*.java)|*.java"), false);
    if (!name.isEmpty())
        AddToProject(name);
}

void ProjManFrm::RemoveFile()
{
    const int row = m_list->currentRow();
    // A current row can exist with nothing selected, so removal also requires the current item to
    // be selected.
    if (row >= 0 && m_list->currentItem() && m_list->currentItem()->isSelected())
        removeEntryAt(row);
}

void ProjManFrm::OpenInEditor()
{
    // An empty list sends no request. With entries but no selection, an empty path is sent and the
    // handler decides what to do.
    if (m_list->count() == 0)
        return;
    QListWidgetItem *selected = m_list->currentItem();
    const QString path = selected && selected->isSelected() ? selected->text() : QString();
    emit openInEditorRequested(path);
}

bool ProjManFrm::keepsOnTop() const
{
    // Reads the actual window flag, which can differ from m_topmost; event() uses that difference
    // to notice drift.
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void ProjManFrm::applyTopmost(bool onTop)
{
    m_topmost = onTop;
    // The flag is applied before the two checkable actions are updated. Setting checked state
    // programmatically does not trigger their slots, so KeepOnTop is not called again.
    desktop::setKeepOnTop(this, onTop);
    m_keepOnTop->setChecked(onTop);
    m_keepOnTopButton->setChecked(onTop);
}

void ProjManFrm::KeepOnTop()
{
    applyTopmost(!m_topmost);
}

bool ProjManFrm::event(QEvent *event)
{
    // Each activation puts the window back in the band its setting names.
    if (event->type() == QEvent::WindowActivate && keepsOnTop() != m_topmost)
        desktop::setKeepOnTop(this, m_topmost);
    return QMainWindow::event(event);
}

} // namespace corvane
