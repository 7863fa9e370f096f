// SPDX-License-Identifier: MIT
// The start-up as a user meets it: a file named relative to the shell's
// directory opens, and whatever the command line, the keyboard ends up in the
// active document of the main window, so typing right after a start lands in
// the text.
#include "app/core/placement.h"
#include "app/firstjdk.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "idefixture.h"
#include "platform/desktop/x11windows.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "scopedenv.h"
#include "testfiles.h"
#include "testwait.h"
#include "tools/core/javacversion.h"
#include "tools/core/kitsettings.h"
#include "windowmanager.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace corvane;

namespace {
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
    testing::IdeFixture m_ide;
    QTemporaryDir m_work;
    QString m_initialDir;

    DocumentWindow *activeDocument() { return m_ide.main().editor().activeDocument(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_initialDir = QDir::currentPath();
        QVERIFY(testing::writeBytes(m_work.filePath(QStringLiteral("src/Hello.java")),
                                    "class Hello {}\r\n"));
        QVERIFY(testing::writeBytes(m_work.filePath(QStringLiteral("src/demo.vjp")),
                                    "/some/A.java\r\n/some/B.java\r\n"));
    }

    void cleanup()
    {
        m_ide.stop();
        QDir::setCurrent(m_initialDir);
    }

    void typingAfterStartLandsInTheDocument_data()
    {
        QTest::addColumn<bool>("withWindowManager");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("documentTitle"); // empty: the file below the work directory
        for (bool wm : {true, false}) {
            const char *suffix = wm ? " (window manager)" : " (bare display)";
            QTest::addRow("no argument%s", suffix) << wm << ""
                                                   << "Untitled";
            QTest::addRow("project%s", suffix) << wm << "/p src/demo.vjp"
                                               << "Untitled";
            QTest::addRow("file%s", suffix) << wm << "src/Hello.java"
                                            << "";
        }
    }
    void typingAfterStartLandsInTheDocument()
    {
        QFETCH(bool, withWindowManager);
        QFETCH(QString, arguments);
        QFETCH(QString, documentTitle);
        if (!desktop::displayAvailable())
            QSKIP("needs an X display");
        // openbox started a second time in one process does not map that
        // process's new windows: each window manager row gets a process of its
        // own (tests/app/CMakeLists.txt runs them one by one).
        static bool windowManagerUsed = false;
        if (withWindowManager && windowManagerUsed)
            QSKIP("a window manager ran in this process already; this row runs alone");
        testing::WindowManager wm;
        if (withWindowManager)
            windowManagerUsed = true;
        if (withWindowManager && !wm.start())
            QSKIP("openbox could not be started");
        QVERIFY(QDir::setCurrent(m_work.path()));
        // The main window away from the top left corner, where a window
        // manager would put the project window by itself.
        m_ide.newStore();
        QCOMPARE(SavePlacement(*m_ide.store, Placement{400 * 15, 200 * 15, 6180, 7590}), QString());
        QVERIFY(m_ide.start(arguments));
        QVERIFY(projectWindow()->isVisible());
        // Beside the main window in every start mode, not where a window
        // manager would put it by itself (it does so unless told the place
        // at the window's first show). A window placed before the window
        // manager has framed it may be off by its frame's border and title.
        const auto besideMain = [this] {
            const QRect main = m_ide.main().frameGeometry();
            const QRect project = projectWindow()->frameGeometry();
            return qAbs(project.left() - (main.right() + 8)) <= 8 &&
                   qAbs(project.top() - main.top()) <= 24;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(besideMain(),
                                  qPrintable(QStringLiteral("main %1, project %2")
                                                 .arg(rectText(m_ide.main().frameGeometry()),
                                                      rectText(projectWindow()->frameGeometry()))),
                                  testing::WaitMs);
        DocumentWindow *doc = activeDocument();
        QVERIFY(doc);
        QCOMPARE(doc->windowTitle(), documentTitle.isEmpty()
                                         ? m_work.filePath(QStringLiteral("src/Hello.java"))
                                         : documentTitle);
        QTRY_VERIFY_WITH_TIMEOUT(m_ide.main().isActiveWindow(), testing::WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                  static_cast<QWidget *>(doc->textBox()), testing::WaitMs);

        // Real keystrokes through the X server, to whatever has the focus.
        const QString before = doc->text();
        QVERIFY(desktop::sendText(QStringLiteral("typed")));
        QTRY_COMPARE_WITH_TIMEOUT(doc->text(), QStringLiteral("typed") + before, testing::WaitMs);
    }

    void relativePathsNameFilesBelowTheStartDirectory_data()
    {
        QTest::addColumn<QString>("startDir"); // below the work directory
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("openedFile"); // below the work directory, or empty
        QTest::addColumn<QStringList>("projectEntries");
        QTest::newRow("file in the start directory") << "src"
                                                     << "Hello.java"
                                                     << "src/Hello.java" << QStringList();
        QTest::newRow("file below the start directory") << ""
                                                        << "src/Hello.java"
                                                        << "src/Hello.java" << QStringList();
        QTest::newRow("file above the start directory")
            << "src/deeper"
            << "../Hello.java"
            << "src/deeper/../Hello.java" << QStringList();
        QTest::newRow("project in the start directory")
            << "src"
            << "/p demo.vjp"
            << "" << QStringList{QStringLiteral("/some/A.java"), QStringLiteral("/some/B.java")};
    }
    void relativePathsNameFilesBelowTheStartDirectory()
    {
        QFETCH(QString, startDir);
        QFETCH(QString, arguments);
        QFETCH(QString, openedFile);
        QFETCH(QStringList, projectEntries);
        const QString start = m_work.filePath(startDir);
        QVERIFY(QDir().mkpath(start));
        QVERIFY(QDir::setCurrent(start));

        QVERIFY(m_ide.start(arguments));
        // The main window made its own directory the current one on the way.
        QVERIFY(QDir::currentPath() != QDir(start).absolutePath());
        if (!openedFile.isEmpty()) {
            QVERIFY(activeDocument());
            QCOMPARE(activeDocument()->windowTitle(), m_work.filePath(openedFile));
            QCOMPARE(activeDocument()->text(), QStringLiteral("class Hello {}\n"));
        }
        if (!projectEntries.isEmpty())
            QCOMPARE(projectWindow()->entries(), projectEntries);
    }

    // Also one that begins with the letters of the project switch, as every
    // path below /proc, /pub or /projects does.
    void anAbsolutePathIsKept_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain") << QString();
        QTest::newRow("begins with /p") << QStringLiteral("/proc/%1/root").arg(getpid());
    }
    void anAbsolutePathIsKept()
    {
        QFETCH(QString, prefix);
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        const QString path = prefix + m_work.filePath(QStringLiteral("src/Hello.java"));
        QVERIFY(m_ide.start(path));
        QVERIFY(activeDocument());
        QCOMPARE(activeDocument()->windowTitle(), path);
    }

    // A file opened from the project list is where the user works next: the
    // main window takes the keyboard and the new document has it.
    void openedFromTheProjectListTakesTheKeyboard()
    {
        const QString path = m_work.filePath(QStringLiteral("src/Hello.java"));
        QVERIFY(m_ide.start());
        ProjectWindow *project = projectWindow();
        project->addEntry(path);
        project->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(project),
                                  testing::WaitMs);
        auto *list = project->findChild<QListWidget *>(QStringLiteral("List1"));
        QVERIFY(list);
        list->setCurrentRow(list->count() - 1);
        project->findChild<QAction *>(QStringLiteral("mnuOpenInEditor"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(activeDocument() && activeDocument()->windowTitle() == path,
                                 testing::WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(),
                                  static_cast<QWidget *>(&m_ide.main()), testing::WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                  static_cast<QWidget *>(activeDocument()->textBox()),
                                  testing::WaitMs);
    }

    // A first start (no JDK path stored at all) finds a JDK after the window
    // is up, selects it and says so once; a stored path, even an empty one,
    // is left alone, and so is a stored choice of the Microsoft SDK.
    void firstStartSelectsAJdk_data()
    {
        QTest::addColumn<bool>("storedEmpty");
        QTest::addColumn<QString>("msdkSel"); // stored before the start; empty: none
        QTest::addColumn<QString>("msdkSelAfter");
        QTest::newRow("no JDK path stored") << false << QString() << QStringLiteral("False");
        QTest::newRow("an empty JDK path stored") << true << QString() << QString();
        QTest::newRow("Microsoft SDK in use")
            << false << QStringLiteral("True") << QStringLiteral("True");
    }
    void firstStartSelectsAJdk()
    {
        QFETCH(bool, storedEmpty);
        QFETCH(QString, msdkSel);
        QFETCH(QString, msdkSelAfter);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString home = dir.filePath(QStringLiteral("my jdk"));
        QVERIFY(testing::writeScript(home + QStringLiteral("/bin/javac"), "echo 'javac 21.0.1'\n"));
        testing::ScopedEnv javaHome("JAVA_HOME", home.toUtf8());
        javacVersions().clear();
        kitSettings() = KitSettings{};
        m_ide.newStore();
        if (storedEmpty)
            QCOMPARE(m_ide.store->save(QStringLiteral("JSDKPath"), QStringLiteral("JSDKPath"),
                                       QString()),
                     QString());
        if (!msdkSel.isEmpty())
            QCOMPARE(
                m_ide.store->save(QStringLiteral("MSDKSel"), QStringLiteral("MSDKSel"), msdkSel),
                QString());
        // A source open from the start: its F5 waits for a kit.
        QVERIFY(m_ide.start(m_work.filePath(QStringLiteral("src/Hello.java"))));
        QAction *buildAndRun = activeDocument()->action(QStringLiteral("mnuBuildAndRun"));
        QVERIFY(buildAndRun && !buildAndRun->isEnabled());
        QCOMPARE(detectJdkOnFirstStart(*m_ide.store, m_ide.main()), !storedEmpty);
        const auto stored = [this](const char *key) {
            return m_ide.store->read(QLatin1String(key), QLatin1String(key));
        };
        if (storedEmpty) {
            QTest::qWait(0);
            QCOMPARE(m_ide.main().statusBar()->currentMessage(), QString());
            QCOMPARE(stored("JSDKPath"), QString());
            QVERIFY(!kitSettings().jsdkSelected());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_ide.main().statusBar()->currentMessage().isEmpty(),
                                 testing::WaitMs);
        const QString bin = home + QStringLiteral("/bin/");
        QCOMPARE(m_ide.main().statusBar()->currentMessage(),
                 QStringLiteral("Found JDK 21 in %1 and selected it; Run > Environment changes "
                                "it.")
                     .arg(bin));
        QCOMPARE(stored("JSDKPath"), bin);
        QCOMPARE(stored("JSDKSel"), QStringLiteral("True"));
        QCOMPARE(stored("MSDKSel"), msdkSelAfter);
        QCOMPARE(kitSettings().JSDKPath, bin);
        QCOMPARE(kitSettings().MSDKSel, msdkSelAfter);
        QVERIFY(kitSettings().jsdkSelected());
        // F5 works in the window already open, not only after the Run menu
        // was opened once.
        QVERIFY(buildAndRun->isEnabled());
        // The next start has a stored path and looks no more.
        QVERIFY(!detectJdkOnFirstStart(*m_ide.store, m_ide.main()));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
