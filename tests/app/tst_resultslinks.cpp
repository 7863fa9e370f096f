// SPDX-License-Identifier: MIT
// From a compile to the source: a diagnostic in the results window opens its
// file in a document window with the caret on the diagnostic's place.
#include "../tools/toolstest.h"
#include "app/firstjdk.h"
#include "app/mainwindow.h"
#include "editor/documentwindow.h"
#include "idefixture.h"
#include "platform/desktop/process.h"
#include "tools/core/kitsettings.h"
#include "tools/resultsview.h"
#include "tools/resultswindow.h"

#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace toolstest;

// Each test row gets a fresh app directory, source directory and started IDE; init builds them in
// that order and cleanup takes them down in reverse.
class TestResultsLinks : public QObject
{
    Q_OBJECT
    testing::IdeFixture m_ide;
    std::unique_ptr<AppDir> m_app;
    std::unique_ptr<QTemporaryDir> m_src;

private slots:
    void initTestCase() { QVERIFY(registerServer()); }
    void init()
    {
        // Kit settings are reset before and after each row so a JSDKPath set by one row never
        // reaches the next.
        resetKit();
        m_app = std::make_unique<AppDir>();
        QVERIFY(m_app->isValid());
        m_src = std::make_unique<QTemporaryDir>();
        QVERIFY(m_src->isValid());
        QVERIFY(m_ide.start());
    }
    void cleanup()
    {
        closeConsoles();
        // The results window is deleted so no window from this row is left over for the next one.
        delete ResultsWindow::instance();
        // Change flags are cleared on every open document before the IDE stops, so stopping does
        // not meet documents marked as changed.
        for (DocumentWindow *w : m_ide.main().editor().openWindows())
            m_ide.main().editor().table().state(w->slot()).Changed = false;
        m_ide.stop();
        m_src.reset();
        m_app.reset();
        resetKit();
    }

    void clickOpensTheSourceAtTheError_data();
    void clickOpensTheSourceAtTheError();
    void firstStartCompilesWithTheInstalledJdk();
};

void TestResultsLinks::clickOpensTheSourceAtTheError_data()
{
    // A non-empty value is written as kit/javac and run in place of a JDK's compiler.
    QTest::addColumn<QByteArray>("standIn"); // empty: the real javac
    QTest::addColumn<bool>("openFirst");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");   // of the caret afterwards, 1-based
    QTest::addColumn<int>("column"); // 1-based
    QTest::addColumn<QString>("status");
    QTest::newRow("real javac, source open")
        << QByteArray() << true << "Bad.java" << 3 << 18 << QString();
    QTest::newRow("source not open yet")
        << QByteArray("echo 'Other.java(2,5) : error J0049: Undefined name'\nexit 1\n") << false
        << "Other.java" << 2 << 5 << QString();
    QTest::newRow("line past the end") << QByteArray("echo 'Other.java:40: error: gone'\nexit 1\n")
                                       << false << "Other.java" << 4 << 1 << "has no line 40";
}

