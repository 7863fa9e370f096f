// SPDX-License-Identifier: MIT
// A compile's messages in the documents and Build and Run, in real windows
// with the real JDK and real consoles: the marks in the margin and under the
// text, the status bar on a marked line, F8, marks cleared by the next
// compile, the class run after a clean compile, one build at a time, and
// Build and Run disabled with its reason.
#include "../tools/toolstest.h"
#include "app/mainwindow.h"
#include "editor/documentwindow.h"
#include "idefixture.h"
#include "platform/desktop/process.h"
#include "testwait.h"
#include "tools/core/kitsettings.h"
#include "tools/resultsview.h"
#include "tools/resultswindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace toolstest;

namespace {

// Line 3 uses a name that does not exist: javac says "cannot find symbol"
// and puts its caret under "missing" (columns 16 to 23 from 0).
const QByteArray BadSource = "public class Bad {\n"
                             "    public static void main(String[] args) {\n"
                             "        int y = missing + 1;\n"
                             "    }\n"
                             "}\n";

// Prints "hi" in its console and leaves the same word, one line per run, in
// the file "ran" of its directory, where the test reads it.
const QByteArray HelloSource =
    "public class Hello {\n"
    "    public static void main(String[] args) throws Exception {\n"
    "        System.out.println(\"hi\");\n"
    "        try (java.io.FileWriter w = new java.io.FileWriter(\"ran\", true)) {\n"
    "            w.write(\"hi\\n\");\n"
    "        }\n"
    "    }\n"
    "}\n";

// Main uses Helper, which javac compiles along with it from the same
// directory; Main leaves Helper's answer in the file "ran".
const QByteArray MainSource =
    "public class Main {\n"
    "    public static void main(String[] args) throws Exception {\n"
    "        try (java.io.FileWriter w = new java.io.FileWriter(\"ran\", true)) {\n"
    "            w.write(Helper.twice(21) + \"\\n\");\n"
    "        }\n"
    "    }\n"
    "}\n";
const QByteArray BadHelperSource = "public class Helper {\n"
                                   "    static int twice(int n) { return n * 2 + missing; }\n"
                                   "}\n";
const QByteArray HelperSource = "public class Helper {\n"
                                "    static int twice(int n) { return n * 2; }\n"
                                "}\n";

// Whether a row of the image holds a pixel of the error mark's red.
bool rowHasErrorRed(const QImage &image, int top, int bottom)
{
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 90)
                return true;
        }
    }
    return false;
}

} // namespace

class TestBuildAndRunWindows : public QObject
{
    Q_OBJECT
    testing::IdeFixture m_ide;
    std::unique_ptr<AppDir> m_app;
    std::unique_ptr<QTemporaryDir> m_src;

    Editor &editor() { return m_ide.main().editor(); }
    QString status()
    {
        return m_ide.main().findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage();
    }
    // The JDK on the PATH, chosen as the kit.
    bool chooseRealJdk()
    {
        const QString javac =
            QFileInfo(desktop::findProgram(QStringLiteral("javac"))).canonicalFilePath();
        if (javac.isEmpty())
            return false;
        kitSettings().JSDKPath = QFileInfo(javac).absolutePath() + QLatin1Char('/');
        kitSettings().JSDKSel = QStringLiteral("True");
        return true;
    }
    DocumentWindow *open(const QString &name, const QByteArray &content)
    {
        const QString path = m_src->filePath(name);
        if (!writeBytes(path, content))
            return nullptr;
        editor().OpenRequestPath = path;
        editor().OpenRequestedFile(false);
        DocumentWindow *w = editor().activeDocument();
        if (!w || w->windowTitle() != path)
            return nullptr;
        w->textBox()->setFocus();
        return w;
    }
    static void putCaret(QPlainTextEdit *box, int line, int column)
    {
        QTextCursor c(box->document()->findBlockByNumber(line));
        c.setPosition(c.position() + column);
        box->setTextCursor(c);
    }
    // The menus' shortcuts answer in the active window only.
    [[nodiscard]] bool activateMain()
    {
        m_ide.main().activateWindow();
        const bool ok = QTest::qWaitForWindowActive(&m_ide.main());
        if (!ok)
            qWarning() << "active:" << QApplication::activeWindow() << QApplication::focusWidget();
        return ok;
    }
    static void pressF5(DocumentWindow *w) { QTest::keyClick(w->textBox(), Qt::Key_F5); }

private slots:
    void initTestCase() { QVERIFY(registerServer()); }
    void init()
    {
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
        delete ResultsWindow::instance();
        for (DocumentWindow *w : m_ide.main().editor().openWindows())
            m_ide.main().editor().table().state(w->slot()).Changed = false;
        m_ide.stop();
        m_src.reset();
        m_app.reset();
        resetKit();
    }

