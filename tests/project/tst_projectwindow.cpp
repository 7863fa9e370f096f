// SPDX-License-Identifier: MIT
// The project window driven through its menus, toolbar and list.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/documentwindow.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "project/core/projectfile.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "testhelpers.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace testing;

// Starts the IDE for each test and drives the project window through named actions, toolbar
// buttons and the list. Modal dialogs are answered by callbacks queued before the action that
// opens them.
class TestProjectWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Started in init and stopped in cleanup, so each test begins with a fresh IDE and project
    // window.
    IdeFixture m_ide;
    // Created before the IDE starts and reset before it stops, so it spans each whole test.
    std::unique_ptr<testing::ModalGuard> m_guard;

    // Looked up again on every call, because the window can be unloaded and made anew, as
    // closeFolderHidesAndCloseBoxUnloads shows.
    ProjectWindow *window() { return projectWindow(); }
    QAction *item(const char *name)
    {
        return window()->findChild<QAction *>(QString::fromLatin1(name));
    }
    // Toolbar actions are found by object name with 1-based positions. Positions 4 and 8 are
    // separators, which is why layoutOfTheWindow expects empty tips there.
    QAction *button(int index)
    {
        return window()->findChild<QAction *>(QStringLiteral("Toolbar1.Button(%1)").arg(index));
    }
    QListWidget *list() { return window()->findChild<QListWidget *>(QStringLiteral("List1")); }
    QString file(const char *name) { return m_dir.filePath(QString::fromLatin1(name)); }
    // A file under a name that need not be UTF-8, which Qt cannot make.
    bool writeRawName(const QByteArray &name, const QByteArray &bytes)
    {
        // The name is passed as raw bytes, so no encoding conversion touches it. O_CLOEXEC keeps
        // the descriptor from leaking into child processes.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        // A short write counts as failure, but close is still called so the descriptor is not
        // leaked.
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        return ::close(fd) == 0 && written;
    }

    // The controls the tests drive that the window lacks; checked first so a
    // missing one fails the test instead of crashing it.
    QStringList missingControls()
    {
        QStringList missing;
        if (!list())
            missing << QStringLiteral("List1");
        // Only the buttons and menu items the tests trigger are checked; the separators are not
        // among them.
        for (int index : {1, 2, 3, 6, 7, 9}) {
            if (!button(index))
                missing << QStringLiteral("Toolbar1.Button(%1)").arg(index);
        }
        for (const char *name : {"mnuAddFile", "mnuKeepOnTop", "mnuOpenInEditor", "mnuOpenProject",
                                 "mnuProjectSaveAs", "mnuRemoveFile", "mnuSaveProject"}) {
            if (!item(name))
                missing << QLatin1String(name);
        }
        return missing;
    }

