// The document windows driven through their menus: the slot table, the file
// commands and the save prompt, the recent-file list, the edit commands and
// the search.
#include "app/frmmdi.h"
#include "app/startup.h"
#include "editor/editor.h"
#include "editor/frmfind.h"
#include "editor/frmnotepad.h"
#include "editor/recentmenu.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "project/projectlist.h"
#include "project/projmanfrm.h"
#include "testhelpers.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace testing;

class TestEditorWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    IdeFixture m_ide;

    frmMDI &main() { return m_ide.main(); }
    Editor &editor() { return main().editor(); }
    QList<frmNotePad *> docs() { return editor().openWindows(); }
    QString file(const QString &name) { return m_dir.filePath(name); }
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = file(name);
        writeBytes(path, bytes);
        return path;
    }
    frmNotePad *open(const QString &path)
    {
        answerModals({fileDialog(path)});
        editor().OpenCommand();
        return docs().isEmpty() ? nullptr : docs().last();
    }
    static void trigger(frmNotePad *w, const char *item)
    {
        w->action(QString::fromLatin1(item))->trigger();
    }

private slots:
    void initTestCase()
    {
        // The server that the editor asks for file paths.
        QCOMPARE(
            QProcess::execute(qEnvironmentVariable("CORVANE_APP_DIR") + QStringLiteral("/quorlit"),
                              {QStringLiteral("--register")}),
            0);
    }

    void init() { QVERIFY(m_ide.start()); }

    void cleanup()
    {
        for (frmNotePad *w : docs())
            editor().table().state(w->slot()).Changed = false;
        m_ide.stop();
    }

    void newReusesTheLowestFreeSlot()
    {
        editor().NewDocument();
        editor().NewDocument();
        QCOMPARE(docs().at(2)->windowTitle(), QStringLiteral("Untitled:3"));
        docs().at(1)->close();
        QTRY_COMPARE(docs().size(), 2);
        frmNotePad *w = editor().NewDocument();
        QCOMPARE(w->windowTitle(), QStringLiteral("Untitled:2"));
        QCOMPARE(w->slot(), 2);
        QCOMPARE(editor().table().size(), 3);
    }

    void openRefusesAFileTheProjectHolds()
    {
        const QString path = makeFile(QStringLiteral("A.java"), "class A {}\r\n");
        frmNotePad *w = open(path);
        QCOMPARE(w->windowTitle(), path);
        QCOMPARE(w->text(), QStringLiteral("class A {}\n"));
        QVERIFY(!editor().table().state(w->slot()).Changed);
        w->close();
        QTRY_COMPARE(docs().size(), 1);
        QVERIFY(projectWindow()->entries().contains(path)); // closed unchanged: stays listed
        QString text;
        answerModals({fileDialog(path), messageBox(QMessageBox::Ok, &text)});
        editor().OpenCommand();
        QCOMPARE(text, QStringLiteral("File Already Loaded"));
        QCOMPARE(docs().size(), 1);
        // The recent-file command opens it all the same.
        main().mainRecentMenu()->item(1)->trigger();
        QCOMPARE(docs().size(), 2);
    }

    void openSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty") << 0 << true;
        QTest::newRow("exactly the limit") << 65000 << true;
        QTest::newRow("one byte more") << 65001 << false;
    }
    void openSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, opens);
        const QString path =
            makeFile(QStringLiteral("size%1.java").arg(size), QByteArray(size, 'a'));
        open(path);
        QCOMPARE(docs().size(), opens ? 2 : 1);
    }

    void saveDialogsOfferTheirDefaultNames()
    {
        frmNotePad *w = docs().first();
        QString offered;
        answerModals({fileDialog(QString(), &offered)});
        trigger(w, "mnuFSave");
        QCOMPARE(offered, QString());
        answerModals({fileDialog(QString(), &offered)});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(offered, QStringLiteral("Untitled.txt"));
        w->textBox()->setPlainText(QStringLiteral("x"));
        answerModals({messageBox(QMessageBox::Yes), fileDialog(QString(), &offered)});
        w->close();
        QCOMPARE(offered, QStringLiteral("untitled.java"));
        // The cancelled save dialog keeps the window and its text.
        QCOMPARE(docs().size(), 1);
        QCOMPARE(w->text(), QStringLiteral("x"));
    }

    void savingKeepsTheFileForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("latin1") << QByteArray("caf\xe9\n") << QByteArray("caf\xe9\n");
        QTest::newRow("binary") << QByteArray("\x01\x00\xff\xa0\n", 5)
                                << QByteArray("\x01\x00\xff\xa0\n", 5);
    }
    void savingKeepsTheFileForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        const QString path =
            makeFile(QStringLiteral("form-%1.txt").arg(QTest::currentDataTag()), bytes);
        for (int round = 0; round < 5; ++round) {
            frmNotePad *w = open(path);
            QVERIFY(w);
            QVERIFY(editor().Save(w));
            QCOMPARE(readBytes(path), saved);
            RemoveFromProject(path);
            w->close();
            QTRY_COMPARE(docs().size(), 1);
        }
    }

    void failedSaveKeepsTitleAndChangedAndSaysWhy()
    {
        const QString path = makeFile(QStringLiteral("keep.java"), "old\n");
        frmNotePad *w = open(path);
        w->textBox()->setPlainText(QStringLiteral("new"));
        const QString target = file(QStringLiteral("no/such/dir/x.java"));
        QString message;
        answerModals({messageBox(QMessageBox::Ok, &message)});
        QVERIFY(!editor().SaveDocument(target, w));
        QVERIFY(message.contains(target));
        QCOMPARE(w->windowTitle(), path);
        QVERIFY(editor().table().state(w->slot()).Changed);
        QCOMPARE(readBytes(path), QByteArray("old\n"));
        // The close prompt's Yes that fails keeps the window open.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path)); // a directory where the file was: the save fails
        answerModals({messageBox(QMessageBox::Yes), messageBox(QMessageBox::Ok)});
        w->close();
        QCOMPARE(docs().size(), 2);
        QVERIFY(QDir().rmdir(path));
    }

    void closePromptNoRemovesFromProject()
    {
        const QString path = makeFile(QStringLiteral("B.java"), "b\n");
        frmNotePad *w = open(path);
        QVERIFY(projectWindow()->entries().contains(path));
        QTest::keyClicks(w->textBox(), QStringLiteral("typed"));
        QVERIFY(editor().table().state(w->slot()).Changed);
        QString question;
        answerModals({messageBox(QMessageBox::No, &question)});
        trigger(w, "mnuFClose");
        QCOMPARE(question,
                 QStringLiteral("The text in [%1] has changed.\n\rDo you want to save the changes?")
                     .arg(path));
        QTRY_COMPARE(docs().size(), 1);
        QVERIFY(!projectWindow()->entries().contains(path));
        QCOMPARE(readBytes(path), QByteArray("b\n"));
    }

    void closePromptYesSavesAndRemoves()
    {
        const QString path = makeFile(QStringLiteral("C.java"), "c\r\n");
        frmNotePad *w = open(path);
        w->textBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->textBox(), QStringLiteral("d"));
        answerModals({messageBox(QMessageBox::Yes)});
        w->close();
        QTRY_COMPARE(docs().size(), 1);
        QCOMPARE(readBytes(path), QByteArray("c\r\nd\r\n"));
        QVERIFY(!projectWindow()->entries().contains(path));
    }

    void recentListAfterElevenFiles()
    {
        QStringList paths;
        for (int i = 1; i <= 11; ++i) {
            paths << makeFile(QStringLiteral("r%1.java").arg(i), "x\n");
            open(paths.last());
        }
        const QStringList captions = main().mainRecentMenu()->captions();
        QCOMPARE(captions.first(), paths.last());
        QVERIFY(!captions.contains(paths.first()));
        QCOMPARE(captions.last(), paths.at(1));
        // The document windows' menus show the same list.
        QCOMPARE(docs().first()->recentMenu()->captions(), captions);
        // Opening a listed file again keeps the order; another letter case is new.
        RemoveFromProject(paths.at(5));
        open(paths.at(5));
        QCOMPARE(main().mainRecentMenu()->captions(), captions);
    }

    void recentEntriesAreCaseSensitive()
    {
        const QString lower = makeFile(QStringLiteral("case.java"), "x\n");
        const QString upper = makeFile(QStringLiteral("CASE.java"), "y\n");
        open(lower);
        editor().OpenRequestPath = upper;
        editor().OpenRequestedFile(false);
        QCOMPARE(main().mainRecentMenu()->captions().mid(0, 2), (QStringList{upper, lower}));
        // The project list ignores case: only the first is listed.
        QCOMPARE(projectWindow()
                     ->entries()
                     .filter(QStringLiteral("case.java"), Qt::CaseInsensitive)
                     .size(),
                 1);
    }

    void saveAsEntersTheNewNameSaveDoesNot()
    {
        frmNotePad *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("text"));
        const QString name = file(QStringLiteral("saved-as.txt"));
        answerModals({fileDialog(name)});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(w->windowTitle(), name);
        QCOMPARE(main().mainRecentMenu()->captions().first(), name);
        QCOMPARE(readBytes(name), QByteArray("text\r\n"));
        // Cancelling Save As leaves the list as it was.
        const QStringList before = main().mainRecentMenu()->captions();
        answerModals({fileDialog(QString())});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(main().mainRecentMenu()->captions(), before);
    }

    void deleteCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("after");
        QTest::newRow("at the end") << "ab" << 2 << false << "ab";
        QTest::newRow("one character") << "ab" << 0 << false << "b";
        QTest::newRow("before a line end") << "a\nb" << 1 << false << "ab";
        QTest::newRow("select all") << "a\nb\nc" << 0 << true << "";
    }
    void deleteCommand()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, selectAll);
        QFETCH(QString, after);
        frmNotePad *w = docs().first();
        w->textBox()->setPlainText(text);
        QTextCursor c = w->textBox()->textCursor();
        c.setPosition(caret);
        w->textBox()->setTextCursor(c);
        if (selectAll)
            trigger(w, "mnuESelectAll");
        trigger(w, "mnuEDelete");
        QCOMPARE(w->text(), after);
    }

    void deleteBeforeCrLfRemovesBothBytes()
    {
        const QString path = makeFile(QStringLiteral("del.txt"), "a\r\nb\r\n");
        frmNotePad *w = open(path);
        QTextCursor c = w->textBox()->textCursor();
        c.setPosition(1);
        w->textBox()->setTextCursor(c);
        trigger(w, "mnuEDelete");
        QVERIFY(editor().Save(w));
        QCOMPARE(readBytes(path), QByteArray("ab\r\n"));
    }

    void clipboardCommands()
    {
        frmNotePad *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("hello world"));
        QTextCursor c = w->textBox()->textCursor();
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor);
        w->textBox()->setTextCursor(c);
        trigger(w, "mnuECopy");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
        trigger(w, "mnuECut");
        QCOMPARE(w->text(), QStringLiteral(" world"));
        w->textBox()->moveCursor(QTextCursor::End);
        trigger(w, "mnuEPaste");
        QCOMPARE(w->text(), QStringLiteral(" worldhello"));
        QApplication::clipboard()->clear();
        trigger(w, "mnuEPaste");
        QCOMPARE(w->text(), QStringLiteral(" worldhello"));
        trigger(w, "mnuETimeDate");
        QVERIFY(w->text().size() > 11);
    }

    void findFreshContinuedAndNotFound()
    {
        frmNotePad *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("abc abc"));
        w->textBox()->moveCursor(QTextCursor::Start);
        trigger(w, "mnuEFindNext"); // nothing searched yet: opens the dialog
        frmFind *find = editor().findDialog();
        QVERIFY(find && find->isVisible());
        auto *findButton = find->findChild<QPushButton *>(QStringLiteral("cmdFind"));
        QVERIFY(!findButton->isEnabled());
        find->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("ABC"));
        QVERIFY(findButton->isEnabled());
        findButton->click();
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 0);
        QCOMPARE(w->textBox()->textCursor().selectedText(), QStringLiteral("abc"));
        trigger(w, "mnuEFindNext");
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 4);
        QString message;
        answerModals({messageBox(QMessageBox::Ok, &message)});
        trigger(w, "mnuEFindNext");
        QCOMPARE(message, QStringLiteral("Cannot find \"ABC\""));
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 4);
        // Match case: the capitals are not found.
        find->findChild<QCheckBox *>(QStringLiteral("chkCase"))->click();
        w->textBox()->moveCursor(QTextCursor::Start);
        answerModals({messageBox(QMessageBox::Ok, &message)});
        findButton->click();
        QCOMPARE(message, QStringLiteral("Cannot find \"ABC\""));
        // Up at the very beginning finds nothing.
        find->findChild<QCheckBox *>(QStringLiteral("chkCase"))->click();
        find->findChild<QRadioButton *>(QStringLiteral("optDirection(0)"))->click();
        QCOMPARE(editor().search().FindDirection, 0);
        message.clear();
        answerModals({messageBox(QMessageBox::Ok, &message)});
        findButton->click();
        QCOMPARE(message, QStringLiteral("Cannot find \"ABC\""));
        // Cancel keeps the text for the next Find Next.
        find->findChild<QPushButton *>(QStringLiteral("cmdcancel"))->click();
        QTRY_VERIFY(!editor().findDialog());
        QCOMPARE(editor().search().FindText, QStringLiteral("ABC"));
    }

    void fontsArePerWindow()
    {
        frmNotePad *first = docs().first();
        frmNotePad *second = editor().NewDocument();
        QMenu *fonts = first->menu(QStringLiteral("mnuFont"));
        emit fonts->aboutToShow();
        QVERIFY(!fonts->actions().isEmpty());
        QAction *last = fonts->actions().last();
        const QString before = second->textBox()->font().family();
        last->trigger();
        QCOMPARE(first->textBox()->font().family(), last->text());
        QCOMPARE(second->textBox()->font().family(), before);
    }

    void convertTextToAsciiThroughTheServer()
    {
        frmNotePad *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("a\nb"));
        editor().table().state(w->slot()).Changed = false;
        trigger(w, "mnuTConvert");
        QCOMPARE(w->text(), QStringLiteral("a\nb"));
        QVERIFY(editor().table().state(w->slot()).Changed);
    }

    void currentDirectoryFollowsTheActiveDocument()
    {
        QTemporaryDir other;
        const QString path = other.filePath(QStringLiteral("Follow.java"));
        QVERIFY(writeBytes(path, "x\n"));
        frmNotePad *w = open(path);
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        main().mdiArea()->setActiveSubWindow(w);
        w->textBox()->setFocus();
        QTRY_COMPARE(QDir::currentPath(), other.path());
    }

    void windowMenuArrangesAndLists()
    {
        editor().NewDocument();
        frmNotePad *w = docs().first();
        trigger(w, "mnuWTileV");
        QCOMPARE(docs().at(0)->geometry().top(), docs().at(1)->geometry().top());
        trigger(w, "mnuWTileH");
        QCOMPARE(docs().at(0)->geometry().left(), docs().at(1)->geometry().left());
        QMenu *window = w->menu(QStringLiteral("mnuWindow"));
        emit window->aboutToShow();
        QStringList listed;
        for (QAction *a : window->actions()) {
            if (a->isCheckable())
                listed << a->text();
        }
        QCOMPARE(listed, (QStringList{"&1 Untitled", "&2 Untitled:2"}));
    }
};

QTEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"