void TestResultsLinks::clickOpensTheSourceAtTheError()
{
    QFETCH(QByteArray, standIn);
    QFETCH(bool, openFirst);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, status);

    const QString bad = m_src->filePath(QStringLiteral("Bad.java"));
    QVERIFY(writeBytes(bad, "public class Bad {\n"
                            "    public static void main(String[] args) {\n"
                            "        int x = 1\n"
                            "    }\n"
                            "}\n"));
    QVERIFY(writeBytes(m_src->filePath(QStringLiteral("Other.java")),
                       "class Other {\n    int y = z;\n}\n"));
    if (standIn.isEmpty()) {
        // The canonical path resolves links, so JSDKPath becomes the real directory of javac, with
        // a trailing slash.
        const QString javac =
            QFileInfo(desktop::findProgram(QStringLiteral("javac"))).canonicalFilePath();
        QVERIFY(!javac.isEmpty());
        kitSettings().JSDKPath = QFileInfo(javac).absolutePath() + QLatin1Char('/');
    } else {
        const QString kit = m_src->filePath(QStringLiteral("kit"));
        QVERIFY(QDir().mkpath(kit));
        QVERIFY(writeScript(kit + QStringLiteral("/javac"), standIn));
        kitSettings().JSDKPath = kit + QLatin1Char('/');
    }
    Editor &editor = m_ide.main().editor();
    const QString target = m_src->filePath(file);
    // When the target is opened first, the click must reuse its window, which the window count
    // checks later.
    if (openFirst) {
        editor.OpenRequestPath = target;
        editor.OpenRequestedFile(false);
        QVERIFY(editor.activeDocument());
        QCOMPARE(editor.activeDocument()->windowTitle(), target);
    }
    const int windowsBefore = int(editor.openWindows().size());

    auto dlg = makeDialog(QStringLiteral("JJVComp"), bad);
    // exec() blocks, so the compile button is clicked from a zero timer once the dialog's event
    // loop runs.
    QTimer::singleShot(0, dlg.get(), [d = dlg.get()] {
        d->findChild<QPushButton *>(QStringLiteral("Command8"))->click();
    });
    QCOMPARE(dlg->exec(), int(QDialog::Accepted));
    QCOMPARE(resultsVerdict(), QStringLiteral("Failed (exit status 1)"));

    // The window opens on the diagnostic; a click on it follows the link.
    ResultsWindow *results = ResultsWindow::instance();
    QVERIFY(QTest::qWaitForWindowExposed(results));
    ResultsView *text = resultsView();
    QVERIFY(text);
    // The results view's caret starts on the diagnostic; if that line has no link, the results
    // text is printed with the failure.
    const int linkLine = int(text->caret().line);
    QVERIFY2(results->linkAt(linkLine), qPrintable(resultsText()));
    // The click lands at the centre of column 0 on the link line.
    const QRect at = text->positionRect({linkLine, 0});
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, at.center());

    // Already at the target file when it was open: wait for the caret.
    QTRY_VERIFY_WITH_TIMEOUT(
        editor.activeDocument() && editor.activeDocument()->windowTitle() == target &&
            editor.activeDocument()->textBox()->textCursor().blockNumber() + 1 == line,
        testing::WaitMs);
    // One more window only when the target was not open beforehand.
    QCOMPARE(int(editor.openWindows().size()), windowsBefore + (openFirst ? 0 : 1));
    QPlainTextEdit *box = editor.activeDocument()->textBox();
    QCOMPARE(box->textCursor().blockNumber() + 1, line);
    QCOMPARE(box->textCursor().positionInBlock() + 1, column);
    // Focus may move to the text box after the caret, so it is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), testing::WaitMs);
    // The caret must be scrolled into view, not only placed.
    QVERIFY(box->viewport()->rect().contains(box->cursorRect().center()));
    const QString said =
        m_ide.main().findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage();
    // An empty status means no "has no line" message may appear.
    if (status.isEmpty())
        QVERIFY2(!said.contains(QStringLiteral("has no line")), qPrintable(said));
    else
        QVERIFY2(said.contains(status), qPrintable(said));
    // The document is only shown, not changed.
    QVERIFY(!editor.table().state(editor.activeDocument()->slot()).Changed);
}

// A new user's first start: the installed JDK is found and selected, the
// JSDK menu is enabled, and its Compile Class compiles Hello.java.
void TestResultsLinks::firstStartCompilesWithTheInstalledJdk()
{
    if (desktop::findProgram(QStringLiteral("javac")).isEmpty())
        QSKIP("needs an installed JDK");
    // The JDK is detected as on a first start, using the fixture's store; the status bar then
    // reports the JDK it found.
    QVERIFY(detectJdkOnFirstStart(*m_ide.store, m_ide.main()));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_ide.main().statusBar()->currentMessage().startsWith(QStringLiteral("Found JDK")),
        testing::WaitMs);
    const QString hello = m_src->filePath(QStringLiteral("Hello.java"));
    QVERIFY(writeBytes(hello, "public class Hello {\n"
                              "    public static void main(String[] args) {\n"
                              "        System.out.println(\"Hello\");\n"
                              "    }\n"
                              "}\n"));
    Editor &editor = m_ide.main().editor();
    editor.OpenRequestPath = hello;
    editor.OpenRequestedFile(false);
    DocumentWindow *doc = editor.activeDocument();
    QVERIFY(doc && doc->windowTitle() == hello);
    // The run menu's aboutToShow is emitted by hand, as opening it would, before the JSDK and MSDK
    // menus' enabled states are checked.
    emit doc->menu(QStringLiteral("mnuRuner"))->aboutToShow();
    QVERIFY(doc->menu(QStringLiteral("mnuJSDK"))->isEnabled());
    QVERIFY(!doc->menu(QStringLiteral("mnuMSDK"))->isEnabled());

    QString opened;
    // The modal handler records which dialog opened and clicks its compile button, or dismisses
    // any other modal.
    testing::answerModals({[&opened](QWidget *w) {
                              opened = w->objectName();
                              if (auto *compile = w->findChild<QPushButton *>(u"Command8"_s))
                                  compile->click();
                              else
                                  testing::dismissModal(w);
                          }},
                          Long);
    // Once the trigger returns, the handler has seen the compile dialog, so its name can be
    // checked right away.
    doc->action(QStringLiteral("mnuJDKCompileClass"))->trigger();
    QCOMPARE(opened, QStringLiteral("JJVComp"));
    QTRY_COMPARE_WITH_TIMEOUT(resultsVerdict(), QStringLiteral("Succeeded"), Long);
    // Success also means the class file was written next to its source.
    QVERIFY(QFileInfo::exists(m_src->filePath(QStringLiteral("Hello.class"))));
}

QTEST_MAIN(TestResultsLinks)
#include "tst_resultslinks.moc"
