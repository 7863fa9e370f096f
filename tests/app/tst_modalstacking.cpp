// SPDX-License-Identifier: MIT
// The project window keeps above all other windows, yet never above the
// program's own dialogs; the results window stays above the main window:
// checked in the stacking order of a real window manager, on an X server of
// this test alone.
#include "app/mainwindow.h"
#include "editor/finddialog.h"
#include "idefixture.h"
#include "platform/desktop/privatedisplay.h"
#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "stackingorder.h"
#include "testhelpers.h"
#include "tools/core/kitsettings.h"
#include "tools/dialogregistry.h"
#include "tools/resultswindow.h"
#include "uicommon/commondialog.h"
#include "uicommon/ui.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace corvane;
using namespace testing;

namespace {
constexpr int TimeoutMs = testing::WaitMs;

// A click of the first mouse button at a point of the screen, as the user
// makes it: through the X server, so the window manager sees it.
bool clickOnScreen(QPoint at)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XTestFakeMotionEvent(d, -1, at.x(), at.y(), 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

// A point of the main window that no other window covers.
QPoint uncoveredPoint(const QWidget &main, const QList<QWidget *> &others)
{
    const QRect area = main.geometry().adjusted(8, 8, -8, -8);
    for (int y = area.bottom(); y > area.top(); y -= 16) {
        for (int x = area.left(); x < area.right(); x += 16) {
            const QPoint p(x, y);
            if (std::none_of(others.begin(), others.end(),
                             [&p](QWidget *w) { return w->frameGeometry().contains(p); }))
                return p;
        }
    }
    return {-1, -1};
}
} // namespace

class TestModalStacking : public QObject
{
    Q_OBJECT
    QTemporaryDir m_scratch;
    QProcess m_wm;
    IdeFixture m_ide;

private slots:
    void initTestCase()
    {
        QVERIFY(desktop::displayAvailable());
        // Openbox announces itself before it manages windows; it runs the
        // --startup command once it does.
        const QString ready = m_scratch.filePath(QStringLiteral("wm-ready"));
        m_wm.start(QStringLiteral("openbox"),
                   {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                    QStringLiteral("touch '%1'").arg(ready)});
        QVERIFY(m_wm.waitForStarted(TimeoutMs));
        QVERIFY(desktop::waitFor([&ready] { return QFile::exists(ready); }, TimeoutMs));
        QVERIFY(desktop::waitFor([] { return desktop::windowManagerRunning(); }, TimeoutMs));
    }

    void cleanupTestCase()
    {
        m_wm.terminate();
        if (!m_wm.waitForFinished(TimeoutMs))
            m_wm.kill();
    }

    void cleanup() { m_ide.stop(); }

    void dialogsStayAboveTheProjectWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("message box") << "message box";
        QTest::newRow("file dialog") << "file dialog";
        QTest::newRow("tool dialog") << "tool dialog";
        QTest::newRow("find, modeless") << "find";
    }
    void dialogsStayAboveTheProjectWindow()
    {
        QFETCH(QString, kind);
        QVERIFY(m_ide.start());
        MainWindow &main = m_ide.main();
        ProjectWindow *project = projectWindow();
        QVERIFY(QTest::qWaitForWindowExposed(project));
        QVERIFY(project->keepsOnTop());
        // Over the middle of the main window, where the dialogs place themselves.
        const QPoint spot = main.frameGeometry().center() - QPoint(130, 160);
        project->move(spot);
        QTRY_COMPARE_WITH_TIMEOUT(project->pos(), spot, TimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(stackedAbove(project->winId(), main.winId()), TimeoutMs);
        const QRect placed = project->geometry();

        bool dialogAbove = false;
        const auto look = [&](QWidget *dialog) {
            dialogAbove = desktop::waitFor(
                [&] { return stackedAbove(dialog->winId(), project->winId()); }, TimeoutMs);
        };
        if (kind == QLatin1String("find")) {
            main.editor().showFindDialog();
            QWidget *find = main.editor().findDialog();
            QVERIFY(find && find->isVisible());
            look(find);
            find->close();
        } else {
            answerModals({[&](QWidget *modal) {
                look(modal);
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    box->button(QMessageBox::Ok)->click();
                else if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }});
            if (kind == QLatin1String("message box"))
                QMessageBox::information(&main, applicationTitle(), QStringLiteral("Hello"));
            else if (kind == QLatin1String("file dialog"))
                main.commonDialog()->showOpen();
            else {
                // The kit has jview, so the dialog itself comes up.
                QTemporaryDir kitDir;
                kitSettings().MSDKPath = writeStandInKit(kitDir.path());
                QVERIFY(!kitSettings().MSDKPath.isEmpty());
                openTool(QStringLiteral("MSJDKRun"), QStringLiteral("Untitled"), kitSettings(),
                         &main);
            }
        }
        QVERIFY2(dialogAbove, qPrintable(kind + QStringLiteral(" was hidden")));

        // Once the dialog is gone the window is back above the others, where it was.
        QTRY_VERIFY_WITH_TIMEOUT(project->keepsOnTop(), TimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(stackedAbove(project->winId(), main.winId()), TimeoutMs);
        QCOMPARE(project->geometry(), placed);
    }

    void keepOnTopOffStaysOffAfterADialog()
    {
        QVERIFY(m_ide.start());
        ProjectWindow *project = projectWindow();
        QVERIFY(QTest::qWaitForWindowExposed(project));
        CHILD_OR_FAIL(keepOnTop, QAction, project, QStringLiteral("mnuKeepOnTop"));
        keepOnTop->trigger();
        QVERIFY(!project->keepsOnTop());
        answerModals({messageBox(QMessageBox::Ok)});
        QMessageBox::information(&m_ide.main(), applicationTitle(), QStringLiteral("Hello"));
        QCoreApplication::processEvents(); // the band is set again once the box is gone
        QVERIFY(!project->keepsOnTop());
    }

    void resultsStaysAboveTheMainWindow_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("main window clicked") << true;
        QTest::newRow("main window activated") << false;
    }
    void resultsStaysAboveTheMainWindow()
    {
        QFETCH(bool, click);
        QVERIFY(m_ide.start());
        MainWindow &main = m_ide.main();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ResultsWindow *results = ResultsWindow::showMessage(QStringLiteral("compiled"));
        QVERIFY(QTest::qWaitForWindowExposed(results));
        QTRY_VERIFY_WITH_TIMEOUT(stackedAbove(results->winId(), main.winId()), TimeoutMs);
        // Off to the side, so that part of the main window can be clicked.
        results->move(main.geometry().center());
        QTRY_COMPARE_WITH_TIMEOUT(results->pos(), main.geometry().center(), TimeoutMs);

        if (click) {
            const QPoint spot = uncoveredPoint(main, {results, projectWindow()});
            QVERIFY2(spot.x() >= 0, "no part of the main window is uncovered");
            QVERIFY(clickOnScreen(spot));
        } else {
            QVERIFY(desktop::activateWindow(main.winId()));
        }
        // The window manager raises the window it activates.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &main, TimeoutMs);
        QVERIFY(results->isVisible());
        QVERIFY2(stackedAbove(results->winId(), main.winId()), "Results fell behind");
        delete results;
    }
};

int main(int argc, char **argv)
{
    // The window manager must reach no other test: a display of our own,
    // named before the application connects to one.
    PrivateDisplay display;
    if (!display.started()) {
        qWarning("no display of our own: %s", qPrintable(display.error()));
        return 1;
    }
    QApplication app(argc, argv);
    TestModalStacking test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modalstacking.moc"
