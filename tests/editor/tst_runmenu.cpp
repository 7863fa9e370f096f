// The Run and Insert menus of a document window: enabling from the kit
// choices, the save on every opening, and the dialogs their items open.
#include "app/core/kitsettings.h"
#include "app/frmmdi.h"
#include "app/startup.h"
#include "editor/frmnotepad.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "testhelpers.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace testing;

class TestRunMenu : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    IdeFixture m_ide;

    frmNotePad *doc() { return m_ide.main().editor().openWindows().first(); }
    void openRunMenu() { emit doc()->menu(QStringLiteral("mnuRuner"))->aboutToShow(); }
    bool enabled(const char *menu) { return doc()->menu(QString::fromLatin1(menu))->isEnabled(); }

private slots:
    void init()
    {
        kitSettings() = KitSettings{};
        QVERIFY(m_ide.start());
    }
    void cleanup()
    {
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
        QTest::newRow("true and false") << "True"
                                        << "False" << true << false;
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
        if (!msdk.isNull())
            m_ide.store->save(QStringLiteral("MSDKSel"), QStringLiteral("MSDKSel"), msdk);
        if (!jsdk.isNull())
            m_ide.store->save(QStringLiteral("JSDKSel"), QStringLiteral("JSDKSel"), jsdk);
        // Untitled: the menu's save asks for a name; cancelled, the menu still opens.
        answerModals({fileDialog(QString())});
        openRunMenu();
        QCOMPARE(enabled("mnuMSDK"), msdkOn);
        QCOMPARE(enabled("mnuJSDK"), jsdkOn);
    }

    void openingTheMenuSavesTheDocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("Run.java"));
        QVERIFY(writeBytes(path, "class Run {}\n"));
        Editor &editor = m_ide.main().editor();
        editor.OpenRequestPath = path;
        editor.OpenRequestedFile(false);
        frmNotePad *w = editor.openWindows().last();
        w->textBox()->moveCursor(QTextCursor::End);
        w->textBox()->insertPlainText(QStringLiteral("// more"));
        emit w->menu(QStringLiteral("mnuRuner"))->aboutToShow();
        QCOMPARE(readBytes(path), QByteArray("class Run {}\n// more\n"));
        QVERIFY(!editor.table().state(w->slot()).Changed);
    }

    void itemsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::newRow("run") << "mnuRun"
                             << "MSJDKRun"
                             << "DOS Run (MSDK)";
        QTest::newRow("jdk run") << "mnuJDKRun"
                                 << "JDKrun"
                                 << "DOS Run (JDSK)";
        QTest::newRow("disassembler") << "mnuJDKDisassembler"
                                      << "JavDisassemblerJDK"
                                      << "Java Disassembler";
        QTest::newRow("insert") << "mnuproln"
                                << "frmProlcn"
                                << "Add Procedure/Function/Class";
    }
    void itemsOpenTheirDialogs()
    {
        QFETCH(QString, item);
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QString seenName, seenCaption;
        answerModals({[&](QWidget *w) {
            seenName = w->objectName();
            seenCaption = w->windowTitle();
            w->close();
        }});
        doc()->action(item)->trigger();
        QCOMPARE(seenName, dialog);
        QCOMPARE(seenCaption, caption);
    }

    void hiddenAndInertItems()
    {
        QMenu *insert = doc()->menu(QStringLiteral("mnuInsert"));
        int hidden = 0;
        for (QAction *a : insert->actions())
            hidden += a->isVisible() ? 0 : 1;
        QCOMPARE(hidden, 15);
        doc()->action(QStringLiteral("mnuJDKProfiling"))->trigger(); // does nothing, opens nothing
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestRunMenu)
#include "tst_runmenu.moc"
