// SPDX-License-Identifier: MIT
// The main window and the start-up, driven as a user would: through the real
// windows, their menus and the clipboard.
#include "app/core/openrequest.h"
#include "app/core/placement.h"
#include "app/mainwindow.h"
#include "app/picturebutton.h"
#include "app/startup.h"
#include "editor/documentwindow.h"
#include "editor/recentmenu.h"
#include "idefixture.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "testhelpers.h"
#include "tools/core/kitsettings.h"
#include "tools/dialogregistry.h"
#include "uicommon/ui.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace testing;

// Drives the IDE inside the test process through one IdeFixture. init gives each test a fresh
// settings store and a ModalGuard before anything starts. The test then starts the IDE once, or
// twice when it reads back what it stored, and cleanup tears it down. Placement values are stored
// at fifteen times their pixel value, which is why the expected numbers below divide or multiply
// by 15.
class TestMainWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The working directory when the test case began. Start-up and several tests change the
    // current directory, so init restores it before every test.
    QString m_startDir;
    // Owns the running IDE and its settings store. start, stop, newStore and main() all act on
    // this one instance, so only one IDE runs at a time.
    IdeFixture m_ide;
    // Made anew in init and destroyed first in cleanup, so its lifetime spans exactly one test.
    std::unique_ptr<ModalGuard> m_guard;

    // Starts the IDE with the given command line (empty means none) and hands back its main
    // window.
    MainWindow &start(const QString &a = QString())
    {
        // On failure QVERIFY returns without a value, so it cannot stand directly in a function
        // that returns a reference. The void lambda takes that return, and the failure is still
        // recorded against the test.
        [&] {
            QVERIFY(m_ide.start(a));
        }();
        return m_ide.main();
    }
    // The editor's open document windows in the editor's order. After a start with a file
    // argument, Untitled comes first and the file second.
    QList<DocumentWindow *> documents() { return m_ide.main().editor().openWindows(); }
    // An item of the main window's own menus (the document windows have
    // items of the same names).
    QAction *mainItem(const char *name)
    {
        // Only menus parented to the main window itself are searched, and within them only the
        // actions they list. An action kept as a child but taken out of its menu is therefore not
        // found.
        const auto menus =
            m_ide.main().findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        for (QMenu *menu : menus) {
            for (QAction *a : menu->actions()) {
                // The first action whose object name matches wins.
                if (a->objectName() == QLatin1String(name))
                    return a;
            }
        }
        // Reached when no main-window menu lists the item; hiddenMenuItemsAreNotOffered checks
        // exactly this case.
        return nullptr;
    }
    // Paths all lie in the one temporary directory of the whole test case, so files from earlier
    // tests remain. Each test writes the files it needs before it starts the IDE.
    QString file(const char *name) { return m_dir.filePath(QString::fromLatin1(name)); }
    // What assistive technology offers in a menu: the names of its items, a
    // separator as "-".
    static QStringList offered(QMenu *menu)
    {
        QStringList names;
        // A menu with no accessible interface gives an empty list, because the loop tests face
        // before it asks for children.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; face && i < face->childCount(); ++i) {
            QAccessibleInterface *item = face->child(i);
            // A separator has no useful name, so it becomes "-". This keeps the expected lists
            // short and shows where the groups split.
            names << (item->role() == QAccessible::Separator ? QStringLiteral("-")
                                                             : item->text(QAccessible::Name));
        }
        // Children come in the order the accessibility interface reports them, which is what a
        // screen reader walks through.
        return names;
    }
    QLabel *positionLabel()
    {
        // The label is found by name anywhere below the main window and is null if no such child
        // exists, so every caller checks it before use.
        return m_ide.main().findChild<QLabel *>(QStringLiteral("StatusPosition"));
    }

