// The project window driven through its menus, toolbar and list.
#include "app/frmmdi.h"
#include "app/startup.h"
#include "editor/frmnotepad.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "project/projectlist.h"
#include "project/projmanfrm.h"
#include "testhelpers.h"

#include <QAction>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace corvane;
using namespace testing;

class TestProjectWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    IdeFixture m_ide;

    ProjManFrm *window() { return projectWindow(); }
    QAction *item(const char *name)
    {
        return window()->findChild<QAction *>(QString::fromLatin1(name));
    }
    QAction *button(int index)
    {
        return window()->findChild<QAction *>(QStringLiteral("Toolbar1.Button(%1)").arg(index));
    }
    QListWidget *list() { return window()->findChild<QListWidget *>(QStringLiteral("List1")); }
    QString file(const char *name) { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        QVERIFY(m_ide.start());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    void cleanup() { m_ide.stop(); }

    void layoutOfTheWindow()
    {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Java Project Viewer"));
        const QStringList tips{"Open A Java Project File",
                               "Save Java Project File",
                               "Close The Project Folder",
                               "",
                               "Add File To Project",
                               "Remove File From Project",
                               "Open File To Edit",
                               "",
                               "Keep On Top"};
        for (int i = 1; i <= 9; ++i) {
            QAction *b = button(i);
            QVERIFY2(b, qPrintable(QString::number(i)));
            QCOMPARE(b->isSeparator() ? QString() : b->toolTip(), tips.at(i - 1));
        }
        QVERIFY(item("mnuKeepOnTop")->isChecked());
        QVERIFY(button(9)->isChecked());
        QVERIFY(window()->keepsOnTop());
    }

    void openProjectReadsTheList()
    {
        QVERIFY(writeBytes(file("p.vjp"), "/a/A.java\r\n\r\nab\r\n/b/B.java\r\n"));
        answerModals({fileDialog(file("p.vjp"))});
        item("mnuOpenProject")->trigger();
        QCOMPARE(window()->entries(), (QStringList{"/a/A.java", "/b/B.java"}));
        QCOMPARE(ProjectPath(), file("p.vjp"));
        // Cancel leaves list and path.
        answerModals({fileDialog(QString())});
        button(1)->trigger();
        QCOMPARE(window()->entries().size(), 2);
        QCOMPARE(ProjectPath(), file("p.vjp"));
        // A name that does not exist starts an empty project file.
        answerModals({fileDialog(file("fresh.vjp"))});
        item("mnuOpenProject")->trigger();
        QCOMPARE(ProjectPath(), file("fresh.vjp"));
        QVERIFY(window()->entries().isEmpty());
        QVERIFY(QFile::exists(file("fresh.vjp")));
    }

    void saveProjectAndSaveAs()
    {
        window()->setEntries({QStringLiteral("/a/A.java"), QStringLiteral("/b/B.java")});
        answerModals({fileDialog(file("saved"))});
        item("mnuProjectSaveAs")->trigger();
        QCOMPARE(ProjectPath(), file("saved.vjp")); // the default extension
        QCOMPARE(readBytes(file("saved.vjp")), QByteArray("/a/A.java\r\n/b/B.java\r\n"));
        window()->addEntry(QStringLiteral("/c/C.java"));
        button(2)->trigger();
        QCOMPARE(readBytes(file("saved.vjp")),
                 QByteArray("/a/A.java\r\n/b/B.java\r\n/c/C.java\r\n"));
        // Cancel in Save As says so.
        QString text;
        answerModals({fileDialog(QString()), messageBox(QMessageBox::Ok, &text)});
        item("mnuProjectSaveAs")->trigger();
        QCOMPARE(text, QStringLiteral(" Nothing Saved"));
        QCOMPARE(ProjectPath(), file("saved.vjp"));
        // A project that cannot be written falls back to Save As.
        ProjectPath() = file("no/dir/x.vjp");
        answerModals({fileDialog(file("fallback.vjp"))});
        button(2)->trigger();
        QCOMPARE(readBytes(file("fallback.vjp")).count("\r\n"), 3);
    }

    void addAndRemoveFiles()
    {
        QVERIFY(writeBytes(file("Add.java"), "x"));
        answerModals({fileDialog(file("Add.java"))});
        item("mnuAddFile")->trigger();
        QCOMPARE(window()->entries(), QStringList{file("Add.java")});
        // The same path in other letters adds nothing.
        AddToProject(file("Add.java").toUpper());
        QCOMPARE(window()->entries().size(), 1);
        button(6)->trigger(); // nothing selected: nothing happens
        QCOMPARE(window()->entries().size(), 1);
        list()->setCurrentRow(0);
        item("mnuRemoveFile")->trigger();
        QVERIFY(window()->entries().isEmpty());
    }

    void openInEditor()
    {
        frmMDI &main = m_ide.main();
        item("mnuOpenInEditor")->trigger(); // empty list: nothing
        QCOMPARE(main.editor().openWindows().size(), 1);
        QVERIFY(writeBytes(file("Open.java"), "class Open {}\n"));
        window()->addEntry(file("Open.java"));
        button(7)->trigger(); // no selection: the path is empty, nothing opens
        QCOMPARE(main.editor().openWindows().size(), 1);
        const QPoint at = list()->visualItemRect(list()->item(0)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(main.editor().openWindows().size(), 2);
        QCOMPARE(main.editor().openWindows().last()->windowTitle(), file("Open.java"));
        QCOMPARE(window()->entries().size(), 1); // already listed
    }

    void keepOnTopAndButtonNineInStep()
    {
        item("mnuKeepOnTop")->trigger();
        QVERIFY(!item("mnuKeepOnTop")->isChecked());
        QVERIFY(!button(9)->isChecked());
        QVERIFY(!window()->keepsOnTop());
        button(9)->trigger();
        QVERIFY(item("mnuKeepOnTop")->isChecked());
        QVERIFY(button(9)->isChecked());
        QVERIFY(window()->keepsOnTop());
    }

    void closeFolderHidesAndCloseBoxUnloads()
    {
        window()->setEntries({QStringLiteral("/a/A.java")});
        button(3)->trigger();
        QVERIFY(!window()->isVisible());
        frmNotePad *doc = m_ide.main().editor().openWindows().first();
        doc->action(QStringLiteral("mnuOViewProject"))->trigger();
        QVERIFY(window()->isVisible());
        QCOMPARE(window()->entries(), QStringList{"/a/A.java"});
        ProjectPath() = QStringLiteral("kept.vjp");
        window()->close();
        QTRY_VERIFY(!loadedProjectWindow());
        doc->action(QStringLiteral("mnuOViewProject"))->trigger();
        QVERIFY(window()->entries().isEmpty());
        QCOMPARE(ProjectPath(), QStringLiteral("kept.vjp"));
    }
};

QTEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"