    void faultyCompileMarksTheSource();
    void buildAndRunRunsTheClass();
    void sourcesCompiledAlongAreSavedAndCleared();
    void pressedTenTimesBuildsOnce();
    void cancelledCompileRunsNothing();
    void unavailableSaysWhy_data();
    void unavailableSaysWhy();
};

// F5 on a faulty source: no run, Results at the error, and the document
// marks it: margin, underline, tool tip, the status bar on its line, F8.
// Marks move with the text; the dialog's clean compile clears them.
void TestBuildAndRunWindows::faultyCompileMarksTheSource()
{
    if (!chooseRealJdk())
        QSKIP("no JDK on PATH");
    DocumentWindow *w = open(QStringLiteral("Bad.java"), BadSource);
    QVERIFY(w);
    QPlainTextEdit *box = w->textBox();
    QAction *build = w->action(QStringLiteral("mnuBuildAndRun"));
    QVERIFY(build && build->isEnabled());

    QVERIFY(activateMain());
    pressF5(w);
    QCOMPARE(resultsVerdict(), QStringLiteral("Failed (exit status 1)"));
    // Results opens at the error.
    {
        ResultsView *text = toolstest::resultsView();
        QVERIFY(text);
        const std::optional<Diagnostic> at = ResultsWindow::instance()->linkAt(text->caret().line);
        QVERIFY(at);
        QCOMPARE(at->line, 3);
    }
    QVERIFY(!QFile::exists(m_src->filePath(QStringLiteral("ran"))));
    // The compile's console closes; no console runs the class.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 0,
                              testing::WaitMs);

    const QList<DiagnosticMark> marks = w->compilerMarks();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].line, 2);
    QCOMPARE(marks[0].startColumn, 16);
    QCOMPARE(marks[0].endColumn, 23); // "missing"
    QCOMPARE(marks[0].severity, MarkSeverity::Error);
    QVERIFY2(marks[0].message.startsWith(QStringLiteral("cannot find symbol")),
             qPrintable(marks[0].message));

    // The wavy underline covers the name.
    bool underlined = false;
    for (const QTextEdit::ExtraSelection &s : box->extraSelections()) {
        underlined |= s.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
                      s.cursor.selectedText() == QStringLiteral("missing");
    }
    QVERIFY(underlined);

    // The margin shows a red mark beside line 3, none beside line 2.
    m_ide.main().mdiArea()->setActiveSubWindow(w);
    QWidget *margin = box->findChild<QWidget *>(QStringLiteral("LineNumbers"));
    QVERIFY(margin);
    const auto rowOf = [box](int line) {
        return box->cursorRect(QTextCursor(box->document()->findBlockByNumber(line)));
    };
    const QImage picture = margin->grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    QVERIFY(rowHasErrorRed(picture, int(rowOf(2).top() * scale), int(rowOf(2).bottom() * scale)));
    QVERIFY(!rowHasErrorRed(picture, int(rowOf(1).top() * scale), int(rowOf(1).bottom() * scale)));

    // Over the name, the message as tool tip.
    QTextCursor onName(box->document()->findBlockByNumber(2));
    onName.setPosition(onName.position() + 18);
    const QPoint at = box->cursorRect(onName).center();
    QHelpEvent tip(QEvent::ToolTip, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &tip);
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), marks[0].message, testing::WaitMs);

    // The caret on the faulty line puts the message in the status bar; off
    // it, the message goes. (Without a window manager the closed results
    // window gives the keyboard back.)
    ResultsWindow::instance()->close();
    QVERIFY(activateMain());
    box->setFocus();
    putCaret(box, 0, 0);
    QTRY_VERIFY2(!status().contains(QStringLiteral("cannot find symbol")), qPrintable(status()));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTRY_VERIFY2(status().startsWith(QStringLiteral("cannot find symbol")), qPrintable(status()));
    QTest::keyClick(box, Qt::Key_Up);
    QTRY_VERIFY2(!status().contains(QStringLiteral("cannot find symbol")), qPrintable(status()));

    // F8 and Shift+F8 go to the mark, from before and after it.
    putCaret(box, 0, 0);
    QTest::keyClick(box, Qt::Key_F8);
    QCOMPARE(box->textCursor().blockNumber(), 2);
    QCOMPARE(box->textCursor().positionInBlock(), 16);
    putCaret(box, 4, 0);
    QTest::keyClick(box, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(box->textCursor().blockNumber(), 2);

    // A line typed above the mark moves it down with its text, and the
    // message's link in Results goes where the mark went.
    putCaret(box, 0, 0);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w->compilerMarks().first().line, 3);
    QCOMPARE(w->compilerMarks().first().startColumn, 16);
    editor().showFileAt(w->windowTitle(), 3, 17);
    QCOMPARE(box->textCursor().blockNumber(), 3);
    QCOMPARE(box->textCursor().positionInBlock(), 16);
    // Also after the whole text was replaced (a conversion of its form).
    w->replaceText(box->toPlainText(), w->form());
    putCaret(box, 0, 0);
    editor().showFileAt(w->windowTitle(), 3, 17);
    QCOMPARE(box->textCursor().blockNumber(), 3);
    QCOMPARE(box->textCursor().positionInBlock(), 16);
    // A place no message named is the line and column as given.
    editor().showFileAt(w->windowTitle(), 3, 1);
    QCOMPARE(box->textCursor().blockNumber(), 2);
    putCaret(box, 1, 0);
    QTest::keyClick(box, Qt::Key_Backspace);

    // Fixed and compiled through the javac dialog: the marks go.
    QTextCursor fix(box->document()->findBlockByNumber(2));
    fix.insertText(QStringLiteral("int missing = 2;"));
    QCOMPARE(w->compilerMarks().first().startColumn, 32);
    QVERIFY(editor().Save(w));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), w->windowTitle());
    QVERIFY(dlg);
    QTimer::singleShot(0, dlg.get(), [d = dlg.get()] {
        d->findChild<QPushButton *>(QStringLiteral("Command8"))->click();
    });
    QCOMPARE(dlg->exec(), int(QDialog::Accepted));
    QCOMPARE(resultsVerdict(), QStringLiteral("Succeeded"));
    QVERIFY(w->compilerMarks().isEmpty());
    QVERIFY(box->extraSelections().isEmpty());
    ResultsWindow::instance()->close();
    QVERIFY(activateMain());
    QTest::keyClick(box, Qt::Key_F8);
    QTRY_COMPARE_WITH_TIMEOUT(status(),
                              QStringLiteral("There are no compiler messages in this document."),
                              testing::WaitMs);
}