private slots:
    // Taken once, before any test can move the current directory.
    void initTestCase() { m_startDir = QDir::currentPath(); }

    void init()
    {
        // Order matters here. The directory and the fresh store must be in place before the test
        // starts the IDE, because start-up reads both.
        QDir::setCurrent(m_startDir);
        // An empty store for each test, so no placement or recent file carries over between tests.
        // placementReopensWhereItWasClosed relies on the store surviving its own restart inside
        // one test.
        m_ide.newStore();
        m_guard = std::make_unique<ModalGuard>();
    }

    void cleanup()
    {
        // The guard goes first and the IDE stops after it. The clipboard is cleared last, so text
        // left there cannot act as an open request in the next test.
        m_guard.reset();
        m_ide.stop();
        QApplication::clipboard()->clear();
    }

    // A first start with an empty store.
    void noArgumentStart()
    {
        MainWindow &main = start();
        QCOMPARE(main.windowTitle(), QStringLiteral("Corvane - Untitled Project"));
        // Integer division of the default placement: 970 and 795 give the point 64,53.
        QCOMPARE(main.pos(), QPoint(970 / 15, 795 / 15));
        // 7590 by 6180 gives a size of 506 by 412 pixels.
        QCOMPARE(main.size(), QSize(7590 / 15, 6180 / 15));
        QCOMPARE(documents().size(), 1);
        DocumentWindow *first = documents().first();
        QCOMPARE(first->windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(first->slot(), 1);
        QVERIFY(first->findChild<QPlainTextEdit *>(QStringLiteral("Text1")));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(projectWindow()->isVisible());
        QVERIFY(projectWindow()->entries().isEmpty());
        // Start-up moves the working directory to the application's directory.
        QCOMPARE(QDir::currentPath(), AppDirShort());
        // The active document's menus replace the frame's own.
        QStringList menus;
        // The texts of the menu bar in order; these are the active document's seven menus.
        for (QAction *a : main.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                     QStringLiteral("&Options"), QStringLiteral("&Insert"),
                                     QStringLiteral("&Run"), QStringLiteral("&Tools"),
                                     QStringLiteral("&Window")}));
    }

    void placementReopensWhereItWasClosed()
    {
        {
            // The reference to the first window goes out of scope with this block, before the
            // restart replaces the IDE.
            MainWindow &main = start();
            main.move(120, 90);
            main.resize(600, 450);
            // The window system applies moves asynchronously, so the test waits until the position
            // really is 120,90 before it closes the window.
            QTRY_COMPARE_WITH_TIMEOUT(main.pos(), QPoint(120, 90), testing::WaitMs);
            main.close(); // the close box
        }
        // Each pixel value is stored times 15: 120 becomes 1800, 90 becomes 1350, 600 becomes 9000
        // and 450 becomes 6750.
        QCOMPARE(m_ide.store->read(QStringLiteral("S_Left"), QStringLiteral("S_Left")),
                 QStringLiteral("1800"));
        QCOMPARE(m_ide.store->read(QStringLiteral("S_Top"), QStringLiteral("S_Top")),
                 QStringLiteral("1350"));
        QCOMPARE(m_ide.store->read(QStringLiteral("S_Width"), QStringLiteral("S_Width")),
                 QStringLiteral("9000"));
        QCOMPARE(m_ide.store->read(QStringLiteral("S_Height"), QStringLiteral("S_Height")),
                 QStringLiteral("6750"));
        // The store is kept and only the start-up is dropped, so the second start reads back what
        // the first close wrote.
        m_ide.startup.reset();
        MainWindow &again = start();
        QCOMPARE(again.pos(), QPoint(120, 90));
        QCOMPARE(again.size(), QSize(600, 450));
    }

    void unmovedWindowWritesBackWhatItRead()
    {
        // With an empty store the first start reads the defaults. Closing without a move writes
        // them back, so the stored placement compares equal to a default Placement.
        start().close();
        QCOMPARE(ReadPlacement(*m_ide.store), Placement{});
    }

    void maximisedWindowSavesItsNormalPlacement()
    {
        MainWindow &main = start();
        main.move(100, 100);
        main.resize(500, 400);
        QTRY_COMPARE_WITH_TIMEOUT(main.pos(), QPoint(100, 100), testing::WaitMs);
        // The window is maximised only after the normal geometry has been applied, so the stored
        // values below can only be that normal geometry.
        main.showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(main.isMaximized(), testing::WaitMs);
        main.close();
        const Placement p = ReadPlacement(*m_ide.store);
        // 500 by 400 pixels are stored as 7500 by 6000; the maximised size is not stored.
        QCOMPARE(p.width, 500 * 15);
        QCOMPARE(p.height, 400 * 15);
    }

    void placementOffEveryScreenIsBroughtBack()
    {
        // A left of 900000 is 60000 pixels, far past any screen.
        m_ide.store->save(QStringLiteral("S_Left"), QStringLiteral("S_Left"),
                          QStringLiteral("900000"));
        // A top that is not a number at all.
        m_ide.store->save(QStringLiteral("S_Top"), QStringLiteral("S_Top"),
                          QStringLiteral("garbage"));
        MainWindow &main = start();
        // The window is brought back so that its frame meets the screen, and the unreadable top
        // falls back to the first-start top of 53 pixels.
        QVERIFY(main.screen()->geometry().intersects(main.frameGeometry()));
        QCOMPARE(main.pos().y(), 795 / 15);
    }

    void storedPlacementIsFittedToTheScreen_data()
    {
        QTest::addColumn<QStringList>("stored"); // S_Left, S_Top, S_Width, S_Height
        QTest::newRow("larger than any screen")
            << QStringList{QStringLiteral("970"), QStringLiteral("795"), QStringLiteral("9000000"),
                           QStringLiteral("9000000")};
        // The left edge is stored as 17700, which is 1180 pixels, 100 short of 1280, with the
        // first-start width of 506 pixels.
        QTest::newRow("hanging off the right edge")
            << QStringList{QString::number((1280 - 100) * 15), QStringLiteral("795"),
                           QStringLiteral("7590"), QStringLiteral("6180")};
        // The top is stored as 14610, which is 974 pixels, 50 short of 1024.
        QTest::newRow("hanging off the bottom edge")
            << QStringList{QStringLiteral("970"), QString::number((1024 - 50) * 15),
                           QStringLiteral("7590"), QStringLiteral("6180")};
        // A zero width and a negative height.
        QTest::newRow("no size") << QStringList{QStringLiteral("970"), QStringLiteral("795"),
                                                QStringLiteral("0"), QStringLiteral("-30")};
    }
    void storedPlacementIsFittedToTheScreen()
    {
        QFETCH(QStringList, stored);
        // Each value is saved under a section and a key of the same name, the same form in which
        // the placement is read back.
        const char *keys[] = {"S_Left", "S_Top", "S_Width", "S_Height"};
        for (int i = 0; i < 4; ++i) {
            const QString key = QString::fromLatin1(keys[i]);
            m_ide.store->save(key, key, stored.at(i));
        }
        MainWindow &main = start();
        const QRect available = main.screen()->availableGeometry();
        // The whole window rectangle must lie within the available area.
        QVERIFY2(available.contains(QRect(main.pos(), main.size())),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(main.x())
                                .arg(main.y())
                                .arg(main.width())
                                .arg(main.height())));
        // A stored size of zero or less must not survive as a sliver; more than 100 pixels each
        // way is required.
        QVERIFY(main.width() > 100 && main.height() > 100);
    }

    void exitOfTheMainMenuLeavesThePlacement()
    {
        MainWindow &main = start();
        documents().first()->close();
        // Closing is not immediate, so the test waits until the editor reports no document.
        QTRY_VERIFY_WITH_TIMEOUT(!main.editor().AnyDocumentOpen(), testing::WaitMs);
        main.move(300, 300);
        QTRY_COMPARE_WITH_TIMEOUT(main.pos(), QPoint(300, 300), testing::WaitMs);
        QCOMPARE(main.menuBar()->actions().first()->text(), QStringLiteral("&File"));
        // With no document open, the main window's own two menus show in place of a document's
        // seven.
        QVERIFY(main.menuBar()->actions().size() == 2); // the frame's own menus
        QSignalSpy ended(&main, &MainWindow::ended);
        // Exit ends the program once, through the ended signal.
        mainItem("mnuFExit")->trigger();
        QCOMPARE(ended.count(), 1);
        // Exit writes no placement, so S_Left in the empty store still reads back empty.
        QCOMPARE(m_ide.store->read(QStringLiteral("S_Left"), QStringLiteral("S_Left")), QString());
    }

    void toolbarToggleKeepsTicksInStep()
    {
        MainWindow &main = start();
        DocumentWindow *doc = documents().first();
        QAction *docItem = doc->action(QStringLiteral("mnuOToolbar"));
        QMenu *docOptions = doc->menu(QStringLiteral("mnuOptions"));
        // The document's tick is set only when its Options menu is about to show, so the signal is
        // emitted by hand as if the menu had opened.
        emit docOptions->aboutToShow();
        QVERIFY(docItem->isChecked());
        // The document's item hides the toolbar and unticks the main window's item at once; the
        // second trigger restores both.
        docItem->trigger();
        QVERIFY(!main.toolbarVisible());
        QVERIFY(!mainItem("mnuOToolbar")->isChecked());
        docItem->trigger();
        QVERIFY(main.toolbarVisible());
        QVERIFY(mainItem("mnuOToolbar")->isChecked());
        // The main window's own item.
        mainItem("mnuOToolbar")->trigger();
        QVERIFY(!main.toolbarVisible());
        // After the main window's item hides the toolbar, the document's tick follows only once
        // its menu is shown again.
        emit docOptions->aboutToShow();
        QVERIFY(!docItem->isChecked());
    }

    void lastDocumentClosedHidesEditButtons()
    {
        MainWindow &main = start();
        documents().first()->close();
        // Closing the last document hides Cut, Copy and Paste, but not New.
        QTRY_VERIFY_WITH_TIMEOUT(main.button(QStringLiteral("imgCutButton"))->isHidden(),
                                 testing::WaitMs);
        QVERIFY(main.button(QStringLiteral("imgCopyButton"))->isHidden());
        QVERIFY(main.button(QStringLiteral("imgPasteButton"))->isHidden());
        QVERIFY(!main.button(QStringLiteral("imgFileNewButton"))->isHidden());
        QVERIFY(main.editor().EditButtonsHidden);
        // New shows the edit buttons again but leaves EditButtonsHidden set. The window it makes
        // is titled "Untitled:1".
        mainItem("mnuFNew")->trigger();
        QVERIFY(!main.button(QStringLiteral("imgCutButton"))->isHidden());
        QVERIFY(main.editor().EditButtonsHidden); // New leaves the flag
        QCOMPARE(documents().first()->windowTitle(), QStringLiteral("Untitled:1"));
    }

    void pictureButtonPressDragAndRelease()
    {
        MainWindow &main = start();
        PictureButton *cut = main.button(QStringLiteral("imgCutButton"));
        // Events go straight to the button through sendEvent, with no round trip through the
        // window system, so each check can follow at once.
        const auto send = [cut](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                                Qt::MouseButtons buttons) {
            QMouseEvent e(type, pos, cut->mapToGlobal(pos), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(cut, &e);
        };
        documents().first()->textBox()->setPlainText(QStringLiteral("keep"));
        documents().first()->textBox()->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // A left press at 5,5, inside the button, shows it pressed.
        send(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(cut->showsPressed());
        // 200,5 counts as outside the button. Dragging there shows the button released, and
        // dragging back shows it pressed again.
        send(QEvent::MouseMove, QPoint(200, 5), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!cut->showsPressed());
        send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
        QVERIFY(cut->showsPressed());
        // Only a drag with the left button alone changes the pressed look. With the right button
        // held as well, the look stays as it was.
        send(QEvent::MouseMove, QPoint(200, 5), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
        QVERIFY(cut->showsPressed()); // another combination changes nothing
        send(QEvent::MouseMove, QPoint(200, 5), Qt::NoButton, Qt::LeftButton);
        // The release happens outside, so Cut does not run and the selected text stays in place.
        send(QEvent::MouseButtonRelease, QPoint(200, 5), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!cut->showsPressed());
        QCOMPARE(documents().first()->text(), QStringLiteral("keep")); // released outside: no Cut
        // A press and a release both inside run Cut. The selected text leaves the document and
        // goes to the clipboard, replacing "before".
        send(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(documents().first()->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
    }

    void clipboardOpenRequest_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("opened"); // the file that opens, or empty
        // A request that opens nothing leaves the clipboard as it was.
        const QString accented = file("caf\u00e9.java");
        // A request is the upper-case prefix ZOBEK followed directly by a path.
        QTest::newRow("request") << QStringLiteral("ZOBEK") + file("small.java")
                                 << file("small.java");
        QTest::newRow("small letters") << QStringLiteral("zobek") + file("small.java") << QString();
        QTest::newRow("missing file")
            << QStringLiteral("ZOBEK") + file("missing.java") << QString();
        // big.java is 65001 bytes, one more than limit.java's 65000, which still opens.
        QTest::newRow("too long") << QStringLiteral("ZOBEK") + file("big.java") << QString();
        QTest::newRow("exactly the limit")
            << QStringLiteral("ZOBEK") + file("limit.java") << file("limit.java");
        // A directory is refused even though it exists.
        QTest::newRow("directory") << QStringLiteral("ZOBEK") + m_dir.path() << QString();
        QTest::newRow("prefix only") << "ZOBEK" << QString();
        QTest::newRow("no text") << "" << QString();
        QTest::newRow("accented name") << QStringLiteral("ZOBEK") + accented << accented;
        // The name's bytes in the file-system encoding, percent-escaped with "/" left as it is.
        QTest::newRow("accented name, percent form")
            << QStringLiteral("ZOBEK") +
                   QString::fromLatin1(QFile::encodeName(accented).toPercentEncoding("/"))
            << accented;
        // The same bytes, each read as one Latin-1 character.
        QTest::newRow("accented name, one character per byte")
            << QStringLiteral("ZOBEK") + QString::fromLatin1(QFile::encodeName(accented))
            << accented;
        // %E9%FF%00 decodes to bytes that no file name can hold, so nothing opens.
        QTest::newRow("bytes that are no name, percent form")
            << QStringLiteral("ZOBEK") + m_dir.path() + QStringLiteral("/caf%E9%FF%00.java")
            << QString();
        QTest::newRow("bytes that are no name, one character per byte")
            << QStringLiteral("ZOBEK") + m_dir.path() + QStringLiteral("/caf\u00e9\u00ff.java")
            << QString();
    }
    void clipboardOpenRequest()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, opened);
        // The files are written again for every row, before the IDE starts.
        QVERIFY(writeBytes(file("small.java"), "class A {}\r\n"));
        QVERIFY(writeBytes(file("big.java"), QByteArray(65001, 'x')));
        QVERIFY(writeBytes(file("limit.java"), QByteArray(65000, 'x')));
        QVERIFY(writeBytes(file("caf\u00e9.java"), "class Cafe {}\r\n"));
        MainWindow &main = start();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Set only once the main window is active, so F4 goes to the window that reads it.
        QApplication::clipboard()->setText(clipboard);
        // F4 in the document reads the clipboard as an open request.
        QTest::keyClick(documents().first()->textBox(), Qt::Key_F4);
        // A request that opens a file adds a second window and empties the clipboard.
        QCOMPARE(documents().size(), opened.isEmpty() ? 1 : 2);
        QCOMPARE(QApplication::clipboard()->text(), opened.isEmpty() ? clipboard : QString());
        if (!opened.isEmpty()) {
            QCOMPARE(documents().last()->windowTitle(), opened);
            QVERIFY(projectWindow()->entries().contains(opened));
            // The opened file goes to the top of the main window's recent menu.
            QCOMPARE(main.mainRecentMenu()->captions().first(), opened);
        }
    }

    void openRequestForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isRequest");
        QTest::addColumn<QStringList>("candidates");
        const QString e = QStringLiteral("\u00e9");
        QTest::newRow("plain") << QStringLiteral("ZOBEK/a/b.java") << true
                               << QStringList{QStringLiteral("/a/b.java")};
        QTest::newRow("other letters") << "Zobek/a/b.java" << false << QStringList();
        QTest::newRow("prefix only")
            << QStringLiteral("ZOBEK") << true << QStringList{QStringLiteral("")};
        // %C3%A9 decodes to the UTF-8 bytes of é, so the decoded name is the second candidate.
        QTest::newRow("percent") << QStringLiteral("ZOBEK/a/caf%C3%A9.java") << true
                                 << QStringList{QStringLiteral("/a/caf%C3%A9.java"),
                                                QStringLiteral("/a/caf") + e +
                                                    QStringLiteral(".java")};
        // A "%" that is not followed by two hex digits stays as it is, and nothing is decoded.
        QTest::newRow("percent, no escape") << QStringLiteral("ZOBEK/a/100%.java") << true
                                            << QStringList{QStringLiteral("/a/100%.java")};
        QTest::newRow("percent, bad hex")
            << QStringLiteral("ZOBEK/a/%zz%4") << true << QStringList{QStringLiteral("/a/%zz%4")};
        // The characters U+00C3 and U+00A9, taken one byte each, are the UTF-8 bytes of é.
        QTest::newRow("one character per byte")
            << QStringLiteral("ZOBEK/a/caf\u00c3\u00a9.java") << true
            << QStringList{QStringLiteral("/a/caf\u00c3\u00a9.java"),
                           QStringLiteral("/a/caf") + e + QStringLiteral(".java")};
        // Neither reading gives valid UTF-8, so only the literal text is a candidate.
        QTest::newRow("bytes that are no name") << QStringLiteral("ZOBEK/a/%FF") + e << true
                                                << QStringList{QStringLiteral("/a/%FF") + e};
        // Percent escapes are decoded beside characters outside Latin-1 too: %41 becomes "A".
        QTest::newRow("wide characters")
            << QStringLiteral("ZOBEK/a/\u4e2d%41.java") << true
            << QStringList{QStringLiteral("/a/\u4e2d%41.java"), QStringLiteral("/a/\u4e2dA.java")};
    }
    void openRequestForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, isRequest);
        QFETCH(QStringList, candidates);
        QString path;
        // Only text that begins with the exact upper-case ZOBEK counts as a request. The rest goes
        // to path, which is empty when only the prefix is given.
        QCOMPARE(parseOpenRequest(text, &path), isRequest);
        if (isRequest)
            QCOMPARE(openRequestCandidates(path), candidates);
    }

    void saveAsOntoAnExistingFileAsksFirst_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no keeps the file") << QMessageBox::No;
        QTest::newRow("yes replaces it") << QMessageBox::Yes;
    }
    void saveAsOntoAnExistingFileAsksFirst()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        const QByteArray old("old bytes\r\n\x00\xfe\n");
        QVERIFY(writeBytes(file("There.java"), old));
        start();
        DocumentWindow *doc = documents().first();
        doc->textBox()->setPlainText(QStringLiteral("new text"));
        QString question;
        bool stayedOpen = false;
        // saveOver answers the save dialog with the path and the question about replacing the file
        // with the given answer. It records what it saw in question and stayedOpen.
        answerModals({saveOver(file("There.java"), answer, &question, &stayedOpen)});
        doc->action(QStringLiteral("mnuFSaveAs"))->trigger();
        QVERIFY2(question.contains(QStringLiteral("There.java")), qPrintable(question));
        QCOMPARE(stayedOpen, answer == QMessageBox::No);
        // No leaves the old bytes. Yes writes the text with a CR LF added at the end.
        QCOMPARE(readBytes(file("There.java")),
                 answer == QMessageBox::No ? old : QByteArray("new text\r\n"));
        // Only a save that actually replaces the file gives the window the file's path as its
        // title.
        QCOMPARE(doc->windowTitle(),
                 answer == QMessageBox::No ? QStringLiteral("Untitled") : file("There.java"));
    }

    void statusMessagesShowInTheStatusBar()
    {
        MainWindow &main = start();
        // The status bar is found by its object name.
        auto *bar = main.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
        QVERIFY(bar);
        QCOMPARE(bar->currentMessage(), QString());
        // Called through the EditorHost base, the interface the editor uses to report to its host.
        static_cast<EditorHost &>(main).showStatusMessage(QStringLiteral("Saved /a/B.java"));
        QCOMPARE(bar->currentMessage(), QStringLiteral("Saved /a/B.java"));
    }

    void statusPositionFollowsTheCaret()
    {
        MainWindow &main = start();
        QLabel *label = positionLabel();
        QVERIFY(label);
        // The label shows the line, the column counted from 1, the line ending and the encoding.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 1, Col 1  CR LF  UTF-8"),
                                  testing::WaitMs);
        QPlainTextEdit *box = documents().first()->textBox();
        QTest::keyClicks(box, QStringLiteral("class A"));
        // "class A" is seven characters, so the caret stands in column 8.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 1, Col 8  CR LF  UTF-8"),
                                  testing::WaitMs);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("{}"));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 2, Col 3  CR LF  UTF-8"),
                                  testing::WaitMs);
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Home);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 1, Col 1  CR LF  UTF-8"),
                                  testing::WaitMs);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 2, Col 3  CR LF  UTF-8"),
                                  testing::WaitMs);
        // A status message takes the whole bar; the next key in the document
        // ends it and brings the place back.
        static_cast<EditorHost &>(main).showStatusMessage(QStringLiteral("Saved /a/B.java"));
        QCOMPARE(main.statusBar()->currentMessage(), QStringLiteral("Saved /a/B.java"));
        // While a message shows, the position label is hidden.
        QVERIFY(!label->isVisible());
        // Any key in the document ends the message and brings the label back.
        QTest::keyClick(box, Qt::Key_Left);
        QCOMPARE(main.statusBar()->currentMessage(), QString());
        QVERIFY(label->isVisible());
        // Left moves the caret from column 3 to column 2.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 2, Col 2  CR LF  UTF-8"),
                                  testing::WaitMs);
    }

    // A refusal is read whole: the place in the document gives way to it
    // until the user clicks in the document again.
    void statusMessageIsShownWhole()
    {
        MainWindow &main = start();
        QLabel *label = positionLabel();
        QVERIFY(label);
        // The label is first waited for, so that hiding it afterwards can only be caused by the
        // message.
        QTRY_VERIFY_WITH_TIMEOUT(label->isVisible() && !label->text().isEmpty(), testing::WaitMs);
        const QString missing = QStringLiteral("/nosuch/dir/Nosuch.java");
        main.editor().OpenRequestPath = missing;
        // A request for a file that does not exist yields a refusal in the status bar.
        main.editor().OpenRequestedFile(false);
        QStatusBar *bar = main.statusBar();
        const QString message = bar->currentMessage();
        // The refusal names the missing path.
        QVERIFY2(message.contains(missing), qPrintable(message));
        QVERIFY(!label->isVisible());
        // The message area is the bar less its margins and the size grip.
        QVERIFY2(bar->fontMetrics().horizontalAdvance(message) < bar->width() - 40,
                 qPrintable(QStringLiteral("%1 px in a bar of %2 px")
                                .arg(bar->fontMetrics().horizontalAdvance(message))
                                .arg(bar->width())));
        // The tooltip carries the same message while it shows.
        QCOMPARE(bar->toolTip(), message);
        QPlainTextEdit *box = documents().first()->textBox();
        // A click in the document ends both the message and the tooltip.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(bar->currentMessage(), QString());
        QVERIFY(label->isVisible());
        QCOMPARE(bar->toolTip(), QString());
    }

    // A Latin-1 document that is saved as UTF-8 (it now holds a character
    // Latin-1 cannot carry) shows that form from then on, and the save says
    // so once.
    void saveAsUtf8IsShownAndSaidOnce()
    {
        const QString path = file("Latin.java");
        // The single byte E9 for é is not valid UTF-8, so the file is read as Latin-1.
        QVERIFY(writeBytes(path, "caf\xe9\r\n"));
        MainWindow &main = start();
        QLabel *label = positionLabel();
        QVERIFY(label);
        DocumentWindow *doc = main.editor().LoadIntoNewWindow(path);
        QVERIFY(doc);
        main.mdiArea()->setActiveSubWindow(doc);
        QPlainTextEdit *box = doc->textBox();
        box->moveCursor(QTextCursor::End);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 2, Col 1  CR LF  Latin-1"),
                                  testing::WaitMs);
        // A save that Latin-1 can carry says nothing and keeps the form.
        QVERIFY(main.editor().Save(doc));
        QCOMPARE(main.statusBar()->currentMessage(), QString());
        // A text that Latin-1 can still carry is written back byte for byte.
        QCOMPARE(readBytes(path), QByteArray("caf\xe9\r\n"));

        // Typed as a key that brings the character (QTest's key names are ASCII).
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("\u20ac"),
                            Qt::NoModifier);
        QVERIFY(main.editor().Save(doc));
        // é is now written as C3 A9 and € as E2 82 AC, and the new last line also ends in CR LF.
        QCOMPARE(readBytes(path), QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac\r\n"));
        const QString said = main.statusBar()->currentMessage();
        QCOMPARE(said, QStringLiteral("Latin.java saved as UTF-8: it holds characters Latin-1 "
                                      "cannot carry."));
        // Read whole in the bar of a first start.
        QVERIFY(main.statusBar()->fontMetrics().horizontalAdvance(said) <
                main.statusBar()->width() - 40);
        // The document's form switches to UTF-8.
        QVERIFY(doc->form().utf8);
        // A key is needed to refresh the label after the save.
        QTest::keyClick(box, Qt::Key_Left);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 2, Col 1  CR LF  UTF-8"),
                                  testing::WaitMs);
        // The next save is UTF-8 already and says nothing.
        QVERIFY(main.editor().Save(doc));
        QCOMPARE(main.statusBar()->currentMessage(), QString());
        QCOMPARE(label->text(), QStringLiteral("Ln 2, Col 1  CR LF  UTF-8"));
    }

    void statusPositionShowsTheFileForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("atStart");
        QTest::addColumn<QString>("atEnd");
        QTest::newRow("CR LF, UTF-8")
            << QByteArray("a\r\ncaf\xc3\xa9\r\n") << "Ln 1, Col 1  CR LF  UTF-8"
            << "Ln 3, Col 1  CR LF  UTF-8";
        QTest::newRow("LF, UTF-8") << QByteArray("a\ncaf\xc3\xa9") << "Ln 1, Col 1  LF  UTF-8"
                                   << "Ln 2, Col 5  LF  UTF-8";
        // E9 alone is not valid UTF-8, so the file reads as Latin-1.
        QTest::newRow("CR LF, Latin-1")
            << QByteArray("a\r\ncaf\xe9") << "Ln 1, Col 1  CR LF  Latin-1"
            << "Ln 2, Col 5  CR LF  Latin-1";
        QTest::newRow("LF, Latin-1") << QByteArray("a\ncaf\xe9\n") << "Ln 1, Col 1  LF  Latin-1"
                                     << "Ln 3, Col 1  LF  Latin-1";
    }
    void statusPositionShowsTheFileForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, atStart);
        QFETCH(QString, atEnd);
        QVERIFY(writeBytes(file("Form.java"), bytes));
        MainWindow &main = start();
        QLabel *label = positionLabel();
        QVERIFY(label);
        DocumentWindow *untitled = documents().first();
        DocumentWindow *doc = main.editor().LoadIntoNewWindow(file("Form.java"));
        QVERIFY(doc);
        main.mdiArea()->setActiveSubWindow(doc);
        // A freshly loaded window shows its caret at the start.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), atStart, testing::WaitMs);
        QTest::keyClick(doc->textBox(), Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), atEnd, testing::WaitMs);
        // Another window shows its own place and form; coming back shows
        // this one's again.
        main.mdiArea()->setActiveSubWindow(untitled);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 1, Col 1  CR LF  UTF-8"),
                                  testing::WaitMs);
        // The window left behind no longer moves the label.
        QTest::keyClick(doc->textBox(), Qt::Key_Home, Qt::ControlModifier);
        // Typing "xy" moves only the Untitled window's caret, to column 3. The label follows that
        // window alone.
        QTest::keyClicks(untitled->textBox(), QStringLiteral("xy"));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 1, Col 3  CR LF  UTF-8"),
                                  testing::WaitMs);
        main.mdiArea()->setActiveSubWindow(doc);
        // Coming back shows atStart, because of the Ctrl+Home sent while the window was inactive.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), atStart, testing::WaitMs);
    }

    void statusPositionIsEmptyWithoutDocuments()
    {
        MainWindow &main = start();
        QLabel *label = positionLabel();
        QVERIFY(label);
        QTRY_VERIFY_WITH_TIMEOUT(!label->text().isEmpty(), testing::WaitMs);
        documents().first()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!main.editor().AnyDocumentOpen(), testing::WaitMs);
        // With no document left the label is empty.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString(), testing::WaitMs);
        mainItem("mnuFNew")->trigger();
        // A new document shows its start again.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Ln 1, Col 1  CR LF  UTF-8"),
                                  testing::WaitMs);
    }

    void toolbarButtonsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("button");
        QTest::newRow("new") << "New File"
                             << "imgFileNewButton";
        QTest::newRow("open") << "Open File"
                              << "imgFileOpenButton";
        QTest::newRow("cut") << "Cut"
                             << "imgCutButton";
        QTest::newRow("copy") << "Copy"
                              << "imgCopyButton";
        QTest::newRow("paste") << "Paste"
                               << "imgPasteButton";
    }
    void toolbarButtonsSayWhatTheyDo()
    {
        QFETCH(QString, accessibleName);
        QFETCH(QString, button);
        MainWindow &main = start();
        PictureButton *found = nullptr;
        // Every PictureButton in the toolbar is checked by the name a screen reader would read.
        // Two buttons with one name fail the test.
        for (PictureButton *b : main.toolbar()->findChildren<PictureButton *>()) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            if (a && a->text(QAccessible::Name) == accessibleName) {
                QVERIFY2(!found, "two buttons of one name");
                found = b;
            }
        }
        QVERIFY(found);
        // The accessible name and the tooltip agree, and they belong to the expected button.
        QCOMPARE(found->objectName(), button);
        QCOMPARE(found->toolTip(), accessibleName);
        // A push button to a screen reader, which can press it.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(found);
        // Presented as a push button that offers the press action.
        QCOMPARE(face->role(), QAccessible::Button);
        QAccessibleActionInterface *actions = face->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // Hidden items (the F4 opener, unused recent-file slots) are no choice a
    // user has: a screen reader is not offered them, and a recent file is
    // offered in its place once it fills a slot.
    void hiddenMenuItemsAreNotOffered()
    {
        MainWindow &main = start();
        // Closing the only document leaves the main window's own File menu as the one in use.
        documents().first()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!main.editor().AnyDocumentOpen(), testing::WaitMs);
        QMenu *fileMenu =
            main.findChild<QMenu *>(QStringLiteral("mnuFile"), Qt::FindDirectChildrenOnly);
        QVERIFY(fileMenu);
        const QStringList fixed{QStringLiteral("Insert New File"),
                                QStringLiteral("Open Insert Existing File"), QStringLiteral("Exit"),
                                QStringLiteral("Open Project"), QStringLiteral("-")};
        // Five entries: four items and a separator. Hidden items are not among them.
        QCOMPARE(offered(fileMenu), fixed);
        // The opener has been taken out of the menu's actions but is still a child of the menu.
        QVERIFY(mainItem("mnuMDICLOpener") == nullptr); // not in the menu...
        QVERIFY(fileMenu->findChild<QAction *>(QStringLiteral("mnuMDICLOpener"))); // ...but kept
        QVERIFY(writeBytes(file("Recent.java"), "class Recent {}\n"));
        // Filling a recent-file slot adds a separator and the file to what is offered.
        main.editor().EnterRecentFile(file("Recent.java"));
        QCOMPARE(offered(fileMenu),
                 fixed + (QStringList{QStringLiteral("-"), file("Recent.java")}));
        // The items keep their place among the others.
        const QList<QAction *> items = fileMenu->actions();
        // The recent items are the menu's last actions, mnuRecentFile(0) and then
        // mnuRecentFile(1).
        QCOMPARE(items.at(items.size() - 2)->objectName(), QStringLiteral("mnuRecentFile(0)"));
        QCOMPARE(items.last()->objectName(), QStringLiteral("mnuRecentFile(1)"));
    }

    void screenReaderPressesAToolbarButton()
    {
        MainWindow &main = start();
        QCOMPARE(documents().size(), 1);
        QAccessibleInterface *face =
            QAccessible::queryAccessibleInterface(main.button(QStringLiteral("imgFileNewButton")));
        QVERIFY(face && face->actionInterface());
        // Pressing New through the accessibility interface works as a click: a second window
        // titled "Untitled:2" opens.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(documents().size(), 2);
        QCOMPARE(documents().last()->windowTitle(), QStringLiteral("Untitled:2"));
    }

    void projectModeListsTheProject()
    {
        // The project file lists two paths, a blank line and "ab". Only the two paths are listed.
        QVERIFY(writeBytes(file("demo.vjp"), "/w/A.java\r\n\r\nab\r\n/w/B.java\r\n"));
        // "/p" and the path are passed together as one command-line string.
        start(QStringLiteral("/p ") + file("demo.vjp"));
        QCOMPARE(projectWindow()->entries(),
                 (QStringList{QStringLiteral("/w/A.java"), QStringLiteral("/w/B.java")}));
        QCOMPARE(ProjectPath(), file("demo.vjp"));
        // Project mode opens none of the listed files; only the first window is there.
        QCOMPARE(documents().size(), 1);
    }

    void fileModeOpensBesideUntitled()
    {
        QTemporaryDir startDir;
        // An empty temporary directory becomes the working directory, and the Project1.vjp in it
        // is picked up at start.
        QDir::setCurrent(startDir.path());
        QVERIFY(
            writeBytes(startDir.filePath(QStringLiteral("Project1.vjp")), "/w/Listed.java\r\n"));
        QVERIFY(writeBytes(file("Hello.java"), "class Hello {}\n"));
        // A file argument opens in slot 2, beside Untitled.
        start(file("Hello.java"));
        QCOMPARE(documents().size(), 2);
        QCOMPARE(documents().at(0)->windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(documents().at(1)->windowTitle(), file("Hello.java"));
        QCOMPARE(documents().at(1)->slot(), 2);
        // The project window lists Project1.vjp's entry and then the opened file.
        QCOMPARE(projectWindow()->entries(),
                 (QStringList{QStringLiteral("/w/Listed.java"), file("Hello.java")}));
        // The project itself stays Untitled Project.
        QCOMPARE(ProjectPath(), QStringLiteral("Untitled Project"));
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QString>("a");
        QTest::newRow("slash p alone") << "/p";
        // Three characters that only begin like "/p".
        QTest::newRow("three characters") << "/px";
        QTest::newRow("one character") << "x";
        QTest::newRow("long") << QString(10000, QLatin1Char('a'));
        QTest::newRow("directory") << m_dir.path();
        QTest::newRow("missing project directory") << "/p /no/such/dir/x.vjp";
        // The UTF-8 bytes of U+FFFD, the replacement character, as a name.
        QTest::newRow("replacement characters") << QString::fromUtf8("\xef\xbf\xbd.java");
    }
    void badCommandLines()
    {
        QFETCH(QString, a);
        QTemporaryDir startDir;
        // The working directory is empty, so no Project1.vjp adds entries; every bad line must
        // fall back to an empty untitled project.
        QDir::setCurrent(startDir.path());
        MainWindow &main = start(a);
        QCOMPARE(main.windowTitle(), QStringLiteral("Corvane - Untitled Project"));
        QCOMPARE(documents().size(), 1);
        QVERIFY(projectWindow()->entries().isEmpty());
    }

    void associationsAreWrittenAtStart()
    {
        const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        // The data home must come from the test environment, since the files are written there.
        QVERIFY(!dataHome.isEmpty());
        QDir().mkpath(configHome);
        // Before the start, another program holds text/x-java, and text/html points to something
        // unrelated.
        QVERIFY(writeBytes(
            configHome + QStringLiteral("/mimeapps.list"),
            "[Default Applications]\ntext/x-java=other.desktop\ntext/html=browser.desktop\n"));
        start();
        const QByteArray list = readBytes(configHome + QStringLiteral("/mimeapps.list"));
        // Start-up takes text/x-java for Tolvex.desktop, keeps the unrelated line and drops the
        // other program.
        QVERIFY(list.contains("text/x-java=Tolvex.desktop"));
        QVERIFY(list.contains("text/html=browser.desktop"));
        QVERIFY(!list.contains("other.desktop"));
        const QByteArray desktop =
            readBytes(dataHome + QStringLiteral("/applications/Tolvex.desktop"));
        // The file entry starts the program in AppDirShort() with the file.
        QVERIFY(desktop.contains((AppDirShort() + QStringLiteral("/corvane %f")).toUtf8()));
        const QByteArray project =
            readBytes(dataHome + QStringLiteral("/applications/TolvexProject.desktop"));
        // The project entry passes "/p" before the file.
        QVERIFY(project.contains((AppDirShort() + QStringLiteral("/corvane /p %f")).toUtf8()));
        // Offered in "Open With" lists: the desktop database learns the entries.
        if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(
                readBytes(dataHome + QStringLiteral("/applications/mimeinfo.cache"))
                    .contains("text/x-java=Tolvex.desktop;"),
                testing::WaitMs);
        }
    }

    void dialogsAreCentredOnTheMainWindow()
    {
        MainWindow &main = start();
        main.move(200, 150);
        QTRY_COMPARE_WITH_TIMEOUT(main.pos(), QPoint(200, 150), testing::WaitMs);
        QDialog dialog;
        dialog.resize(120, 80);
        // Placed over the main window's frame, including the title bar, not over its client area.
        centreOnMainWindow(&dialog);
        const QRect outer = main.frameGeometry();
        // The frame's centre less half of the 120 by 80 dialog. For a frame at left 200 that is
        // 520 wide, the dialog's left is 200 + 260 - 60 = 400.
        QCOMPARE(dialog.pos(), QPoint(outer.left() + outer.width() / 2 - 60,
                                      outer.top() + outer.height() / 2 - 40));
        // Near the screen's edge the dialog is kept wholly on the screen.
        const QRect screen = main.screen()->availableGeometry();
        // One corner off the top left of the screen, and one corner 50 pixels inside the bottom
        // right, where the centre would put the dialog partly off the screen.
        for (const QPoint corner : {QPoint(-400, -300), screen.bottomRight() - QPoint(50, 50)}) {
            main.move(corner);
            QTRY_COMPARE_WITH_TIMEOUT(main.pos(), corner, testing::WaitMs);
            centreOnMainWindow(&dialog);
            QVERIFY2(screen.contains(QRect(dialog.pos(), dialog.size())),
                     qPrintable(QStringLiteral("main window at %1,%2: dialog at %3,%4")
                                    .arg(corner.x())
                                    .arg(corner.y())
                                    .arg(dialog.pos().x())
                                    .arg(dialog.pos().y())));
        }
    }

    // "ClassVue-er" is higher than the main window of a first start; centred
    // over it, it still lies wholly on the screen, title bar included.
    void tallDialogOverAFirstStartLiesOnTheScreen()
    {
        MainWindow &main = start();
        QCOMPARE(main.size(), QSize(7590 / 15, 6180 / 15));
        QRect placed;
        // The handler records the dialog's frame while it is showing and then dismisses it, so
        // openTool returns.
        answerModals({[&](QWidget *dialog) {
            placed = dialog->frameGeometry();
            dismissModal(dialog);
        }});
        // The kit has classvue, so the dialog itself comes up.
        QTemporaryDir kitDir;
        kitSettings().MSDKPath = writeStandInKit(kitDir.path());
        QVERIFY(!kitSettings().MSDKPath.isEmpty());
        openTool(QStringLiteral("Clasvueer"), QStringLiteral("Untitled"), kitSettings(), &main);
        // Taller than the 412-pixel main window of a first start, yet still wholly on the screen.
        QVERIFY(placed.height() > main.height());
        QVERIFY2(main.screen()->availableGeometry().contains(placed),
                 qPrintable(QStringLiteral("dialog at %1,%2").arg(placed.x()).arg(placed.y())));
    }

    void closingAsksForEveryChangedDocument()
    {
        MainWindow &main = start();
        // A second document, so that two documents have changed.
        main.editor().NewDocument();
        documents().at(0)->textBox()->setPlainText(QStringLiteral("one"));
        documents().at(1)->textBox()->setPlainText(QStringLiteral("two"));
        // Cancel at the second question keeps everything open.
        QString question, title;
        // Handlers answer in order: No to the first question and Cancel to the second.
        answerModals(
            {messageBox(QMessageBox::No, &question, &title), messageBox(QMessageBox::Cancel)});
        main.close();
        // Cancel keeps both windows open, even the one already answered No.
        QVERIFY(main.isVisible());
        QCOMPARE(documents().size(), 2);
        QCOMPARE(title, QStringLiteral("Corvane - Untitled Project"));
        // The question ends its first line with "\n\r", in that order.
        QCOMPARE(question,
                 QStringLiteral(
                     "The text in [Untitled] has changed.\n\rDo you want to save the changes?"));
        // Answering No twice closes both and ends the program.
        QSignalSpy ended(&main, &MainWindow::ended);
        QCOMPARE(ended.count(), 0);
        // No to both closes every document and ends the program once.
        answerModals({messageBox(QMessageBox::No), messageBox(QMessageBox::No)});
        main.close();
        QVERIFY(!main.editor().AnyDocumentOpen());
        QCOMPARE(ended.count(), 1);
    }
};

// Creates the application object that the widgets need and runs each private slot as a test, with
// init and cleanup around it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
