// SPDX-License-Identifier: MIT
// Dialogs placed over the main window lie wholly on the screen, frame and
// title bar included: checked with the frames a real window manager draws,
// on an X server of this test alone.
#include "app/mainwindow.h"
#include "editor/documentwindow.h"
#include "editor/finddialog.h"
#include "idefixture.h"
#include "platform/desktop/privatedisplay.h"
#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"
#include "testhelpers.h"
#include "tools/core/kitsettings.h"
#include "tools/dialogregistry.h"
#include "uicommon/ui.h"

#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace testing;

namespace {

constexpr int TimeoutMs = testing::WaitMs;

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame once the window manager has decorated it; an empty
// rectangle if it is not decorated in time.
QRect decoratedFrame(QWidget *window)
{
    if (!QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); },
                         TimeoutMs))
        return QRect();
    return window->frameGeometry();
}

} // namespace

class TestDialogPlacement : public QObject
{
    Q_OBJECT
    QTemporaryDir m_scratch;
    QProcess m_wm;
    IdeFixture m_ide;

private slots:
    void initTestCase()
    {
        QVERIFY(desktop::displayAvailable());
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

    void cleanup()
    {
        if (m_ide.startup) {
            for (DocumentWindow *w : m_ide.main().editor().openWindows())
                m_ide.main().editor().table().state(w->slot()).Changed = false;
        }
        m_ide.stop();
    }

    // The corner that keeps a frame on the available area.
    void positionOnScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("placed");
        const QRect area(0, 0, 1000, 800);
        QTest::newRow("inside stays") << QRect(100, 100, 200, 100) << QPoint(100, 100);
        QTest::newRow("above the top") << QRect(100, -41, 200, 600) << QPoint(100, 0);
        QTest::newRow("left of the edge") << QRect(-30, 100, 200, 100) << QPoint(0, 100);
        QTest::newRow("past the right") << QRect(900, 100, 200, 100) << QPoint(800, 100);
        QTest::newRow("past the bottom") << QRect(100, 750, 200, 100) << QPoint(100, 700);
        QTest::newRow("higher than the area keeps its top")
            << QRect(100, 300, 200, 900) << QPoint(100, 0);
        QTest::newRow("wider than the area keeps its left")
            << QRect(-50, 100, 1200, 100) << QPoint(0, 100);
        QTest::newRow("exactly the area") << QRect(0, 0, 1000, 800) << QPoint(0, 0);
    }
    void positionOnScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, placed);
        QCOMPARE(corvane::positionOnScreen(frame, QRect(0, 0, 1000, 800)), placed);
        // The same on an area that does not start at the origin.
        QCOMPARE(corvane::positionOnScreen(frame.translated(200, 50), QRect(200, 50, 1000, 800)),
                 placed + QPoint(200, 50));
    }

    // A dialog centred over the main window, wherever the main window
    // stands, lies wholly on the screen with its frame and title bar.
    void centredDialogsLieOnTheScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("mainAt");
        for (const char *dialog : {"ClassVue-er", "insert", "find"}) {
            for (const char *at : {"first start", "top left", "bottom right"})
                QTest::addRow("%s, main window %s", dialog, at) << dialog << at;
        }
    }
    void centredDialogsLieOnTheScreen()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, mainAt);
        QVERIFY(m_ide.start());
        MainWindow &main = m_ide.main();
        const QRect available = main.screen()->availableGeometry();
        QVERIFY(decoratedFrame(&main).isValid());
        if (mainAt == QLatin1String("top left")) {
            main.move(available.topLeft());
        } else if (mainAt == QLatin1String("bottom right")) {
            main.move(available.bottomRight() - QPoint(main.frameGeometry().width() - 40,
                                                       main.frameGeometry().height() - 40));
        }
        const QPoint wanted = main.pos();
        QTRY_COMPARE_WITH_TIMEOUT(main.pos(), wanted, TimeoutMs);

        QRect placed;
        const auto look = [&](QWidget *w) {
            placed = decoratedFrame(w);
        };
        if (dialog == QLatin1String("find")) {
            main.editor().showFindDialog();
            FindDialog *find = main.editor().findDialog();
            QVERIFY(find && QTest::qWaitForWindowExposed(find));
            look(find);
            find->close();
        } else {
            answerModals({[&](QWidget *w) {
                look(w);
                dismissModal(w);
            }});
            if (dialog == QLatin1String("insert")) {
                auto *doc = qobject_cast<DocumentWindow *>(main.mdiArea()->currentSubWindow());
                QVERIFY(doc);
                doc->action(QStringLiteral("mnuproln"))->trigger();
            } else {
                // The kit has classvue, so the dialog itself comes up.
                QTemporaryDir kitDir;
                kitSettings().MSDKPath = writeStandInKit(kitDir.path());
                QVERIFY(!kitSettings().MSDKPath.isEmpty());
                openTool(QStringLiteral("Clasvueer"), QStringLiteral("Untitled"), kitSettings(),
                         &main);
            }
        }
        QVERIFY2(placed.isValid(), "the dialog was not seen, or the window manager drew no frame");
        QVERIFY2(available.contains(placed),
                 qPrintable(QStringLiteral("frame %1 on the area %2 (main window %3)")
                                .arg(describe(placed), describe(available),
                                     describe(main.frameGeometry()))));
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
    TestDialogPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogplacement.moc"
