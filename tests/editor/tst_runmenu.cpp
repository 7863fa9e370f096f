// SPDX-License-Identifier: MIT
// The Run and Insert menus of a document window: enabling from the kit
// choices, the save on every opening, and the dialogs their items open.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/documentwindow.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "testhelpers.h"
#include "tools/core/kitsettings.h"
#include "tools/dialogregistry.h"

#include <QHash>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace testing;

// Qt tests drive the Run and Insert menus of document windows in a running IDE fixture. Each test
// starts the IDE with default kit settings. It opens the Run menu by emitting aboutToShow, or it
// triggers an action looked up by object name. ModalRecorder catches the message boxes and dialogs
// that appear and records their titles and texts. The kit settings are shared through
// kitSettings() and are reset in init, and cleanup clears a document's Changed flag before
// stopping the IDE. The item test takes its rows from toolEntries(), so every non-separator entry
// is checked for its menu, caption and dialog.
class TestRunMenu : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Owns the running main window and the settings store that the tests reach through
    // m_ide.store.
    IdeFixture m_ide;

    // The first open window is the document that the tests use unless they open a file, whose
    // window is last in the list.
    DocumentWindow *doc() { return m_ide.main().editor().openWindows().first(); }
    // Emitting the signal runs the menu's opening work (enabling its items and saving) without
    // showing the menu.
    void openRunMenu() { emit doc()->menu(QStringLiteral("mnuRuner"))->aboutToShow(); }
    // Menus are looked up by their object names, given here as Latin-1.
    bool enabled(const char *menu) { return doc()->menu(QString::fromLatin1(menu))->isEnabled(); }