private slots:
    // Runs before every test function. The guard exists before the IDE starts, so it is already in
    // place for any dialog shown at start.
    void init()
    {
        m_guard = std::make_unique<testing::ModalGuard>();
        QVERIFY(m_ide.start());
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY2(missingControls().isEmpty(),
                 qPrintable(QStringLiteral("no control ") + missingControls().join(u", ")));
    }
    // Teardown runs in the reverse order of init: the guard goes before the IDE stops.
    void cleanup()
    {
        m_guard.reset();
        m_ide.stop();
    }

    void layoutOfTheWindow()
    {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Java Project Viewer"));
        // tips[i - 1] belongs to button i. The empty strings match separators, whose tip is read
        // as an empty QString.
        const QStringList tips{QStringLiteral("Open A Java Project File"),
                               QStringLiteral("Save Java Project File"),
                               QStringLiteral("Close The Project Folder"),
                               QStringLiteral(""),
                               QStringLiteral("Add File To Project"),
                               QStringLiteral("Remove File From Project"),
                               QStringLiteral("Open File To Edit"),
                               QStringLiteral(""),
                               QStringLiteral("Keep On Top")};
        for (int i = 1; i <= 9; ++i) {
            QAction *b = button(i);
            QVERIFY2(b, qPrintable(QString::number(i)));
            QCOMPARE(b->isSeparator() ? QString() : b->toolTip(), tips.at(i - 1));
        }
        // Keep on top starts on, and the menu item, button 9 and the window all agree on it.
        QVERIFY(item("mnuKeepOnTop")->isChecked());
        QVERIFY(button(9)->isChecked());
        QVERIFY(window()->keepsOnTop());
        // A screen reader names the list by what it holds.
        QVERIFY(list());
        QCOMPARE(QAccessible::queryAccessibleInterface(list())->text(QAccessible::Name),
                 QStringLiteral("Project files"));
    }

    void openProjectReadsTheList()
    {
        // The empty line and "ab" are too short, so only two entries are expected.
        QVERIFY(writeBytes(file("p.vjp"), "/a/A.java\r\n\r\nab\r\n/b/B.java\r\n"));
        // Answers are queued before the trigger, because the dialog opens from inside it.
        answerModals({fileDialog(file("p.vjp"))});
        item("mnuOpenProject")->trigger();
        QCOMPARE(window()->entries(),
                 (QStringList{QStringLiteral("/a/A.java"), QStringLiteral("/b/B.java")}));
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
        // A name given without an extension gets ".vjp" added, so "saved" becomes "saved.vjp".
        QCOMPARE(ProjectPath(), file("saved.vjp")); // the default extension
        QCOMPARE(readBytes(file("saved.vjp")), QByteArray("/a/A.java\r\n/b/B.java\r\n"));
        window()->addEntry(QStringLiteral("/c/C.java"));
        // Button 2 is Save Project, which writes to the current ProjectPath without a dialog.
        button(2)->trigger();
        QCOMPARE(readBytes(file("saved.vjp")),
                 QByteArray("/a/A.java\r\n/b/B.java\r\n/c/C.java\r\n"));
        // Cancel in Save As says so.
        QString text;
        answerModals({fileDialog(QString()), messageBox(QMessageBox::Ok, &text)});
        item("mnuProjectSaveAs")->trigger();
        // The text, leading space included, must match exactly.
        QCOMPARE(text, QStringLiteral(" Nothing Saved"));
        QCOMPARE(ProjectPath(), file("saved.vjp"));
        // A project that cannot be written says why, then falls back to Save As.
        ProjectPath() = file("no/dir/x.vjp");
        QString reason;
        // The order matters: first the message giving the reason, then the Save As dialog. The
        // three CR LF ends in the fallback file are the three entries.
        answerModals({messageBox(QMessageBox::Ok, &reason), fileDialog(file("fallback.vjp"))});
        button(2)->trigger();
        QCOMPARE(readBytes(file("fallback.vjp")).count("\r\n"), 3);
        // The reason names the path that failed exactly once.
        QCOMPARE(reason.count(file("no/dir/x.vjp")), 1);
    }

    void saveAsOffersTheProjectNameNeverTheLastSource_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("untitled project") << false;
        QTest::newRow("named project") << true;
    }
    // After a source is added through Add File, Save As must offer the project's own file name, or
    // nothing for an untitled project. It must never offer the source, and the source must stay
    // unchanged.
    void saveAsOffersTheProjectNameNeverTheLastSource()
    {
        QFETCH(bool, named);
        if (named) {
            QVERIFY(writeBytes(file("named.vjp"), "/a/A.java\r\n"));
            answerModals({fileDialog(file("named.vjp"))});
            item("mnuOpenProject")->trigger();
            QCOMPARE(ProjectPath(), file("named.vjp"));
        }
        QVERIFY(writeBytes(file("R5.java"), "class R5 {}\r\n"));
        answerModals({fileDialog(file("R5.java"))});
        item("mnuAddFile")->trigger();
        QVERIFY(window()->entries().contains(file("R5.java")));
        QString offered;
        // fileDialog stores the name the dialog offered in offered before it cancels.
        answerModals({fileDialog(QString(), &offered), messageBox(QMessageBox::Ok)});
        item("mnuProjectSaveAs")->trigger();
        QCOMPARE(offered, named ? QStringLiteral("named.vjp") : QString());
        QCOMPARE(readBytes(file("R5.java")), QByteArray("class R5 {}\r\n"));
    }

    void openProjectOffersTheProjectNameNeverTheLastSource_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("untitled project") << false;
        QTest::newRow("named project") << true;
    }
    // Accepting the source offered read it as a project, and Save Project
    // then replaced it with the list.
    void openProjectOffersTheProjectNameNeverTheLastSource()
    {
        QFETCH(bool, named);
        if (named) {
            QVERIFY(writeBytes(file("named.vjp"), "/a/A.java\r\n"));
            QVERIFY(window()->ReadProjectFile(file("named.vjp")));
        }
        // Cancelling Open Project must leave this path unchanged.
        const QString project = ProjectPath();
        const QByteArray source("class T {\n    void run() { System.out.println(\"T\"); }\n}\n");
        QVERIFY(writeBytes(file("T.java"), source));
        answerModals({fileDialog(file("T.java"))});
        item("mnuAddFile")->trigger();
        QVERIFY(window()->entries().contains(file("T.java")));
        QString offered;
        answerModals({fileDialog(QString(), &offered)});
        item("mnuOpenProject")->trigger();
        QCOMPARE(offered, named ? QStringLiteral("named.vjp") : QString());
        QCOMPARE(ProjectPath(), project);
        QCOMPARE(readBytes(file("T.java")), source);
    }

    void saveProjectAsksBeforeReplacingWhatIsNotAProject_data()
    {
        QTest::addColumn<QByteArray>("before");
        // The NoButton rows expect no question at all, so no answer is queued for them.
        QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question
        const QByteArray source("class T {\n\n    void run() {}\n}\n");
        QTest::newRow("a source, no keeps it") << source << QMessageBox::No;
        QTest::newRow("a source, yes replaces it") << source << QMessageBox::Yes;
        QTest::newRow("a list as saved, no question")
            << QByteArray("/a/A.java\r\n") << QMessageBox::NoButton;
        QTest::newRow("empty, no question") << QByteArray() << QMessageBox::NoButton;
    }
    // A name that is not a project's, read as a project (typed in Open
    // Project, or named on the command line).
    void saveProjectAsksBeforeReplacingWhatIsNotAProject()
    {
        QFETCH(QByteArray, before);
        QFETCH(QMessageBox::StandardButton, answer);
        const QString path = file("T.java");
        QVERIFY(writeBytes(path, before));
        // Reading a source as a project turns its long enough lines into entries, so the window
        // now holds a list that came from a file other than a project.
        QVERIFY(window()->ReadProjectFile(path));
        window()->addEntry(QStringLiteral("/b/B.java"));
        QString question;
        if (answer != QMessageBox::NoButton)
            answerModals({questionBox(answer, &question)});
        button(2)->trigger();
        if (answer != QMessageBox::NoButton)
            QVERIFY2(question.contains(path), qPrintable(question));
        const QByteArray list = serializeProjectFile(window()->entries());
        // No keeps the original bytes. Yes, or a row with no question, writes the window's list as
        // serialized.
        QCOMPARE(readBytes(path), answer == QMessageBox::No ? before : list);
    }

    // A line that is not UTF-8 is read as Latin-1 and saved as it was read.
    void latin1LinesAreSavedAsRead()
    {
        const QByteArray dir = QFile::encodeName(m_dir.path());
        // The first line is Latin-1 and the second UTF-8. Both decode to the same text, but saving
        // must give each line back its own bytes.
        const QByteArray read = dir + "/caf\xe9/A.java\r\n" + dir + "/caf\xc3\xa9/B.java\r\n";
        QVERIFY(writeBytes(file("l1.vjp"), read));
        QVERIFY(window()->ReadProjectFile(file("l1.vjp")));
        QCOMPARE(window()->entries().first(), m_dir.path() + QStringLiteral("/caf\u00e9/A.java"));
        window()->addEntry(file("C.java"));
        button(2)->trigger();
        // The added entry is written in the local file name encoding after the untouched original
        // lines.
        QCOMPARE(readBytes(file("l1.vjp")), read + QFile::encodeName(file("C.java")) + "\r\n");
    }

    void openingALatin1Entry_data()
    {
        QTest::addColumn<bool>("latin1Named");
        QTest::addColumn<bool>("utf8Named");
        QTest::newRow("file named in Latin-1") << true << false;
        QTest::newRow("and another named in UTF-8") << true << true;
        QTest::newRow("only a file named in UTF-8") << false << true;
    }
    // Qt reaches files by UTF-8 names only: an entry naming a file whose name
    // is not UTF-8 must not open the other file its text names in UTF-8. A
    // project written where names were Latin-1 still opens files renamed to
    // UTF-8 since.
    void openingALatin1Entry()
    {
        QFETCH(bool, latin1Named);
        QFETCH(bool, utf8Named);
        QTemporaryDir where;
        // \xe9 on its own is not valid UTF-8, so Qt cannot name this directory.
        const QByteArray latin1Dir = QFile::encodeName(where.path()) + "/caf\xe9";
        const QByteArray latin1File = latin1Dir + "/A.java";
        const QString utf8Dir = where.path() + QStringLiteral("/caf\u00e9");
        // QTemporaryDir does not see a name that is not UTF-8.
        const auto removeRaw = qScopeGuard([&latin1Dir, &latin1File] {
            ::unlink(latin1File.constData());
            ::rmdir(latin1Dir.constData());
        });
        // The rows decide which of the two namesakes exist on disk: the Latin-1 one, the UTF-8
        // one, or both.
        if (latin1Named) {
            QVERIFY(::mkdir(latin1Dir.constData(), 0700) == 0);
            QVERIFY(writeRawName(latin1File, "class A {}\n"));
        }
        if (utf8Named) {
            QVERIFY(QDir().mkpath(utf8Dir));
            QVERIFY(writeBytes(utf8Dir + QStringLiteral("/A.java"), "class A {}\n"));
        }
        QVERIFY(writeBytes(file("l1.vjp"), latin1File + "\r\n"));
        QVERIFY(window()->ReadProjectFile(file("l1.vjp")));
        MainWindow &main = m_ide.main();
        list()->setCurrentRow(0);
        QString text;
        // A message is expected only when the Latin-1 file exists. It must be queued before the
        // trigger.
        if (latin1Named)
            answerModals({messageBox(QMessageBox::Ok, &text)});
        item("mnuOpenInEditor")->trigger();
        if (latin1Named) {
            QVERIFY2(text.contains(QLatin1String("not UTF-8")), qPrintable(text));
            // The one window is the editor that is open from the start. The refusal holds even
            // when the UTF-8 namesake exists, so that file is not opened in its place.
            QCOMPARE(main.editor().openWindows().size(), 1);
        } else {
            // With only the UTF-8 file present, the entry's text opens it as a second window.
            QCOMPARE(main.editor().openWindows().size(), 2);
            QCOMPARE(main.editor().openWindows().last()->windowTitle(),
                     utf8Dir + QStringLiteral("/A.java"));
        }
    }

    void saveAsOntoAnExistingFileAsksFirst_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no keeps the file") << QMessageBox::No << QByteArray("other\r\n\x00\xff");
        QTest::newRow("yes replaces it") << QMessageBox::Yes << QByteArray("/a/A.java\r\n");
    }
    void saveAsOntoAnExistingFileAsksFirst()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QByteArray, expected);
        QVERIFY(writeBytes(file("there.vjp"), QByteArray("other\r\n\x00\xff")));
        window()->setEntries({QStringLiteral("/a/A.java")});
        QString question;
        QString nothingSaved;
        bool stayedOpen = false;
        // After No, the test expects the file dialog to stay open. Cancelling it then brings the "
        // Nothing Saved" message queued below.
        QList<Answer> answers{saveOver(file("there.vjp"), answer, &question, &stayedOpen)};
        if (answer == QMessageBox::No)
            answers << messageBox(QMessageBox::Ok, &nothingSaved); // then cancelled
        answerModals(answers);
        item("mnuProjectSaveAs")->trigger();
        QVERIFY2(question.contains(QStringLiteral("there.vjp")), qPrintable(question));
        QCOMPARE(stayedOpen, answer == QMessageBox::No);
        // No keeps the existing bytes; Yes replaces them with the one-entry list.
        QCOMPARE(readBytes(file("there.vjp")), expected);
        if (answer == QMessageBox::No)
            QCOMPARE(nothingSaved, QStringLiteral(" Nothing Saved"));
    }

    void saveProjectOfAnUntitledProjectAsksForAName()
    {
        QTemporaryDir current;
        // The working directory is an empty temporary directory, so any file written under the
        // untitled name would show up in it.
        QDir::setCurrent(current.path());
        QCOMPARE(ProjectPath(), QStringLiteral("Untitled Project"));
        window()->setEntries({QStringLiteral("/a/A.java")});
        QString title;
        answerModals({[&title](QWidget *w) {
                          title = w->windowTitle();
                          fileDialog(QString())(w);
                      },
                      messageBox(QMessageBox::Ok)});
        item("mnuSaveProject")->trigger();
        // Save Project on an untitled project opens the Save As dialog, identified here by its
        // title.
        QCOMPARE(title, QStringLiteral("Save Java Project AS"));
        // Cancelling wrote nothing to the working directory and kept the untitled name.
        QVERIFY(QDir(current.path()).isEmpty());
        QCOMPARE(ProjectPath(), QStringLiteral("Untitled Project"));
        // A name given there is where it goes.
        QVERIFY(!QFile::exists(file("first-name.vjp")));
        answerModals({fileDialog(file("first-name"))});
        button(2)->trigger();
        QCOMPARE(readBytes(file("first-name.vjp")), QByteArray("/a/A.java\r\n"));
        QCOMPARE(ProjectPath(), file("first-name.vjp"));
        QVERIFY(QDir(current.path()).isEmpty());
    }

    void saveErrorsSayWhy()
    {
        QVERIFY(writeBytes(file("plain"), "x"));
        // A path under a regular file cannot be created, so the save has to fail.
        const QString unwritable = file("plain") + QStringLiteral("/p.vjp");
        window()->setEntries({QStringLiteral("/a/A.java")});
        // Save As into a place that cannot hold the file.
        QString text, reason;
        answerModals({fileDialog(unwritable), [&](QWidget *w) {
                          // Only the message box is answered here. informativeText is read first,
                          // because it carries the reason.
                          if (auto *box = qobject_cast<QMessageBox *>(w)) {
                              reason = box->informativeText();
                              messageBox(QMessageBox::Ok, &text)(w);
                          }
                      }});
        item("mnuProjectSaveAs")->trigger();
        QCOMPARE(text, QStringLiteral(" Nothing Saved"));
        QVERIFY2(reason.contains(QStringLiteral("could not be saved")), qPrintable(reason));
        QCOMPARE(reason.count(unwritable), 1);
        // The failed Save As still adopts the chosen path as the project path.
        QCOMPARE(ProjectPath(), unwritable);
        // Save Project of that path: the reason first, then Save As.
        QString warning;
        // The order is the warning with the reason, then Save As (cancelled), then " Nothing
        // Saved".
        answerModals({messageBox(QMessageBox::Ok, &warning), fileDialog(QString()),
                      messageBox(QMessageBox::Ok)});
        button(2)->trigger();
        QVERIFY2(warning.contains(QStringLiteral("could not be saved")), qPrintable(warning));
        QCOMPARE(warning.count(unwritable), 1);
        // The regular file in the way is left untouched.
        QCOMPARE(readBytes(file("plain")), QByteArray("x"));
    }

    void saveProjectAsksBeforeReplacingAChangedFile_data()
    {
        QTest::addColumn<bool>("readHere");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("changed, no") << true << QMessageBox::No;
        QTest::newRow("changed, yes") << true << QMessageBox::Yes;
        QTest::newRow("never read here, no") << false << QMessageBox::No;
        QTest::newRow("never read here, yes") << false << QMessageBox::Yes;
    }
    // A file changed on disk since this window last wrote it, or one it never read, is replaced
    // only after a question that names the path.
    void saveProjectAsksBeforeReplacingAChangedFile()
    {
        QFETCH(bool, readHere);
        QFETCH(QMessageBox::StandardButton, answer);
        // The readHere rows read and save through the window first. The other rows only point
        // ProjectPath at a file the window never read.
        const QString path = file(readHere ? "changed.vjp" : "foreign.vjp");
        QVERIFY(writeBytes(path, "/a/A.java\r\n"));
        if (readHere) {
            QVERIFY(window()->ReadProjectFile(path));
            window()->addEntry(QStringLiteral("/b/B.java"));
            // Unchanged on disk: saved without a question.
            button(2)->trigger();
            QCOMPARE(readBytes(path), QByteArray("/a/A.java\r\n/b/B.java\r\n"));
            window()->addEntry(QStringLiteral("/c/C.java"));
        } else {
            window()->setEntries({QStringLiteral("/a/A.java"), QStringLiteral("/b/B.java"),
                                  QStringLiteral("/c/C.java")});
            ProjectPath() = path;
        }
        const QByteArray other("/other/program.java\r\n");
        // Overwriting from outside makes the file differ from what the window last saw.
        QVERIFY(writeBytes(path, other));
        QString question;
        answerModals({questionBox(answer, &question)});
        button(2)->trigger();
        QVERIFY2(question.contains(path), qPrintable(question));
        QCOMPARE(question.count(path), 1);
        // Yes writes the three-entry list; No keeps the outside change.
        QCOMPARE(readBytes(path), answer == QMessageBox::Yes
                                      ? QByteArray("/a/A.java\r\n/b/B.java\r\n/c/C.java\r\n")
                                      : other);
    }

    void enterOpensTheSelectedEntry()
    {
        MainWindow &main = m_ide.main();
        QVERIFY(writeBytes(file("Enter.java"), "class Enter {}\n"));
        window()->addEntry(file("Enter.java"));
        window()->activateWindow();
        list()->setFocus();
        // The window must be active so the key presses reach the list.
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // With no current row, Return opens nothing, and the count stays at the one window open
        // from the start.
        QTest::keyClick(list(), Qt::Key_Return); // nothing selected: nothing opens
        QCOMPARE(main.editor().openWindows().size(), 1);
        list()->setCurrentRow(0);
        QTest::keyClick(list(), Qt::Key_Return);
        // A retry with a time limit waits for the editor window to appear after Return.
        QTRY_COMPARE_WITH_TIMEOUT(main.editor().openWindows().size(), 2, testing::WaitMs);
        QCOMPARE(main.editor().openWindows().last()->windowTitle(), file("Enter.java"));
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
        // Button 6 is Remove File; with nothing selected it leaves the list unchanged.
        button(6)->trigger(); // nothing selected: nothing happens
        QCOMPARE(window()->entries().size(), 1);
        list()->setCurrentRow(0);
        item("mnuRemoveFile")->trigger();
        QVERIFY(window()->entries().isEmpty());
    }

    void openInEditor()
    {
        MainWindow &main = m_ide.main();
        // With an empty list the action does nothing, and only the window open from the start
        // remains.
        item("mnuOpenInEditor")->trigger(); // empty list: nothing
        QCOMPARE(main.editor().openWindows().size(), 1);
        QVERIFY(writeBytes(file("Open.java"), "class Open {}\n"));
        window()->addEntry(file("Open.java"));
        button(7)->trigger(); // no selection: the path is empty, nothing opens
        QCOMPARE(main.editor().openWindows().size(), 1);
        const QPoint at = list()->visualItemRect(list()->item(0)).center();
        // The single click selects the row, and the double click then opens it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(main.editor().openWindows().size(), 2);
        QCOMPARE(main.editor().openWindows().last()->windowTitle(), file("Open.java"));
        // Opening a path already in the list does not add it a second time.
        QCOMPARE(window()->entries().size(), 1); // already listed
    }

    // The menu item and button 9 toggle one shared state: either one flips both check marks and
    // the window's keepsOnTop.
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
        // A screen reader names the list by what it holds.
        QVERIFY(list());
        QCOMPARE(QAccessible::queryAccessibleInterface(list())->text(QAccessible::Name),
                 QStringLiteral("Project files"));
    }

    void closeFolderHidesAndCloseBoxUnloads()
    {
        window()->setEntries({QStringLiteral("/a/A.java")});
        // Button 3 only hides the window; the entries survive and reappear when the window is
        // shown again.
        button(3)->trigger();
        QVERIFY(!window()->isVisible());
        DocumentWindow *doc = m_ide.main().editor().openWindows().first();
        // The document window's menu action shows the project window again.
        doc->action(QStringLiteral("mnuOViewProject"))->trigger();
        QVERIFY(window()->isVisible());
        QCOMPARE(window()->entries(), QStringList{QStringLiteral("/a/A.java")});
        ProjectPath() = QStringLiteral("kept.vjp");
        // Closing the window unloads it, so the next show makes a new window with an empty list.
        // ProjectPath keeps its value across the unload.
        window()->close();
        // A retry with a time limit waits for the window to be unloaded.
        QTRY_VERIFY_WITH_TIMEOUT(!loadedProjectWindow(), testing::WaitMs);
        doc->action(QStringLiteral("mnuOViewProject"))->trigger();
        QVERIFY(window()->entries().isEmpty());
        QCOMPARE(ProjectPath(), QStringLiteral("kept.vjp"));
    }
};

QTEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"