// F5 saves the changed source, compiles it and runs the class in a console
// in the source's directory, which stays open; Results is not shown.
void TestBuildAndRunWindows::buildAndRunRunsTheClass()
{
    if (!chooseRealJdk())
        QSKIP("no JDK on PATH");
    QByteArray unsaved = HelloSource;
    unsaved.replace("\"hi\"", "\"ho\"");
    DocumentWindow *w = open(QStringLiteral("Hello.java"), unsaved);
    QVERIFY(w);
    // The fix exists only in the window until F5 saves it.
    w->setText(QString::fromLatin1(HelloSource));
    QVERIFY(editor().table().state(w->slot()).Changed);

    QVERIFY(activateMain());
    pressF5(w);
    const QByteArray saved = readBytes(m_src->filePath(QStringLiteral("Hello.java")));
    QVERIFY2(saved.contains("\"hi\"") && !saved.contains("\"ho\""), saved.constData());
    QVERIFY(!editor().table().state(w->slot()).Changed);
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(m_src->filePath(QStringLiteral("ran"))), QByteArray("hi\n"),
                              Long);
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 1, Long);
    QVERIFY(QFile::exists(m_src->filePath(QStringLiteral("Hello.class"))));
    QVERIFY(!ResultsWindow::instance() || !ResultsWindow::instance()->isVisible());
    QVERIFY(w->compilerMarks().isEmpty());
}