private slots:
    // The server the dialogs take their names from.
    void initTestCase() { QVERIFY(registerServer()); }
    void init()
    {
        // The guidgen and item tests write kit paths into the shared settings, so each test starts
        // from a default-built KitSettings.
        kitSettings() = KitSettings{};
        QVERIFY(m_ide.start());
    }
    void cleanup()
    {
        // Clears the Changed flag of slot 1 before the fixture stops.
        m_ide.main().editor().table().state(1).Changed = false;
        m_ide.stop();
    }

    void kitSubmenusFollowTheStore_data()
    {
        QTest::addColumn<QString>("msdk");
        QTest::addColumn<QString>("jsdk");
        QTest::addColumn<bool>("msdkOn");
        QTest::addColumn<bool>("jsdkOn");
        QTest::newRow("missing") << QString() << QString() << false << false;
        // The store holds the choices as strings; "True" enables a submenu and "False" leaves it
        // off.
        QTest::newRow("true and false") << "True"
                                        << "False" << true << false;
        // Only the exact "True" enables a submenu: "true" in small letters leaves mnuMSDK
        // disabled.
        QTest::newRow("small letters") << "true"
                                       << "True" << false << true;
    }
    void kitSubmenusFollowTheStore()
    {
        QFETCH(QString, msdk);
        QFETCH(QString, jsdk);
        QFETCH(bool, msdkOn);
        QFETCH(bool, jsdkOn);
        QVERIFY(!enabled("mnuMSDK")); // empty store at start
        QVERIFY(!enabled("mnuJSDK"));
        // A null string means the key is not written at all.
        if (!msdk.isNull())
            m_ide.store->save(QStringLiteral("MSDKSel"), QStringLiteral("MSDKSel"), msdk);
        if (!jsdk.isNull())
            m_ide.store->save(QStringLiteral("JSDKSel"), QStringLiteral("JSDKSel"), jsdk);
        ModalRecorder modals;
        openRunMenu();
        // The untitled document shows no message when the menu opens.
        QCOMPARE(modals.texts, QStringList()); // an untitled document asks nothing
        QCOMPARE(enabled("mnuMSDK"), msdkOn);
        QCOMPARE(enabled("mnuJSDK"), jsdkOn);
    }

    void openingTheMenuSavesOnlyAChangedFile_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QByteArray>("otherProgramWrites");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<bool>("changedAfter");
        // Mixed line ends: a rewrite would make them all CR LF.
        const QByteArray mixed("class Run {}\r\n//\n");
        // The edit appends "// more", and the save writes every line end as CR LF.
        QTest::newRow("changed file") << false << true << QByteArray()
                                      << QByteArray("class Run {}\r\n//\r\n// more\r\n") << false;
        // An unchanged file is not rewritten, so its mixed line ends stay as they were on disk.
        QTest::newRow("unchanged file") << false << false << QByteArray() << mixed << false;
        // The other program's bytes remain on disk, because an unchanged document is not saved
        // over them.
        QTest::newRow("unchanged, another program wrote")
            << false << false << QByteArray("new\n") << QByteArray("new\n") << false;
        // An untitled document is not saved and no dialog opens, so it stays Changed.
        QTest::newRow("untitled, changed") << true << true << QByteArray() << QByteArray() << true;
    }
    void openingTheMenuSavesOnlyAChangedFile()
    {
        QFETCH(bool, untitled);
        QFETCH(bool, edit);
        QFETCH(QByteArray, otherProgramWrites);
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, changedAfter);
        Editor &editor = m_ide.main().editor();
        // Each row uses its own file, named from its data tag.
        const QString path = m_dir.filePath(
            QStringLiteral("Run-%1.java").arg(QString::fromLatin1(QTest::currentDataTag())));
        DocumentWindow *w = doc();
        if (!untitled) {
            QVERIFY(writeBytes(path, "class Run {}\r\n//\n"));
            editor.OpenRequestPath = path;
            editor.OpenRequestedFile(false);
            // The window of the opened file is the last one in the list.
            w = editor.openWindows().last();
            QCOMPARE(w->windowTitle(), path);
        }
        if (edit) {
            w->textBox()->moveCursor(QTextCursor::End);
            w->textBox()->insertPlainText(QStringLiteral("// more"));
        }
        if (!otherProgramWrites.isEmpty())
            QVERIFY(writeBytes(path, otherProgramWrites));
        ModalRecorder modals;
        emit w->menu(QStringLiteral("mnuRuner"))->aboutToShow();
        QCOMPARE(modals.texts, QStringList()); // no Save dialog, no question
        if (!untitled)
            QCOMPARE(readBytes(path), onDisk);
        // A save clears Changed; a document that was not saved keeps its flag.
        QCOMPARE(editor.table().state(w->slot()).Changed, changedAfter);
        editor.table().state(w->slot()).Changed = false;
    }

    void guidGenThatCannotStartSaysWhichProgram()
    {
        // A directory that does not exist; the expected message joins this path and "guidgen" with
        // no separator.
        const QString kit = m_dir.filePath(QStringLiteral("nokit/"));
        kitSettings().MSDKPath = kit;
        // Message boxes are answered with Ok.
        ModalRecorder modals(QMessageBox::Ok);
        doc()->action(QStringLiteral("mnuGuidGen"))->trigger();
        QCOMPARE(modals.titles, QStringList{QStringLiteral("Corvane")});
        QVERIFY2(modals.texts.first().startsWith(
                     QStringLiteral("This Microsoft SDK for Java has no guidgen: %1guidgen is not "
                                    "an executable file")
                         .arg(kit)),
                 qPrintable(modals.texts.first()));
        // A kit that has the program starts it without a word.
        const QString real = m_dir.filePath(QStringLiteral("kit/"));
        // A shell script that exits with 0, made executable for its owner by the next call.
        QVERIFY(writeBytes(real + QStringLiteral("guidgen"), "#!/bin/sh\nexit 0\n"));
        QVERIFY(QFile::setPermissions(real + QStringLiteral("guidgen"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        kitSettings().MSDKPath = real;
        doc()->action(QStringLiteral("mnuGuidGen"))->trigger();
        // The second trigger adds no message to the one recorded earlier.
        QCOMPARE(modals.texts.size(), 1);
    }

    // Every item of the one tool table stands in its menu with its caption and
    // opens its own dialog, modally, with the dialog's caption.
    void everyToolItemOpensItsDialog_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("dialogCaption");
        // Maps each ToolMenu to the object name of the menu that holds its items.
        const QHash<ToolMenu, QString> menus = {{ToolMenu::Msdk, QStringLiteral("mnuMSDK")},
                                                {ToolMenu::Jsdk, QStringLiteral("mnuJSDK")},
                                                {ToolMenu::Run, QStringLiteral("mnuRuner")},
                                                {ToolMenu::Insert, QStringLiteral("mnuInsert")}};
        for (const ToolEntry &e : toolEntries()) {
            // Separators have no action to look up.
            if (e.isSeparator())
                continue;
            QTest::newRow(qPrintable(e.itemName))
                << e.itemName << menus.value(e.menu) << e.itemCaption << e.dialogName
                << e.dialogCaption;
        }
    }
    void everyToolItemOpensItsDialog()
    {
        QFETCH(QString, item);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, dialog);
        QFETCH(QString, dialogCaption);
        QAction *action = doc()->action(item);
        QVERIFY2(action, qPrintable(item));
        QCOMPARE(action->text(), caption);
        QVERIFY(doc()->menu(menu)->actions().contains(action));
        // GuidGen starts a program and is checked in its own test.
        if (dialog.isEmpty() || dialog == QLatin1String("GuidGen"))
            return; // nothing to open, or a program rather than a dialog (below)
        QVERIFY(findTool(dialog));
        // Every kit program is there, so no item stops at the kit check.
        const QString kit = writeStandInKit(m_dir.filePath(QStringLiteral("standin")));
        QVERIFY(!kit.isEmpty());
        kitSettings().MSDKPath = kit;
        kitSettings().JSDKPath = kit;
        // A dialog may first say what it lacks in a message box (an untitled
        // document has no class to make an executable of); that is answered.
        QString seenName, seenCaption;
        {
            // The callback receives each modal widget, records its name and caption, and closes it
            // so that trigger() returns.
            ModalRecorder modals(QMessageBox::Ok, [&](QWidget *w) {
                seenName = w->objectName();
                seenCaption = w->windowTitle();
                w->close();
            });
            action->trigger();
        }
        // The values compared are the ones the callback recorded last.
        QCOMPARE(seenName, dialog);
        QCOMPARE(seenCaption, dialogCaption);
    }

    void unknownToolOpensNothing()
    {
        QVERIFY(!findTool(QStringLiteral("NoSuchDialog")));
        // A null name is unknown too.
        QVERIFY(!findTool(QString()));
        ModalRecorder modals;
        // Opening an unknown tool must show nothing at all.
        openTool(QStringLiteral("NoSuchDialog"), QStringLiteral("Untitled"), kitSettings(),
                 &m_ide.main());
        QCOMPARE(modals.titles, QStringList());
    }

    void hiddenAndInertItems()
    {
        // The hidden items are kept by name, out of the menu's list.
        QMenu *insert = doc()->menu(QStringLiteral("mnuInsert"));
        int hidden = 0;
        // Tries item indexes 0 to 19.
        for (int i = 0; i < 20; ++i) {
            QAction *a = doc()->action(QStringLiteral("mnuInsertItem(%1)").arg(i));
            if (a && !a->isVisible() && !insert->actions().contains(a))
                ++hidden;
        }
        // Exactly 15 of them exist, are invisible and are not in the menu's action list.
        QCOMPARE(hidden, 15);
        doc()->action(QStringLiteral("mnuJDKProfiling"))->trigger(); // does nothing, opens nothing
        // No modal widget is active after the trigger.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Widgets are used, so the main creates a full QApplication.
QTEST_MAIN(TestRunMenu)
#include "tst_runmenu.moc"
