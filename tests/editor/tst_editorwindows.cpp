// SPDX-License-Identifier: MIT
// The document windows driven through their menus: the slot table, the file
// commands and the save prompt, the recent-file list, the edit commands and
// the search, the Java colours and the line-number margin.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/core/textform.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "editor/finddialog.h"
#include "editor/recentmenu.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "testhelpers.h"

#include <QAccessible>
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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <sys/stat.h>

#include <optional>

using namespace corvane;
using namespace testing;

// Qt Test case that drives the editor's document windows through the IDE fixture. Each test starts
// with one untitled document already open: the tests count that window, expect "Untitled" first
// and "Untitled:3" after two New commands. Test files go under m_dir, which lives for the whole
// run, while the IDE is started and stopped around each test.
class TestEditorWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Constructed once, but init() starts it before each test and cleanup() stops it after, so
    // each test function meets a freshly started IDE.
    IdeFixture m_ide;
    // Made anew in init() before the IDE starts and dropped in cleanup() before the IDE stops, so
    // its lifetime brackets each test's IDE.
    std::unique_ptr<ModalGuard> m_guard;

    MainWindow &main() { return m_ide.main(); }
    Editor &editor() { return main().editor(); }
    // The tests treat last() as the most recently opened window and first() as the untitled window
    // the fixture opens.
    QList<DocumentWindow *> docs() { return editor().openWindows(); }
    QString file(const QString &name) { return m_dir.filePath(name); }
    // Writes the bytes under m_dir and returns the full path. The result of writeBytes is not
    // checked here, unlike the tests that wrap writeBytes in QVERIFY.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = file(name);
        writeBytes(path, bytes);
        return path;
    }
    // Answers the Open command's file dialog with path, then returns the last window. That is the
    // new window only when the open succeeded; a refused open returns the window that was already
    // last, and only an empty window list gives nullptr.
    DocumentWindow *open(const QString &path)
    {
        answerModals({fileDialog(path)});
        editor().OpenCommand();
        return docs().isEmpty() ? nullptr : docs().last();
    }
    // Menu items are looked up by their object names, such as "mnuFSave" or "mnuEFindNext", rather
    // than by their captions.
    static void trigger(DocumentWindow *w, const char *item)
    {
        w->action(QString::fromLatin1(item))->trigger();
    }
    // The highlight format covering [start, start + length) of a line, or
    // none when no format covers exactly that range.
    static std::optional<QTextCharFormat> formatAt(DocumentWindow *w, int line, int start,
                                                   int length)
    {
        // line is a zero-based block number. A block layout's formats() are the extra format
        // ranges laid over the text, which is where QSyntaxHighlighter places its formats; the
        // text's own character formats are not among them.
        const QTextBlock block = w->textBox()->document()->findBlockByNumber(line);
        // Only an exact start and length match counts, so a range that also covered a neighbouring
        // word would not be reported for that word alone.
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (r.start == start && r.length == length)
                return r.format;
        return std::nullopt;
    }
    static int formatCount(DocumentWindow *w)
    {
        // Sums the format ranges of every block; a result of 0 means no highlighting anywhere in
        // the document.
        int n = 0;
        for (QTextBlock b = w->textBox()->document()->begin(); b.isValid(); b = b.next())
            n += int(b.layout()->formats().size());
        return n;
    }
    // Creates a named pipe with owner-only mode 0600. An empty return means mkfifo failed, and the
    // callers check for it. Under POSIX, opening a FIFO for reading blocks until a writer appears
    // unless the open is non-blocking, which is the hang the FIFO tests guard against.
    QString makeFifo(const QString &name)
    {
        const QString path = file(name);
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return QString();
        return path;
    }
    // The main window active and the keyboard in the document.
    bool focusDocument(DocumentWindow *w)
    {
        main().activateWindow();
        if (!QTest::qWaitForWindowActive(&main()))
            return false;
        main().mdiArea()->setActiveSubWindow(w);
        w->textBox()->setFocus();
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w->textBox(); });
    }