// javac compiles the sources a class uses along with it: F5 saves those
// that changed in their windows (never a document elsewhere), and a compile
// without messages for them takes their old marks away; a Results window
// left open shows the new verdict.
void TestBuildAndRunWindows::sourcesCompiledAlongAreSavedAndCleared()
{
    if (!chooseRealJdk())
        QSKIP("no JDK on PATH");
    QTemporaryDir elsewhere;
    const QString otherPath = elsewhere.filePath(QStringLiteral("Other.java"));
    QVERIFY(writeBytes(otherPath, "class Other {}\n"));
    editor().OpenRequestPath = otherPath;
    editor().OpenRequestedFile(false);
    DocumentWindow *other = editor().activeDocument();
    QVERIFY(other && other->windowTitle() == otherPath);
    other->setText(QStringLiteral("class Other { int typed; }\n"));

    DocumentWindow *helper = open(QStringLiteral("Helper.java"), BadHelperSource);
    QVERIFY(helper);
    DocumentWindow *main = open(QStringLiteral("Main.java"), MainSource);
    QVERIFY(main);
    QVERIFY(activateMain());
    pressF5(main);
    QCOMPARE(resultsVerdict(), QStringLiteral("Failed (exit status 1)"));
    QCOMPARE(helper->compilerMarks().size(), 1);
    QVERIFY(main->compilerMarks().isEmpty());
    ResultsWindow *results = ResultsWindow::instance();

    // Fixed in its window only.
    helper->setText(QString::fromLatin1(HelperSource));
    QVERIFY(editor().table().state(helper->slot()).Changed);
    // From the menu: Results, still open, has the keyboard.
    m_ide.main().mdiArea()->setActiveSubWindow(main);
    main->action(QStringLiteral("mnuBuildAndRun"))->trigger();
    QCOMPARE(readBytes(m_src->filePath(QStringLiteral("Helper.java"))), HelperSource);
    QVERIFY(!editor().table().state(helper->slot()).Changed);
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(m_src->filePath(QStringLiteral("ran"))), QByteArray("42\n"),
                              Long);
    QVERIFY(helper->compilerMarks().isEmpty());
    QVERIFY(helper->textBox()->extraSelections().isEmpty());
    // Results, left open at the failure, now tells of the clean build.
    QCOMPARE(ResultsWindow::instance(), results);
    QCOMPARE(resultsVerdict(), QStringLiteral("Succeeded"));
    // A document in another directory is no part of the compile.
    QVERIFY(editor().table().state(other->slot()).Changed);
    QCOMPARE(readBytes(otherPath), QByteArray("class Other {}\n"));
}

// F5 pressed again and again while the first build runs starts nothing
// more: one compile, one console, one run of the class.
void TestBuildAndRunWindows::pressedTenTimesBuildsOnce()
{
    if (!chooseRealJdk())
        QSKIP("no JDK on PATH");
    DocumentWindow *w = open(QStringLiteral("Hello.java"), HelloSource);
    QVERIFY(w);
    int pressedDuringBuild = 0;
    // Runs inside the first build's wait, which keeps the events going.
    QTimer::singleShot(0, this, [&] {
        for (int i = 0; i < 9; ++i) {
            auto *progress = m_ide.main().findChild<QDialog *>(QStringLiteral("BuildAndRun"));
            if (progress && progress->isVisible())
                ++pressedDuringBuild;
            pressF5(w);
        }
    });
    QVERIFY(activateMain());
    pressF5(w);
    QCOMPARE(pressedDuringBuild, 9);
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(m_src->filePath(QStringLiteral("ran"))), QByteArray("hi\n"),
                              Long);
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 1, Long);
    // Every press after the first was refused at once, during the build.
    QCOMPARE(windowsTitled(QStringLiteral("temp1")), 0);
    QCOMPARE(readBytes(m_src->filePath(QStringLiteral("ran"))), QByteArray("hi\n"));
}

