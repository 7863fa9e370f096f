// SPDX-License-Identifier: MIT
#include "toolstest.h"

#include "platform/desktop/process.h"
#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"
#include "tools/core/kitsettings.h"
#include "tools/core/runstatus.h"
#include "tools/core/toolfiles.h"
#include "tools/dialogregistry.h"
#include "tools/resultsview.h"
#include "tools/resultswindow.h"
#include "tools/tooldialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>

namespace toolstest {

// The temporary directory must be valid and both links must be made for m_ok to stay true. The
// tool runner is pointed at the directory even when a link failed, and the run files are cleared
// either way.
AppDir::AppDir()
{
    // With no temporary directory, m_ok stays false and the tool runner's directory is left as it
    // was.
    if (!m_dir.isValid())
        return;
    m_ok = true;
    for (const char *name : {"mulvane", "tarnwell"}) {
        const QString program = QString::fromLatin1(name);
        // The link is made before "&& m_ok" is read, so a failed first link does not skip the
        // second.
        m_ok = QFile::link(builtAppDir() + QLatin1Char('/') + program, m_dir.filePath(program)) &&
               m_ok;
    }
    corvane::setToolAppDir(m_dir.path());
    clearRunFiles();
}

// Hands the tool runner an empty directory and clears the run files again, so the next test starts
// without this test's output.
AppDir::~AppDir()
{
    corvane::setToolAppDir(QString());
    clearRunFiles();
}

void AppDir::clearRunFiles()
{
    // The run directory lasts as long as the test program: every test starts
    // without an output file, as a fresh IDE does.
    for (const QString &path :
         {corvane::toolOutputFile(), corvane::statusFileOf(corvane::toolOutputFile())}) {
        const QFileInfo entry(path);
        // A link to a directory counts as a directory in QFileInfo. The isSymLink check makes sure
        // only the link is removed, never the contents of its target.
        if (entry.isDir() && !entry.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// The IDE's own output file, not a path inside m_dir.
QString AppDir::outputFile() const
{
    return corvane::toolOutputFile();
}

std::unique_ptr<QDialog> makeDialog(const QString &kind, const QString &title)
{
    const corvane::ToolEntry *entry = corvane::findTool(kind);
    if (!entry)
        return nullptr;
    // The dialog reads the shared kit values, so resetKit before this gives it the defaults.
    return corvane::createToolDialog(*entry, title, corvane::kitSettings(), nullptr);
}

namespace {
const QStringList &consoleTitles()
{
    // Built once on first use. Among these titles are both the running and the finished title of a
    // batch console.
    static const QStringList titles = {QStringLiteral("temp1"), QStringLiteral("Finished - temp1"),
                                       QStringLiteral("MS-DOS Prompt"),
                                       QStringLiteral("Finished - JVCbat")};
    return titles;
}
} // namespace

// Each window's process id is taken before its window is closed, so the wait can tell when the
// program behind it has ended. When no window matches, the list is empty and the wait ends at
// once. Whether the 10000 ms ran out is not reported.
void closeConsoles()
{
    QList<qint64> pids;
    for (const QString &title : consoleTitles()) {
        const QList<corvane::desktop::WindowId> windows =
            corvane::desktop::findWindowsByTitle(title);
        for (const corvane::desktop::WindowId w : windows) {
            pids << corvane::desktop::windowProcessId(w);
            corvane::desktop::closeWindow(w);
        }
    }
    corvane::desktop::waitFor(
        [&] {
            for (const qint64 pid : pids) {
                if (corvane::desktop::processAlive(pid))
                    return false;
            }
            return true;
        },
        10000);
}

int windowsTitled(const QString &title)
{
    int count = 0;
    const QList<corvane::desktop::WindowId> windows = corvane::desktop::findWindowsByTitle(title);
    for (const corvane::desktop::WindowId w : windows) {
        // A window left over from a process that has ended is not counted.
        if (corvane::desktop::processAlive(corvane::desktop::windowProcessId(w)))
            ++count;
    }
    return count;
}

void resetKit()
{
    corvane::kitSettings() = corvane::KitSettings{};
}

namespace {
QString nameOf(QWidget *w)
{
    // A widget with no accessible interface gets a non-empty marker, so namelessControls never
    // lists it.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}
} // namespace

QStringList namelessControls(QWidget *dialog)
{
    QStringList nameless;
    // findChildren searches the whole tree. The parentWidget check below keeps only direct
    // children of the dialog.
    const QList<QWidget *> children = dialog->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const bool control =
            qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QRadioButton *>(w) || qobject_cast<QAbstractItemView *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || qobject_cast<corvane::ResultsView *>(w);
        if (!control || w->parentWidget() != dialog)
            continue;
        // Parked scratch controls lie beyond the dialog's edge.
        if (!dialog->rect().intersects(w->geometry()))
            continue;
        // trimmed makes a name of blanks alone count as empty. The control is listed by its object
        // name.
        if (nameOf(w).trimmed().isEmpty())
            nameless << w->objectName();
    }
    return nameless;
}

QString accessibleNameOf(QWidget *dialog, const QString &name)
{
    QWidget *w = dialog->findChild<QWidget *>(name);
    // The marker names the missing object, e.g. "<no Edit1>".
    return w ? nameOf(w) : QStringLiteral("<no %1>").arg(name);
}

void hover(QWidget *widget, QPoint at)
{
    // Both the local point and its global position are filled in, with no button held. sendEvent
    // delivers the event at once, without the event loop.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

bool ToolFixture::setUp()
{
    // The kit is reset before AppDir sets the tool directory and before anything else runs. If
    // either temporary directory fails, this returns false without changing the current directory.
    resetKit();
    app = std::make_unique<AppDir>();
    root = std::make_unique<QTemporaryDir>();
    if (!app->isValid() || !root->isValid())
        return false;
    QDir::setCurrent(root->path());
    kit = makeDir(QStringLiteral("kit"));
    return QFileInfo(kit).isDir();
}

void ToolFixture::tearDown()
{
    closeConsoles();
    // Runs after the consoles are closed. Deleting a null instance does nothing.
    delete corvane::ResultsWindow::instance();
    // Leaves the root before it is removed, so the process is not left in a deleted current
    // directory.
    QDir::setCurrent(QDir::rootPath());
    root.reset();
    // The AppDir destructor clears the run files again.
    app.reset();
    resetKit();
}

QString ToolFixture::makeDir(const QString &relative) const
{
    const QString path = root->filePath(relative);
    // The result of mkpath is not checked. setUp checks for kit with isDir.
    QDir().mkpath(path);
    return path;
}

corvane::ResultsView *resultsView()
{
    corvane::ResultsWindow *view = corvane::ResultsWindow::instance();
    // The text view is found by its object name RT1.
    return view ? view->findChild<corvane::ResultsView *>(QStringLiteral("RT1")) : nullptr;
}

QString resultsText()
{
    corvane::ResultsWindow *view = corvane::ResultsWindow::instance();
    // Two distinct markers tell "window not open" apart from "window open without RT1".
    if (!view)
        return QStringLiteral("<no results window>");
    const corvane::ResultsView *text = resultsView();
    return text ? text->text() : QStringLiteral("<no RT1>");
}

namespace {
// Where the outcome line begins in text, or -1.
qsizetype outcomeStart(const QString &text)
{
    // lastIndexOf returns -1 when there is no newline, so +1 checks a one-line text from its
    // start. Some examples: "out\n— exit" gives 4; "— exit" gives 0; a text ending in "\n" starts
    // at its length, the empty rest does not match, and the result is -1.
    const qsizetype start = text.lastIndexOf(QLatin1Char('\n')) + 1;
    return text.mid(start).startsWith(QStringLiteral("— ")) ? start : -1;
}
} // namespace

QString resultsOutput()
{
    const QString text = resultsText();
    const qsizetype start = outcomeStart(text);
    // The newline before the outcome stays. "out\n— exit status 0" gives "out\n". A marker text
    // has no outcome, so it comes back whole.
    return start < 0 ? text : text.left(start);
}

QString resultsOutcome()
{
    const QString text = resultsText();
    const qsizetype start = outcomeStart(text);
    return start < 0 ? QString() : text.mid(start);
}

QString resultsVerdict()
{
    corvane::ResultsWindow *view = corvane::ResultsWindow::instance();
    const auto *label = view ? view->findChild<QLabel *>(QStringLiteral("Outcome")) : nullptr;
    // A label that exists but is hidden gives the same empty result as a window that is not open.
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace toolstest