private slots:
    // Runs once before the first test, unlike init(), which runs before each one.
    void initTestCase()
    {
        // The server that the editor asks for file paths.
        QVERIFY(registerServer());
    }

    // The guard exists before the IDE starts, and cleanup() drops it again before the IDE stops.
    void init()
    {
        m_guard = std::make_unique<ModalGuard>();
        QVERIFY(m_ide.start());
    }

    void cleanup()
    {
        m_guard.reset();
        // A changed document raises the save prompt when it closes (see
        // closePromptNoRemovesFromProject). Clearing every window's Changed flag means stopping
        // the IDE meets no changed document, whatever the test left behind.
        for (DocumentWindow *w : docs())
            editor().table().state(w->slot()).Changed = false;
        m_ide.stop();
    }

    void newReusesTheLowestFreeSlot()
    {
        // With the fixture's "Untitled" in slot 1, these two New commands fill slots 2 and 3,
        // titled "Untitled:2" and "Untitled:3".
        editor().NewDocument();
        editor().NewDocument();
        QCOMPARE(docs().at(2)->windowTitle(), QStringLiteral("Untitled:3"));
        // Closing is asynchronous, so the count is polled until the window is gone and slot 2 is
        // free.
        docs().at(1)->close();
        QTRY_COMPARE_WITH_TIMEOUT(docs().size(), 2, testing::WaitMs);
        // The new window takes the freed slot 2 instead of a fourth slot, and the table stays at
        // three entries instead of growing.
        DocumentWindow *w = editor().NewDocument();
        QCOMPARE(w->windowTitle(), QStringLiteral("Untitled:2"));
        QCOMPARE(w->slot(), 2);
        QCOMPARE(editor().table().size(), 3);
    }

    void openRefusesAFileTheProjectHolds()
    {
        // Written with a CRLF line end; the loaded text shows only "\n", so line ends are
        // converted when the file is read.
        const QString path = makeFile(QStringLiteral("A.java"), "class A {}\r\n");
        DocumentWindow *w = open(path);
        QCOMPARE(w->windowTitle(), path);
        QCOMPARE(w->text(), QStringLiteral("class A {}\n"));
        QVERIFY(!editor().table().state(w->slot()).Changed);
        w->close();
        QTRY_COMPARE_WITH_TIMEOUT(docs().size(), 1, testing::WaitMs);
        QVERIFY(projectWindow()->entries().contains(path)); // closed unchanged: stays listed
        QString text;
        // Opening the same path again: the file dialog is answered with path, then the message box
        // is answered Ok and its text is captured. The project list still holds the path, and the
        // open is refused.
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
        // The size limit is 65,000 bytes. The rows test an empty file and both sides of the
        // boundary.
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
        // Answers the file dialog with path and any message box with Ok, recording the title and
        // text of each modal it answers.
        ModalRecorder modals(QMessageBox::Ok, fileDialog(path));
        editor().OpenCommand();
        // Two windows means the fixture's untitled one plus the newly opened file.
        QCOMPARE(docs().size(), opens ? 2 : 1);
        // The refused file is named with its size and the limit.
        QCOMPARE(modals.texts.size(), opens ? 1 : 2); // the file dialog, then the message
        if (!opens) {
            QCOMPARE(modals.titles.last(), QStringLiteral("Corvane"));
            QCOMPARE(modals.texts.last(),
                     QStringLiteral("Cannot open %1: it is 65,001 bytes long, and the limit is "
                                    "65,000 bytes.")
                         .arg(path));
        }
    }

    void namedFilesThatCannotOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fromRecentMenu");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("messageBox");
        // Of the eight rows, only a file that is too large, opened from the recent menu, raises a
        // message box. The request route reports every failure in the status bar and raises no
        // modal.
        for (bool recent : {true, false}) {
            const char *route = recent ? "recent" : "request";
            QTest::addRow("%s, too large", route)
                << "large" << recent << "it is 65,001 bytes long" << recent;
            QTest::addRow("%s, fifo", route) << "fifo" << recent << "not a regular file" << false;
            QTest::addRow("%s, directory", route)
                << "dir" << recent << "not a regular file" << false;
            QTest::addRow("%s, missing", route) << "missing" << recent << "no such file" << false;
        }
    }
    void namedFilesThatCannotOpen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fromRecentMenu);
        QFETCH(QString, why);
        QFETCH(bool, messageBox);
        // The data tag names the file, with spaces replaced by underscores: "recent, too large"
        // becomes "recent,_too_large.java".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        QString path = file(tag + QStringLiteral(".java"));
        // The "missing" kind creates nothing, so path names no file at all.
        if (kind == QLatin1String("large"))
            QVERIFY(writeBytes(path, QByteArray(65001, 'a')));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(!(path = makeFifo(tag)).isEmpty());
        else if (kind == QLatin1String("dir"))
            QVERIFY(QDir().mkpath(path));
        QSignalSpy status(&editor(), &Editor::statusMessage);
        ModalRecorder modals(QMessageBox::Ok);
        // A FIFO without a writer must neither hang the IDE nor open.
        if (fromRecentMenu) {
            // Entering the path puts it at item 1 of the recent menu, which is triggered next.
            editor().EnterRecentFile(path);
            main().mainRecentMenu()->item(1)->trigger();
        } else {
            // The request route: the path is placed in OpenRequestPath and then OpenRequestedFile
            // is called.
            editor().OpenRequestPath = path;
            editor().OpenRequestedFile(false);
        }
        QCOMPARE(docs().size(), 1);
        if (messageBox) {
            QCOMPARE(modals.texts.size(), 1);
            QVERIFY2(modals.texts.first().contains(path) && modals.texts.first().contains(why),
                     qPrintable(modals.texts.first()));
        } else {
            // Every other row shows no modal at all, not even an empty one.
            QCOMPARE(modals.texts, QStringList());
        }
        // The requests of the command line, the clipboard and the project
        // window say in the status bar which file and why.
        if (fromRecentMenu) {
            // The recent-menu route reports nothing in the status bar; its only report is the
            // message box, and only for the too-large file.
            QCOMPARE(status.size(), 0);
        } else {
            QCOMPARE(status.size(), 1);
            const QString text = status.first().first().toString();
            QVERIFY2(text.startsWith(QStringLiteral("Cannot open %1: ").arg(path)) &&
                         text.contains(why),
                     qPrintable(text));
        }
    }

    void loadingReadsOnlyRegularFiles()
    {
        const QString fifo = makeFifo(QStringLiteral("load.fifo"));
        QVERIFY(!fifo.isEmpty());
        QString why;
        // The out-parameter receives the reason, beginning with "Cannot open <path>: ", while no
        // window opens.
        QVERIFY(!editor().LoadIntoNewWindow(fifo, &why));
        QVERIFY2(why.startsWith(QStringLiteral("Cannot open %1: ").arg(fifo)), qPrintable(why));
        QCOMPARE(docs().size(), 1);
    }

    // Three routes offer three default names: Save on an untitled document offers none, Save As
    // offers "Untitled.txt", and the close prompt's Yes offers "untitled.java".
    void saveDialogsOfferTheirDefaultNames()
    {
        DocumentWindow *w = docs().first();
        QString offered;
        // An empty answer cancels the file dialog, while the name it offered is recorded in
        // offered.
        answerModals({fileDialog(QString(), &offered)});
        trigger(w, "mnuFSave");
        QCOMPARE(offered, QString());
        answerModals({fileDialog(QString(), &offered)});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(offered, QStringLiteral("Untitled.txt"));
        w->textBox()->setPlainText(QStringLiteral("x"));
        // The text was edited, so closing first asks whether to save (answered Yes), and then the
        // save dialog appears and is cancelled.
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
        // Saved bytes equal the file's bytes, except that a missing final line end is added in the
        // file's own form: "a\r\nb" is saved as "a\r\nb\r\n". Latin-1 and binary bytes come back
        // unchanged.
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("latin1") << QByteArray("caf\xe9\n") << QByteArray("caf\xe9\n");
        // The explicit length of 5 is needed because the literal contains a NUL, which would
        // otherwise end the QByteArray at the first byte.
        QTest::newRow("binary") << QByteArray("\x01\x00\xff\xa0\n", 5)
                                << QByteArray("\x01\x00\xff\xa0\n", 5);
    }
    void savingKeepsTheFileForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        const QString path = makeFile(
            QStringLiteral("form-%1.txt").arg(QString::fromLatin1(QTest::currentDataTag())), bytes);
        // Five rounds of open and save check that repeated saves do not drift from the first
        // result.
        for (int round = 0; round < 5; ++round) {
            DocumentWindow *w = open(path);
            QVERIFY(w);
            QVERIFY(editor().Save(w));
            QCOMPARE(readBytes(path), saved);
            // Removed from the project before closing, so the next round's open is not refused
            // with "File Already Loaded".
            RemoveFromProject(path);
            w->close();
            QTRY_COMPARE_WITH_TIMEOUT(docs().size(), 1, testing::WaitMs);
        }
    }

    void heldCharactersRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Characters and byte sequences that must survive loading, saving, copying and pasting
        // unchanged, each named by its row's tag.
        QTest::newRow("paragraph separator, utf-8") << QByteArray("a\xe2\x80\xa9"
                                                                  "b\n");
        QTest::newRow("paragraph separator at the end, crlf")
            << QByteArray("x\r\ny\xe2\x80\xa9\r\n");
        QTest::newRow("lone cr in an lf file") << QByteArray("a\rb\n");
        QTest::newRow("lone cr in a crlf file") << QByteArray("a\rb\r\n\r\r\n");
        QTest::newRow("lone cr, latin-1") << QByteArray("caf\xe9\rx\n");
        QTest::newRow("frame noncharacter") << QByteArray("\xef\xb7\x90x\xef\xb7\x91\n");
        QTest::newRow("private use beside a separator")
            << QByteArray("\xee\x80\x80\xe2\x80\xa9\xee\x80\x81\n");
    }
    void heldCharactersRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString path =
            makeFile(QStringLiteral("held-%1.txt").arg(docs().size() + qHash(bytes)), bytes);
        editor().OpenRequestPath = path;
        editor().OpenRequestedFile(false);
        DocumentWindow *w = docs().last();
        QCOMPARE(w->windowTitle(), path);
        // decodeText gives the text the editor is expected to show for these bytes.
        QCOMPARE(w->text(), decodeText(bytes).text);
        QVERIFY(!editor().table().state(w->slot()).Changed);
        QVERIFY(editor().Save(w));
        QCOMPARE(readBytes(path), bytes);
        // After an edit elsewhere they still come back.
        w->textBox()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(w->textBox(), QStringLiteral("z"));
        QVERIFY(editor().Save(w));
        // The typed "z" at the start adds exactly one byte before the held characters.
        QCOMPARE(readBytes(path), QByteArray("z") + bytes);
        // The clipboard gets them too.
        trigger(w, "mnuESelectAll");
        trigger(w, "mnuECopy");
        QCOMPARE(QApplication::clipboard()->text(), w->text());
        // And a paste of them, by the menu or by the box's own key, puts the
        // same characters back instead of line ends.
        const QString copied = w->text();
        // The copy left the whole text selected, so the menu paste replaces it with the same text.
        trigger(w, "mnuEPaste");
        QCOMPARE(w->text(), copied);
        // The menu paste left the caret at the end with nothing selected, so the whole text is
        // selected again before the box's own paste.
        w->textBox()->selectAll();
        w->textBox()->paste();
        QCOMPARE(w->text(), copied);
        QVERIFY(editor().Save(w));
        QCOMPARE(readBytes(path), QByteArray("z") + bytes);
    }

    void saveAsksBeforeOverwritingAnotherProgramsChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QByteArray>("onDisk");
        // Rows: with no disk change, nothing is asked and ours is saved. A change of size answered
        // No keeps their text, and answered Yes overwrites it. A newer time at the same size is
        // also caught. A removed file is saved anew without asking.
        const QByteArray ours("ours\n");
        const QByteArray theirs("their longer text\n");
        const QByteArray same("sane\n"); // same size as the loaded "orig\n"
        QTest::newRow("unchanged") << "none" << int(QMessageBox::NoButton) << false << ours;
        QTest::newRow("other size, no") << "size" << int(QMessageBox::No) << true << theirs;
        QTest::newRow("other size, yes") << "size" << int(QMessageBox::Yes) << true << ours;
        QTest::newRow("same size, newer, no") << "time" << int(QMessageBox::No) << true << same;
        QTest::newRow("removed") << "removed" << int(QMessageBox::NoButton) << false << ours;
    }
    void saveAsksBeforeOverwritingAnotherProgramsChange()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QByteArray, onDisk);
        const QString path = makeFile(QStringLiteral("disk.txt"), "orig\n");
        editor().OpenRequestPath = path;
        editor().OpenRequestedFile(false);
        DocumentWindow *w = docs().last();
        // Our edit makes the document differ from both the loaded and the changed disk text.
        w->setText(QStringLiteral("ours\n"));
        if (change == QLatin1String("size")) {
            QVERIFY(writeBytes(path, "their longer text\n"));
        } else if (change == QLatin1String("time")) {
            QVERIFY(writeBytes(path, "sane\n"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The modification time is moved five seconds ahead, so it differs from the loaded one
            // even if the write lands in the same second as the load.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                  QFileDevice::FileModificationTime));
        } else if (change == QLatin1String("removed")) {
            QVERIFY(QFile::remove(path));
        }
        // NoButton is used for the rows where no box is expected.
        ModalRecorder modals{QMessageBox::StandardButton(answer)};
        const bool saved = editor().Save(w);
        QCOMPARE(modals.texts.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(modals.titles.first(), QStringLiteral("Corvane"));
            QVERIFY(modals.texts.first().contains(path));
            QVERIFY(modals.texts.first().contains(QStringLiteral("changed by another program")));
            QVERIFY(modals.texts.first().contains(QStringLiteral("overwrite")));
        }
        // The save goes ahead unless the question was asked and answered with something other than
        // Yes.
        QCOMPARE(saved, !asked || answer == QMessageBox::Yes);
        QCOMPARE(readBytes(path), onDisk);
        // Only a save that went ahead clears the Changed flag.
        QCOMPARE(editor().table().state(w->slot()).Changed, !saved);
        if (saved) {
            // Our own save is no other program's change.
            QVERIFY(editor().Save(w));
            // The second save must not ask again, so the recorded count stays where it was.
            QCOMPARE(modals.texts.size(), asked ? 1 : 0);
        }
    }

    // Save As to another path skips the disk-change check on the first path. The answer No is
    // never used, because the only modal is the file dialog.
    void saveAsElsewhereIsNotAskedAbout()
    {
        const QString path = makeFile(QStringLiteral("first.txt"), "orig\n");
        DocumentWindow *w = open(path);
        w->setText(QStringLiteral("ours"));
        QVERIFY(writeBytes(path, "theirs\n"));
        const QString other = file(QStringLiteral("second.txt"));
        ModalRecorder modals(QMessageBox::No, fileDialog(other));
        trigger(w, "mnuFSaveAs");
        QCOMPARE(modals.texts.size(), 1); // only the file dialog
        // "ours" is saved as "ours\n": the file's LF form is kept and a final line end is added.
        QCOMPARE(readBytes(other), QByteArray("ours\n"));
        QCOMPARE(readBytes(path), QByteArray("theirs\n"));
        QCOMPARE(w->windowTitle(), other);
    }

    void failedSaveKeepsTitleAndChangedAndSaysWhy()
    {
        const QString path = makeFile(QStringLiteral("keep.java"), "old\n");
        DocumentWindow *w = open(path);
        w->textBox()->setPlainText(QStringLiteral("new"));
        const QString target = file(QStringLiteral("no/such/dir/x.java"));
        QString message;
        answerModals({messageBox(QMessageBox::Ok, &message)});
        // A target in a missing directory fails; the message box answered Ok must name the target
        // once and give a reason.
        QVERIFY(!editor().SaveDocument(target, w));
        QCOMPARE(message.count(target), 1);           // named once
        QVERIFY(message.size() > target.size() + 10); // and why
        QCOMPARE(w->windowTitle(), path);
        QVERIFY(editor().table().state(w->slot()).Changed);
        QCOMPARE(readBytes(path), QByteArray("old\n"));
        // The close prompt's Yes that fails keeps the window open.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path)); // a directory where the file was: the save fails
        // (Asked first whether to overwrite what changed on disk.)
        answerModals({messageBox(QMessageBox::Yes), messageBox(QMessageBox::Yes),
                      messageBox(QMessageBox::Ok)});
        w->close();
        // Two windows remain, the fixture's untitled one and w, which stayed open after its failed
        // save.
        QCOMPARE(docs().size(), 2);
        QVERIFY(QDir().rmdir(path));
    }

    void closePromptNoRemovesFromProject()
    {
        const QString path = makeFile(QStringLiteral("B.java"), "b\n");
        DocumentWindow *w = open(path);
        QVERIFY(projectWindow()->entries().contains(path));
        // Typing marks the document changed, so closing it raises the prompt.
        QTest::keyClicks(w->textBox(), QStringLiteral("typed"));
        QVERIFY(editor().table().state(w->slot()).Changed);
        QString question;
        answerModals({messageBox(QMessageBox::No, &question)});
        trigger(w, "mnuFClose");
        QCOMPARE(question,
                 QStringLiteral("The text in [%1] has changed.\n\rDo you want to save the changes?")
                     .arg(path));
        QTRY_COMPARE_WITH_TIMEOUT(docs().size(), 1, testing::WaitMs);
        // The No answer also takes the file out of the project list, while the file on disk keeps
        // its old bytes.
        QVERIFY(!projectWindow()->entries().contains(path));
        QCOMPARE(readBytes(path), QByteArray("b\n"));
    }

    void closePromptYesSavesAndRemoves()
    {
        const QString path = makeFile(QStringLiteral("C.java"), "c\r\n");
        DocumentWindow *w = open(path);
        // The loaded "c\r\n" shows as "c\n", so the caret at the end sits on the empty last line.
        w->textBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->textBox(), QStringLiteral("d"));
        answerModals({messageBox(QMessageBox::Yes)});
        w->close();
        QTRY_COMPARE_WITH_TIMEOUT(docs().size(), 1, testing::WaitMs);
        // The typed "d" becomes "c\r\nd\r\n": CRLF is kept and a final line end is added.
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
        // Newest first: r11 heads the list, r2 ends it, and r1, the oldest of the eleven, has been
        // dropped.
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
        // The two files are opened by two routes, the Open command and the request path.
        open(lower);
        editor().OpenRequestPath = upper;
        editor().OpenRequestedFile(false);
        // The recent list holds both names, the newer one first, because it compares names with
        // case.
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
        DocumentWindow *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("text"));
        const QString name = file(QStringLiteral("saved-as.txt"));
        answerModals({fileDialog(name)});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(w->windowTitle(), name);
        QCOMPARE(main().mainRecentMenu()->captions().first(), name);
        // An untitled document is saved with CRLF and a final line end: "text" becomes "text\r\n".
        QCOMPARE(readBytes(name), QByteArray("text\r\n"));
        // Cancelling Save As leaves the list as it was.
        const QStringList before = main().mainRecentMenu()->captions();
        // An empty answer cancels the file dialog, and the recent list must not change.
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
        // Rows: Delete at the end does nothing, Delete before a line end joins the lines, and
        // Select All followed by Delete empties the text.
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
        DocumentWindow *w = docs().first();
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
        // Loaded as "a\nb\n", with the file's CRLF form kept aside.
        const QString path = makeFile(QStringLiteral("del.txt"), "a\r\nb\r\n");
        DocumentWindow *w = open(path);
        QTextCursor c = w->textBox()->textCursor();
        // Position 1 is just before the first line end. Deleting that single '\n' removes the
        // whole CRLF pair when the file is saved.
        c.setPosition(1);
        w->textBox()->setTextCursor(c);
        trigger(w, "mnuEDelete");
        QVERIFY(editor().Save(w));
        QCOMPARE(readBytes(path), QByteArray("ab\r\n"));
    }

    void clipboardCommands()
    {
        DocumentWindow *w = docs().first();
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
        // The paste inserts at the caret, which is at the end, after the cut left " world".
        trigger(w, "mnuEPaste");
        QCOMPARE(w->text(), QStringLiteral(" worldhello"));
        QApplication::clipboard()->clear();
        // With the clipboard empty, Paste leaves the text as it was.
        trigger(w, "mnuEPaste");
        QCOMPARE(w->text(), QStringLiteral(" worldhello"));
        trigger(w, "mnuETimeDate");
        // " worldhello" has 11 characters, so a longer text shows that the time and date were
        // inserted.
        QVERIFY(w->text().size() > 11);
    }

    void findFreshContinuedAndNotFound()
    {
        DocumentWindow *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("abc abc"));
        w->textBox()->moveCursor(QTextCursor::Start);
        // Nothing has been searched yet, so Find Next opens the dialog instead of searching.
        trigger(w, "mnuEFindNext"); // nothing searched yet: opens the dialog
        FindDialog *find = editor().findDialog();
        QVERIFY(find && find->isVisible());
        CHILD_OR_FAIL(findButton, QPushButton, find, QStringLiteral("cmdFind"));
        CHILD_OR_FAIL(text, QLineEdit, find, QStringLiteral("Text1"));
        CHILD_OR_FAIL(matchCase, QCheckBox, find, QStringLiteral("chkCase"));
        CHILD_OR_FAIL(up, QRadioButton, find, QStringLiteral("optDirection(0)"));
        CHILD_OR_FAIL(cancel, QPushButton, find, QStringLiteral("cmdcancel"));
        // The Find button stays disabled while the search text is empty.
        QVERIFY(!findButton->isEnabled());
        text->setText(QStringLiteral("ABC"));
        QVERIFY(findButton->isEnabled());
        // Without Match Case, "ABC" finds the "abc" at the caret, position 0.
        findButton->click();
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 0);
        QCOMPARE(w->textBox()->textCursor().selectedText(), QStringLiteral("abc"));
        // Find Next continues after the previous match: "abc abc" has its second match at 4.
        trigger(w, "mnuEFindNext");
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 4);
        QString message;
        answerModals({messageBox(QMessageBox::Ok, &message)});
        // No match lies past 4, so the message appears and the selection stays on the last match.
        trigger(w, "mnuEFindNext");
        QCOMPARE(message, QStringLiteral("Cannot find \"ABC\""));
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 4);
        // Match case: the capitals are not found.
        matchCase->click();
        w->textBox()->moveCursor(QTextCursor::Start);
        answerModals({messageBox(QMessageBox::Ok, &message)});
        findButton->click();
        QCOMPARE(message, QStringLiteral("Cannot find \"ABC\""));
        // Up at the very beginning finds nothing.
        matchCase->click();
        up->click();
        // The "optDirection(0)" button stores direction 0 in the shared search state.
        QCOMPARE(editor().search().FindDirection, 0);
        message.clear();
        answerModals({messageBox(QMessageBox::Ok, &message)});
        findButton->click();
        QCOMPARE(message, QStringLiteral("Cannot find \"ABC\""));
        // Cancel keeps the text for the next Find Next.
        cancel->click();
        QTRY_VERIFY_WITH_TIMEOUT(!editor().findDialog(), testing::WaitMs);
        QCOMPARE(editor().search().FindText, QStringLiteral("ABC"));
    }

    void findKeepsTheKeyboard()
    {
        DocumentWindow *w = docs().first();
        w->setText(QStringLiteral("abc abc"));
        QVERIFY(focusDocument(w));
        w->textBox()->moveCursor(QTextCursor::Start);
        trigger(w, "mnuEFind");
        FindDialog *find = editor().findDialog();
        QVERIFY(find);
        CHILD_OR_FAIL(box, QLineEdit, find, QStringLiteral("Text1"));
        CHILD_OR_FAIL(cancel, QPushButton, find, QStringLiteral("cmdcancel"));
        // The dialog takes the keyboard asynchronously, so focus is polled before any typing.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testing::WaitMs);
        // Typing and Enter go where the keyboard is, as a user's keys do.
        const auto type = [](const QString &keys) {
            QTest::keyClicks(QApplication::focusWidget(), keys);
        };
        type(QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return searched from the caret at the start and selected the first "abc" in the
        // document.
        QCOMPARE(w->textBox()->textCursor().selectedText(), QStringLiteral("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testing::WaitMs);
        type(QStringLiteral("x")); // would replace the selected match
        QCOMPARE(w->text(), QStringLiteral("abc abc"));
        QString message;
        answerModals({messageBox(QMessageBox::Ok, &message)});
        // The box now holds "abcx", which is not found, and the message is answered Ok.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(message, QStringLiteral("Cannot find \"abcx\""));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testing::WaitMs);
        type(QStringLiteral("y"));
        // The Backspace must also go to the box: the document stays unchanged and the box is back
        // to "abcx".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(w->text(), QStringLiteral("abc abc"));
        QCOMPARE(box->text(), QStringLiteral("abcx"));
        // Find Next from the document after the message: the keyboard goes back
        // to the open Find window as well.
        QVERIFY(focusDocument(w));
        answerModals({messageBox(QMessageBox::Ok)});
        trigger(w, "mnuEFindNext");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testing::WaitMs);
        // Opened again, its text is selected: typing replaces it.
        cancel->click();
        QTRY_VERIFY_WITH_TIMEOUT(!editor().findDialog(), testing::WaitMs);
        QVERIFY(focusDocument(w));
        w->textBox()->moveCursor(QTextCursor::End);
        trigger(w, "mnuEFind");
        QVERIFY(editor().findDialog());
        // Cancel destroyed the old dialog (findDialog() became null), so the box is looked up
        // again in the new one.
        box = child<QLineEdit>(editor().findDialog(), QStringLiteral("Text1"));
        QVERIFY(box);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testing::WaitMs);
        // The whole previous text is selected, so the typed "bc" replaces it instead of being
        // appended.
        QCOMPARE(box->selectedText(), QStringLiteral("abcx"));
        type(QStringLiteral("bc"));
        QCOMPARE(box->text(), QStringLiteral("bc"));
        QCOMPARE(w->text(), QStringLiteral("abc abc"));
    }

    void findIsCentredWithAFixedSize()
    {
        trigger(docs().first(), "mnuEFind");
        FindDialog *find = editor().findDialog();
        QVERIFY(QTest::qWaitForWindowExposed(find));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(find->minimumSize(), find->maximumSize());
        QCOMPARE(find->size(), find->minimumSize());
        QVERIFY(find->width() >= find->minimumSizeHint().width());
        // Centred by its final size: the old place came from the size it had
        // before its layout was known.
        const QRect outer = main().frameGeometry();
        // Centre of the main window's frame minus half the dialog. For a frame at left 100 and 800
        // wide and a dialog 300 wide, x = 100 + 400 - 150 = 350.
        const QPoint expected(outer.left() + outer.width() / 2 - find->width() / 2,
                              outer.top() + outer.height() / 2 - find->height() / 2);
        QTRY_COMPARE_WITH_TIMEOUT(find->pos(), expected, testing::WaitMs);
    }

    void findControlsHaveNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // Each row gives a control's object name and the accessible name a screen reader must hear
        // for it.
        QTest::newRow("text box") << "Text1"
                                  << "Find What:";
        QTest::newRow("match case") << "chkCase"
                                    << "Match Case";
        QTest::newRow("up") << "optDirection(0)"
                            << "Up";
        QTest::newRow("down") << "optDirection(1)"
                              << "Down";
        QTest::newRow("find") << "cmdFind"
                              << "Find";
    }
    void findControlsHaveNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        trigger(docs().first(), "mnuEFind");
        CHILD_OR_FAIL(w, QWidget, editor().findDialog(), control);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
    }

    void fontsArePerWindow()
    {
        DocumentWindow *first = docs().first();
        DocumentWindow *second = editor().NewDocument();
        QMenu *fonts = first->menu(QStringLiteral("mnuFont"));
        // The Font menu fills itself when it is about to show; since it is never shown, the signal
        // is emitted directly.
        emit fonts->aboutToShow();
        QVERIFY(!fonts->actions().isEmpty());
        QAction *last = fonts->actions().last();
        const QString before = second->textBox()->font().family();
        last->trigger();
        QCOMPARE(first->textBox()->font().family(), last->text());
        // Triggering the last family changes only the first window's font; the second window keeps
        // its family.
        QCOMPARE(second->textBox()->font().family(), before);
    }

    void javaColoursFollowTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("coloured");
        // Colouring depends only on a final ".java" extension in any letter case; ".java.txt" and
        // ".javax" stay plain.
        QTest::newRow("java") << "Hello.java" << true;
        QTest::newRow("upper-case extension") << "LOUD.JAVA" << true;
        QTest::newRow("text") << "notes.txt" << false;
        QTest::newRow("java, then txt") << "Hello.java.txt" << false;
        QTest::newRow("longer extension") << "Hello.javax" << false;
    }

    void javaColoursFollowTheFileName()
    {
        const QByteArray bytes = "public class A {\r\n  /* note */ int x;\r\n}\r\n";
        QFETCH(QString, name);
        QFETCH(bool, coloured);
        DocumentWindow *w = open(makeFile(name, bytes));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), file(name));
        QCOMPARE(w->highlighter() != nullptr, coloured);
        if (coloured) {
            QTRY_VERIFY_WITH_TIMEOUT(formatAt(w, 0, 0, 6), testing::WaitMs); // public
            const QTextCharFormat keyword = *formatAt(w, 0, 0, 6);
            // The keyword's colour differs from the palette's text colour, so it is really
            // coloured.
            QVERIFY(keyword.foreground().color() != w->textBox()->palette().color(QPalette::Text));
            QVERIFY(formatAt(w, 0, 7, 5)); // class
            const std::optional<QTextCharFormat> comment = formatAt(w, 1, 2, 10);
            QVERIFY(comment);
            QVERIFY(comment->fontItalic());
            QVERIFY(formatAt(w, 1, 13, 3)); // int
            // Colours only: the Font menu's family and size stay in charge.
            for (const QTextCharFormat &f : {keyword, *comment}) {
                QVERIFY(!f.hasProperty(QTextFormat::FontFamilies));
                QVERIFY(!f.hasProperty(QTextFormat::FontPointSize));
                QVERIFY(!f.hasProperty(QTextFormat::FontWeight));
            }
        } else {
            // Posted events are delivered first, so a deferred highlighting pass would already
            // have left its ranges to count.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCOMPARE(formatCount(w), 0);
        }
        // The colours neither change the text nor mark it as changed.
        QCOMPARE(w->text(),
                 QString::fromLatin1(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(!editor().table().state(w->slot()).Changed);
        trigger(w, "mnuFSave");
        // Saving through the menu writes the bytes back exactly, with CRLF kept.
        QCOMPARE(readBytes(file(name)), bytes);
    }

    void saveAsSwitchesTheColours()
    {
        const QByteArray bytes = "// note\nclass B {}\n";
        DocumentWindow *w = open(makeFile(QStringLiteral("Colours.txt"), bytes));
        QVERIFY(w);
        QVERIFY(!w->highlighter());
        QVERIFY(!QFile::exists(file(QStringLiteral("Colours.java"))));
        answerModals({fileDialog(file(QStringLiteral("Colours.java")))});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(w->windowTitle(), file(QStringLiteral("Colours.java")));
        QTRY_VERIFY_WITH_TIMEOUT(formatAt(w, 0, 0, 7), testing::WaitMs);
        QVERIFY(formatAt(w, 1, 0, 5));
        QCOMPARE(readBytes(file(QStringLiteral("Colours.java"))), bytes);
        // The colours that came with the new name are no change of the text,
        // nor is anything the highlighter left for later.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!editor().table().state(w->slot()).Changed);
        answerModals({fileDialog(file(QStringLiteral("Colours2.txt")))});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(w->windowTitle(), file(QStringLiteral("Colours2.txt")));
        QVERIFY(!w->highlighter());
        // After the switch to ".txt" the highlighter is gone, and the ranges it left are polled
        // until none remain.
        QTRY_COMPARE_WITH_TIMEOUT(formatCount(w), 0, testing::WaitMs);
        QCOMPARE(readBytes(file(QStringLiteral("Colours2.txt"))), bytes);
    }

    // A megabyte that never closes its comment or string is coloured to the
    // end, and the text stays exactly as read.
    void unterminatedLongJava_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<bool>("italic");
        QTest::newRow("comment") << QByteArray("/*") << true;
        QTest::newRow("text block") << QByteArray("s = \"\"\"") << false;
    }

    void unterminatedLongJava()
    {
        QFETCH(QByteArray, opening);
        QFETCH(bool, italic);
        QByteArray bytes = opening + "\n";
        const QByteArray line = QByteArray(99, 'x') + "\n";
        while (bytes.size() < 1024 * 1024)
            bytes += line;
        const QString path = makeFile(QStringLiteral("Open%1.java").arg(int(italic)), bytes);
        // The window is loaded directly, because the Open command refuses anything over 65,000
        // bytes.
        DocumentWindow *w = editor().LoadIntoNewWindow(path);
        QVERIFY(w);
        QVERIFY(w->highlighter());
        // The text ends with "\n", so the last block is empty and the final line of x's is at
        // blockCount - 2.
        const int last = w->textBox()->document()->blockCount() - 2; // before the empty last line
        QTRY_VERIFY_WITH_TIMEOUT(formatAt(w, last, 0, 99), testing::WaitMs);
        QCOMPARE(formatAt(w, last, 0, 99)->fontItalic(), italic);
        // Every byte is ASCII with LF line ends, so the Latin-1 reading of the bytes is the exact
        // expected text.
        QCOMPARE(w->text(), QString::fromLatin1(bytes));
        QVERIFY(!editor().table().state(w->slot()).Changed);
    }

    void fontMenuWorksOnColouredDocuments()
    {
        DocumentWindow *w = open(makeFile(QStringLiteral("F.java"), "class F {}\n"));
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(formatAt(w, 0, 0, 5), testing::WaitMs);
        QMenu *fonts = w->menu(QStringLiteral("mnuFont"));
        emit fonts->aboutToShow();
        QVERIFY(!fonts->actions().isEmpty());
        QAction *last = fonts->actions().last();
        last->trigger();
        QCOMPARE(w->textBox()->font().family(), last->text());
        // The keyword range is still there after the font change.
        QVERIFY(formatAt(w, 0, 0, 5));
    }

    void everyDocumentHasALineNumberMargin()
    {
        DocumentWindow *plain = docs().first();
        DocumentWindow *java = open(makeFile(QStringLiteral("M.java"), "class M {}\n"));
        QVERIFY(java);
        for (DocumentWindow *w : {plain, java}) {
            main().mdiArea()->setActiveSubWindow(w);
            QPlainTextEdit *box = w->textBox();
            // The margin is found as a child of the text box named "LineNumbers".
            auto *margin = box->findChild<QWidget *>(QStringLiteral("LineNumbers"));
            QVERIFY(margin);
            QTRY_VERIFY_WITH_TIMEOUT(margin->isVisible(), testing::WaitMs);
            QVERIFY(margin->width() > 0);
            // The text starts right of the margin: it reserves its width.
            QVERIFY(box->viewport()->geometry().left() >= margin->geometry().right());
            // A thousand lines need more digits, so a wider margin.
            const int narrow = margin->width();
            // 999 line ends make 1000 lines, four digits where a single line needed one, so the
            // margin must grow.
            box->setPlainText(QString(999, QLatin1Char('\n')));
            QVERIFY(margin->width() > narrow);
            QVERIFY(box->viewport()->geometry().left() >= margin->geometry().right());
        }
    }

    void convertTextToAsciiThroughTheServer()
    {
        DocumentWindow *w = docs().first();
        w->textBox()->setPlainText(QStringLiteral("a\nb"));
        editor().table().state(w->slot()).Changed = false;
        trigger(w, "mnuTConvert");
        // The visible text stays "a\nb", yet the document is marked changed, because the
        // conversion changes the saved form.
        QCOMPARE(w->text(), QStringLiteral("a\nb"));
        QVERIFY(editor().table().state(w->slot()).Changed);
    }

    void convertedTextIsSavedWithCrLf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        // Whatever form the file had, the converted text is saved with CRLF, and a lone CR becomes
        // a line end of its own.
        QTest::newRow("lf") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lone cr in an lf file") << QByteArray("a\rb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    }
    void convertedTextIsSavedWithCrLf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        const QString path = makeFile(QStringLiteral("convert-%1.txt")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                                          .replace(u' ', u'_'),
                                      bytes);
        DocumentWindow *w = open(path);
        QVERIFY(w);
        trigger(w, "mnuTConvert");
        QVERIFY(editor().table().state(w->slot()).Changed);
        QVERIFY(editor().Save(w));
        QCOMPARE(readBytes(path), saved);
    }

    // Convert Text to ASCII is one edit: Ctrl+Z gives back the text and the
    // line-end form it had, so the file is saved as it was; Redo converts
    // again. The caret stays on its line.
    void convertIsOneEditThatUndoTakesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("converted");
        QTest::newRow("lf") << QByteArray("a\nbc\nd\n") << QByteArray("a\r\nbc\r\nd\r\n");
        QTest::newRow("lone cr in an lf file")
            << QByteArray("a\nbc\nd\re\n") << QByteArray("a\r\nbc\r\nd\r\ne\r\n");
        QTest::newRow("paragraph separator kept")
            << QByteArray("a\nbc\xe2\x80\xa9x\n") << QByteArray("a\r\nbc\xe2\x80\xa9x\r\n");
        QTest::newRow("latin-1") << QByteArray("a\nb\xe9\n") << QByteArray("a\r\nb\xe9\r\n");
    }
    void convertIsOneEditThatUndoTakesBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, converted);
        const QString path = makeFile(QStringLiteral("undo-%1.txt")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                                          .replace(u' ', u'_'),
                                      bytes);
        DocumentWindow *w = open(path);
        QVERIFY(w);
        // The keyboard must be in the box for Ctrl+Z to reach it.
        QVERIFY(focusDocument(w));
        QPlainTextEdit *box = w->textBox();
        const QString before = w->text();
        // The caret on the second line, after its first character.
        QTextCursor caret(box->document()->findBlockByNumber(1));
        caret.movePosition(QTextCursor::Right);
        box->setTextCursor(caret);

        trigger(w, "mnuTConvert");
        QCOMPARE(box->textCursor().blockNumber(), 1);
        QCOMPARE(box->textCursor().positionInBlock(), 1);
        // The conversion switches the window's line-end form to CRLF.
        QVERIFY(w->form().lineEnd == LineEnd::CrLf);
        QVERIFY(box->document()->isUndoAvailable());

        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), before);
        QCOMPARE(w->form().lineEnd, decodeText(bytes).form.lineEnd);
        QVERIFY(!box->document()->isUndoAvailable()); // one edit, taken back whole
        QVERIFY(editor().Save(w));
        // After the undo, the file's own form is back, so saving writes the bytes exactly as they
        // were read.
        QCOMPARE(readBytes(path), bytes);

        box->redo();
        QVERIFY(w->form().lineEnd == LineEnd::CrLf);
        QVERIFY(editor().Save(w));
        QCOMPARE(readBytes(path), converted);
    }

    // A screen reader names a document's text box by its title, also after
    // Save As gives it another.
    void textBoxIsNamedByTheTitle()
    {
        DocumentWindow *w = docs().first();
        const auto name = [w] {
            return QAccessible::queryAccessibleInterface(w->textBox())->text(QAccessible::Name);
        };
        // The untitled document's text box is named "Untitled", the same as its window title.
        QCOMPARE(name(), QStringLiteral("Untitled"));
        QCOMPARE(name(), w->windowTitle());
        const QString path = file(QStringLiteral("Named.java"));
        answerModals({fileDialog(path)});
        trigger(w, "mnuFSaveAs");
        QCOMPARE(w->windowTitle(), path);
        QCOMPARE(name(), path);
    }

    // A hidden item is no choice a user has: screen readers are offered only
    // the items shown, recent files once they fill their slots. The hidden
    // items are still there by name (the F4 opener, Object Edit).
    void hiddenMenuItemsAreNotOffered()
    {
        DocumentWindow *w = docs().first();
        // Lists the accessible children of a menu, with each separator written as "-".
        const auto offered = [w](const char *menu) {
            QStringList names;
            QAccessibleInterface *face =
                QAccessible::queryAccessibleInterface(w->menu(QString::fromLatin1(menu)));
            for (int i = 0; face && i < face->childCount(); ++i) {
                QAccessibleInterface *item = face->child(i);
                names << (item->role() == QAccessible::Separator ? QStringLiteral("-")
                                                                 : item->text(QAccessible::Name));
            }
            return names;
        };
        const QStringList file{QStringLiteral("New"),        QStringLiteral("Open..."),
                               QStringLiteral("Close"),      QStringLiteral("Save"),
                               QStringLiteral("Save As..."), QStringLiteral("-"),
                               QStringLiteral("Exit")};
        QCOMPARE(offered("mnuFile"), file);
        QCOMPARE(offered("mnuInsert"), QStringList{QStringLiteral("Procedure/Function/Class")});
        QCOMPARE(offered("mnuTools"), QStringList{QStringLiteral("Convert Text to ASCII")});
        // Hidden items still exist as actions under their object names.
        QVERIFY(w->action(QStringLiteral("mnuCLOpener")));
        QVERIFY(w->action(QStringLiteral("mnuTObjectEdit")));

        const QString recent = makeFile(QStringLiteral("Recent.java"), "class Recent {}\n");
        editor().EnterRecentFile(recent);
        // Once a recent file is entered, the File menu offers a separator followed by that file's
        // path.
        QCOMPARE(offered("mnuFile"), file + (QStringList{QStringLiteral("-"), recent}));
    }

    void currentDirectoryFollowsTheActiveDocument()
    {
        QTemporaryDir other;
        const QString path = other.filePath(QStringLiteral("Follow.java"));
        QVERIFY(writeBytes(path, "x\n"));
        DocumentWindow *w = open(path);
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        main().mdiArea()->setActiveSubWindow(w);
        w->textBox()->setFocus();
        // Focusing a document that has a file makes its directory the process's current directory;
        // the change is polled.
        QTRY_COMPARE_WITH_TIMEOUT(QDir::currentPath(), other.path(), testing::WaitMs);
    }

    // A click into another window's text focuses the box before the window
    // area makes that window the active one: the directory is the clicked
    // document's all the same, and an untitled window leaves it alone.
    void currentDirectoryFollowsTheClickedDocument()
    {
        QTemporaryDir first, second;
        const QString a = first.filePath(QStringLiteral("A.java"));
        const QString b = second.filePath(QStringLiteral("B.java"));
        QVERIFY(writeBytes(a, "a\n"));
        QVERIFY(writeBytes(b, "b\n"));
        DocumentWindow *untitled = docs().first();
        DocumentWindow *wa = open(a);
        DocumentWindow *wb = open(b);
        // Tiling makes every text box visible, so each click at (20, 10) lands inside a viewport.
        trigger(wb, "mnuWTileV");
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        const struct
        {
            DocumentWindow *clicked;
            QString directory;
        } steps[] = {
            {wa, first.path()}, {wb, second.path()}, {untitled, second.path()}, {wa, first.path()}};
        for (const auto &step : steps) {
            QWidget *view = step.clicked->textBox()->viewport();
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 10));
            QTRY_COMPARE_WITH_TIMEOUT(main().mdiArea()->activeSubWindow(),
                                      static_cast<QMdiSubWindow *>(step.clicked), testing::WaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(QDir::currentPath(), step.directory, testing::WaitMs);
        }
    }

    void windowMenuArrangesAndLists()
    {
        editor().NewDocument();
        const QString named = makeFile(QStringLiteral("Tom&Jerry.txt"), "x\n");
        QVERIFY(open(named));
        DocumentWindow *w = docs().first();
        trigger(w, "mnuWTileV");
        // Tiled vertically, the windows stand side by side with equal tops; tiled horizontally,
        // they are stacked with equal left edges.
        QCOMPARE(docs().at(0)->geometry().top(), docs().at(1)->geometry().top());
        trigger(w, "mnuWTileH");
        QCOMPARE(docs().at(0)->geometry().left(), docs().at(1)->geometry().left());
        QMenu *window = w->menu(QStringLiteral("mnuWindow"));
        emit window->aboutToShow();
        QStringList listed;
        for (QAction *a : window->actions()) {
            // The checkable actions are the window list entries, numbered in order with "&1", "&2"
            // and so on.
            if (a->isCheckable())
                listed << a->text();
        }
        // The file's own '&' shows as one, instead of underlining the J.
        QCOMPARE(listed,
                 (QStringList{QStringLiteral("&1 Untitled"), QStringLiteral("&2 Untitled:2"),
                              QStringLiteral("&3 ") +
                                  QString(named).replace(QLatin1Char('&'), QStringLiteral("&&"))}));
    }
};

// Creates the application object, runs every private slot as a test with init and cleanup around
// each one, and returns the failure count.
QTEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"