// A compile that never ends is given up with Cancel: its console closes,
// the class does not run, and the marks stay as they were.
void TestBuildAndRunWindows::cancelledCompileRunsNothing()
{
    const QString kit = m_src->filePath(QStringLiteral("kit"));
    QVERIFY(QDir().mkpath(kit));
    QVERIFY(writeScript(kit + QStringLiteral("/javac"), "while :; do sleep 1; done\n"));
    QVERIFY(writeScript(kit + QStringLiteral("/java"), "touch ran\n"));
    kitSettings().JSDKPath = kit + QLatin1Char('/');
    kitSettings().JSDKSel = QStringLiteral("True");
    DocumentWindow *w = open(QStringLiteral("Hello.java"), HelloSource);
    QVERIFY(w);
    w->setCompilerMarks({{w->windowTitle(), 3, 9, MarkSeverity::Warning, QStringLiteral("old")}});
    QCOMPARE(w->compilerMarks().size(), 1);
    // Looks while the build waits, and cancels once the compile's console
    // is up.
    bool cancelled = false;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto *progress = m_ide.main().findChild<QDialog *>(QStringLiteral("BuildAndRun"));
        if (!cancelled && progress && progress->isVisible() &&
            windowsTitled(QStringLiteral("temp1")) == 1) {
            cancelled = true;
            progress->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
        }
    });
    look.start(50);
    QVERIFY(activateMain());
    pressF5(w);
    QVERIFY(cancelled);
    QCOMPARE(resultsVerdict(), QStringLiteral("Cancelled"));
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("temp1")), 0, Long);
    QCOMPARE(windowsTitled(QStringLiteral("Finished - temp1")), 0);
    QVERIFY(!QFile::exists(m_src->filePath(QStringLiteral("ran"))));
    QCOMPARE(w->compilerMarks().size(), 1);
    QVERIFY(!m_ide.main().findChild<QDialog *>(QStringLiteral("BuildAndRun")));
}

void TestBuildAndRunWindows::unavailableSaysWhy_data()
{
    QTest::addColumn<QString>("file"); // empty: the untitled first window
    QTest::addColumn<bool>("jdk");
    QTest::addColumn<QString>("reason"); // empty: available
    QTest::newRow("saved source, JDK chosen") << "Hello.java" << true << QString();
    QTest::newRow("untitled") << QString() << true << "save the document first";
    QTest::newRow("no JDK chosen") << "Hello.java" << false << "select it under Run > Environment";
    QTest::newRow("not a Java source") << "notes.txt" << true << "is not a .java file";
}

// Disabled, its tool tip says why, and F5 then builds nothing.
void TestBuildAndRunWindows::unavailableSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(bool, jdk);
    QFETCH(QString, reason);
    kitSettings().JSDKPath = m_src->filePath(QStringLiteral("no-kit/"));
    kitSettings().JSDKSel = jdk ? QStringLiteral("True") : QStringLiteral("False");
    DocumentWindow *w = file.isEmpty() ? editor().openWindows().first() : open(file, HelloSource);
    QVERIFY(w);
    w->updateKitMenus();
    QAction *build = w->action(QStringLiteral("mnuBuildAndRun"));
    QVERIFY(build);
    QCOMPARE(build->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(build->text(), QStringLiteral("&Build and Run"));
    QVERIFY(w->menu(QStringLiteral("mnuRuner"))->actions().contains(build));
    QCOMPARE(build->isEnabled(), reason.isEmpty());
    if (reason.isEmpty())
        return;
    QVERIFY2(build->toolTip().contains(reason), qPrintable(build->toolTip()));
    QVERIFY(w->menu(QStringLiteral("mnuRuner"))->toolTipsVisible());
    QVERIFY(activateMain());
    pressF5(w);
    QVERIFY(!m_ide.main().findChild<QDialog *>(QStringLiteral("BuildAndRun")));
    QVERIFY(!ResultsWindow::instance());
}

QTEST_MAIN(TestBuildAndRunWindows)
#include "tst_buildandrunwindows.moc"
