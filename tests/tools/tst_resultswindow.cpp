// SPDX-License-Identifier: MIT
// The results window: one window, the output file loaded as text, a reload
// that keeps the text when the file cannot be read.
#include "toolstest.h"

#include "tools/core/runstatus.h"
#include "tools/resultsview.h"
#include "tools/resultswindow.h"
#include "tools/toolhost.h"
#include "uicommon/ui.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace corvane;
using namespace toolstest;

class TestDaView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsOutputFile();
    void reloadKeepsTextWithoutFile();
    void oneWindowLoadedAfresh();
    void textFillsWindow();
    void messageInPlaceOfOutput();
    void textForms_data();
    void textForms();
    void fixedPitchFont();
    void noteAfterOutput_data();
    void noteAfterOutput();
    void outputThatIsNoFile_data();
    void outputThatIsNoFile();
    void textHasAName();
    void outcomeAfterOutput_data();
    void outcomeAfterOutput();
    void diagnosticsAreLinks();
    void linkFollowsClickAndEnter();
    void opensAtTheEndWithoutDiagnostics();
    void hostileOutput_data();
    void hostileOutput();
    void screenReaderReadsTheText();
    void keyboardCaretAndCopy();
    void lineLongerThanTheView();
    void everyCharacterWithinTheView_data();
    void everyCharacterWithinTheView();
    void fileChangedAfterTheReload();

private:
    std::unique_ptr<AppDir> m_app;
    static ResultsView *rt1() { return resultsView(); }
    // The text shown, or a placeholder that fails the comparison.
    static QString resultsText()
    {
        return rt1() ? rt1()->text() : QStringLiteral("<no results text>");
    }
};

void TestDaView::init()
{
    m_app = std::make_unique<AppDir>();
    QVERIFY(m_app->isValid());
}

void TestDaView::cleanup()
{
    delete ResultsWindow::instance();
    m_app.reset();
}

void TestDaView::showsOutputFile()
{
    QVERIFY(writeBytes(m_app->outputFile(), "line one\nline two\n"));
    ResultsWindow *view = ResultsWindow::showResults();
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("Results"));
    QVERIFY(!view->parentWidget());
    QCOMPARE(view->size(), QSize(446, 268));
    QVERIFY(rt1());
    QVERIFY(rt1()->isReadOnly());
    QCOMPARE(resultsText(), QStringLiteral("line one\nline two\n"));
    CHILD_OR_FAIL(reload, QPushButton, view, QStringLiteral("Command2"));
    QVERIFY(!view->rect().intersects(reload->geometry()));
}

void TestDaView::reloadKeepsTextWithoutFile()
{
    QVERIFY(writeBytes(m_app->outputFile(), "first run\n"));
    ResultsWindow::showResults();
    QVERIFY(QFile::remove(m_app->outputFile()));
    {
        CHILD_OR_FAIL(reload, QPushButton, ResultsWindow::instance(), QStringLiteral("Command2"));
        reload->click();
    }
    QCOMPARE(resultsText(), QStringLiteral("first run\n"));
    // A directory in place of the file cannot be read either.
    QVERIFY(QDir().mkdir(m_app->outputFile()));
    ResultsWindow::showResults();
    QCOMPARE(resultsText(), QStringLiteral("first run\n"));
}

// A second run shows the same window with the new output; once closed, the
// next run loads a new one.
void TestDaView::oneWindowLoadedAfresh()
{
    QVERIFY(writeBytes(m_app->outputFile(), "one\n"));
    ResultsWindow *first = ResultsWindow::showResults();
    QVERIFY(writeBytes(m_app->outputFile(), "two\n"));
    QCOMPARE(ResultsWindow::showResults(), first);
    QCOMPARE(resultsText(), QStringLiteral("two\n"));
    first->close();
    QTRY_VERIFY_WITH_TIMEOUT(!ResultsWindow::instance(), testing::WaitMs);
    QVERIFY(QFile::remove(m_app->outputFile()));
    ResultsWindow::showResults();
    QVERIFY(ResultsWindow::instance());
    QCOMPARE(resultsText(), QString());
}

void TestDaView::textFillsWindow()
{
    ResultsWindow *view = ResultsWindow::showResults();
    view->resize(700, 500);
    QVERIFY(rt1());
    QTRY_COMPARE_WITH_TIMEOUT(rt1()->geometry(), QRect(QPoint(0, 0), view->size()),
                              testing::WaitMs);

    // After a run the verdict stands above the text, which fills the rest.
    ResultsWindow::showRunResults(m_app->path(), ToolOutcome{ToolOutcome::Kind::Exited, 0, 100});
    CHILD_OR_FAIL(verdict, QLabel, view, QStringLiteral("Outcome"));
    QVERIFY(verdict->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(rt1()->geometry(),
                              QRect(0, verdict->height(), 700, 500 - verdict->height()),
                              testing::WaitMs);
    QVERIFY(verdict->height() > 0);
    ResultsWindow::showMessage(QStringLiteral("not run"));
    QVERIFY(verdict->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(rt1()->geometry(), QRect(QPoint(0, 0), view->size()),
                              testing::WaitMs);
}

void TestDaView::messageInPlaceOfOutput()
{
    QVERIFY(writeBytes(m_app->outputFile(), "old output\n"));
    ResultsWindow::showMessage(QStringLiteral("The tool was not run."));
    QVERIFY(ResultsWindow::instance()->isVisible());
    QCOMPARE(resultsText(), QStringLiteral("The tool was not run."));
}

void TestDaView::textForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("Fehler: ungültig\n")
                           << QStringLiteral("Fehler: ungültig\n");
    QTest::newRow("Latin-1") << QByteArray("Fehler: ung\xfcltig\n")
                             << QStringLiteral("Fehler: ungültig\n");
}

void TestDaView::textForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QVERIFY(writeBytes(m_app->outputFile(), bytes));
    ResultsWindow::showResults();
    QCOMPARE(resultsText(), text);
}

// A compiler's '^' marks a column of the line above it: it must stand
// under the same character, which only a fixed-pitch font gives.
void TestDaView::fixedPitchFont()
{
    ResultsWindow::showResults();
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QVERIFY(rt1());
    QCOMPARE(rt1()->font().family(), fixed.family());
    QVERIFY(QFontInfo(rt1()->font()).fixedPitch());
    const QFontMetrics metrics(rt1()->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
             metrics.horizontalAdvance(QStringLiteral("WWWW")));
}

void TestDaView::noteAfterOutput_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("shown");
    const QString line = QStringLiteral("— no exit status: the console was closed after 2.5 s");
    QTest::newRow("output ending in a line end")
        << true << QByteArray("Hello.java:2: error\n")
        << QStringLiteral("Hello.java:2: error\n") + line + QStringLiteral("\n\nNOTE");
    QTest::newRow("output without a last line end")
        << true << QByteArray("partial")
        << QStringLiteral("partial\n") + line + QStringLiteral("\n\nNOTE");
    QTest::newRow("empty output") << true << QByteArray() << line + QStringLiteral("\n\nNOTE");
    QTest::newRow("no output file") << false << QByteArray() << line + QStringLiteral("\n\nNOTE");
}

// A run whose console was closed early shows what the output file holds,
// then the note; the output of an earlier run is not kept.
void TestDaView::noteAfterOutput()
{
    QFETCH(bool, fileThere);
    QFETCH(QByteArray, output);
    QFETCH(QString, shown);
    QVERIFY(writeBytes(m_app->outputFile(), "earlier run\n"));
    ResultsWindow::showResults();
    if (fileThere)
        QVERIFY(writeBytes(m_app->outputFile(), output));
    else
        QVERIFY(QFile::remove(m_app->outputFile()));
    ResultsWindow *view = ResultsWindow::showRunResults(
        m_app->path(), ToolOutcome{ToolOutcome::Kind::ConsoleClosed, 0, 2500},
        QStringLiteral("NOTE"));
    QVERIFY(view->isVisible());
    QCOMPARE(resultsText(), shown);
}

void TestDaView::outputThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("link to an endless device") << "/dev/zero";
}

// Something other than a file at the output file's name neither blocks the
// IDE nor fills its memory: the reload keeps the text it had, and a note
// stands alone.
void TestDaView::outputThatIsNoFile()
{
    QFETCH(QString, kind);
    QVERIFY(writeBytes(m_app->outputFile(), "first run\n"));
    ResultsWindow::showResults();
    QVERIFY(QFile::remove(m_app->outputFile()));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(m_app->outputFile()).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(kind, m_app->outputFile()));

    {
        CHILD_OR_FAIL(reload, QPushButton, ResultsWindow::instance(), QStringLiteral("Command2"));
        reload->click();
    }
    QCOMPARE(resultsText(), QStringLiteral("first run\n"));
    ResultsWindow::showRunResults(m_app->path(), ToolOutcome{ToolOutcome::Kind::Exited, 1, 300});
    QCOMPARE(resultsText(), QStringLiteral("— exit status 1 after 0.3 s"));
}

void TestDaView::textHasAName()
{
    ResultsWindow *view = ResultsWindow::showResults();
    QCOMPARE(accessibleNameOf(view, QStringLiteral("RT1")), QStringLiteral("Results output"));
    QCOMPARE(namelessControls(view), QStringList());
    // A window to a screen reader, named by its title, not a filler.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(view);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Results"));
}

void TestDaView::outcomeAfterOutput_data()
{
    using Kind = ToolOutcome::Kind;
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("success") << QByteArray("done\n") << int(Kind::Exited) << 0
                             << "done\n— exit status 0 after 1.4 s"
                             << "Succeeded";
    QTest::newRow("failure, output without a line end")
        << QByteArray("1 error") << int(Kind::Exited) << 1 << "1 error\n— exit status 1 after 1.4 s"
        << "Failed (exit status 1)";
    QTest::newRow("missing tool") << QByteArray("sh: 1: javac: not found\n") << int(Kind::Exited)
                                  << 127
                                  << "sh: 1: javac: not found\n— exit status 127 after 1.4 s "
                                     "(command not found)"
                                  << "Failed (exit status 127)";
    QTest::newRow("signal") << QByteArray() << int(Kind::Exited) << 137
                            << "— ended by signal 9 (SIGKILL) after 1.4 s"
                            << "Failed (signal 9)";
    QTest::newRow("cancelled") << QByteArray("half\n") << int(Kind::Cancelled) << 0
                               << "half\n— cancelled after 1.4 s"
                               << "Cancelled";
    QTest::newRow("no status recorded") << QByteArray("x\n") << int(Kind::NoStatus) << 0
                                        << "x\n— no exit status was recorded after 1.4 s"
                                        << "No exit status";
}

// The output stays as the tool wrote it; one line after it and the label
// above it say how the tool ended. A reload keeps the line.
void TestDaView::outcomeAfterOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, shown);
    QFETCH(QString, verdict);
    QVERIFY(writeBytes(m_app->outputFile(), output));
    const ToolOutcome outcome{ToolOutcome::Kind(kind), status, 1400};
    ResultsWindow *view = ResultsWindow::showRunResults(m_app->path(), outcome);
    QCOMPARE(resultsText(), shown);
    QCOMPARE(resultsVerdict(), verdict);
    QCOMPARE(view->windowTitle(), QStringLiteral("Results"));
    CHILD_OR_FAIL(reload, QPushButton, view, QStringLiteral("Command2"));
    reload->click();
    QCOMPARE(resultsText(), shown);
    QCOMPARE(readBytes(m_app->outputFile()), output);
}

namespace {

// A run directory with two sources and the output of a compile in it.
struct CompileFixture
{
    QTemporaryDir dir;
    QString bad;
    QString rel;
    QByteArray output;

    bool make()
    {
        bad = dir.filePath(QStringLiteral("Bad.java"));
        rel = dir.filePath(QStringLiteral("pkg/Rel.java"));
        if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("pkg"))))
            return false;
        output = "Compiling\n" +                                              // 0
                 bad.toUtf8() + ":2: error: ';' expected\n" +                 // 1
                 "    int x = 1\n"                                            // 2
                 "             ^\n"                                           // 3
                 "pkg/Rel.java:3: warning: [deprecation] Date(int,int,int)\n" // 4
                 "        new java.util.Date(1, 2, 3);\n"                     // 5
                 "        ^\n"                                                // 6
                 "Missing.java:4: error: cannot find symbol\n"                // 7
                 "Bad.java(1,7) : error J0049: Undefined name 'x'\n"          // 8
                 "Note: Some input files use unchecked operations.\n"         // 9
                 "2 errors\n";                                                // 10
        return writeBytes(bad, "class Bad {\n    int x = 1\n}\n") &&
               writeBytes(
                   rel,
                   "package pkg;\nclass Rel {\n    Object d = new java.util.Date(1, 2, 3);\n}\n");
    }
};

struct Opened
{
    QString file;
    int line = 0;
    int column = 0;
    bool operator==(const Opened &) const = default;
};

// A main window that records what the results window's links ask it to open.
class RecordingHost : public QWidget, public ToolHost
{
public:
    RecordingHost() { setMainWindow(this); }
    ~RecordingHost() override { setMainWindow(nullptr); }
    void openDiagnostic(const QString &file, int line, int column) override
    {
        opened.append({file, line, column});
    }
    QList<Opened> opened;
};

QRect lineRect(ResultsView *text, int line)
{
    return text->positionRect({line, 0});
}

} // namespace

// Each diagnostic that names an existing file, relative ones against the
// run's directory, is drawn as a link; the rest stays plain. The window
// opens at the first one.
void TestDaView::diagnosticsAreLinks()
{
    CompileFixture f;
    QVERIFY(f.make());
    QVERIFY(writeBytes(m_app->outputFile(), f.output));
    ResultsWindow *view =
        ResultsWindow::showRunResults(f.dir.path(), ToolOutcome{ToolOutcome::Kind::Exited, 1, 900});

    const QHash<int, Opened> expected = {
        {1, {f.bad, 2, 14}}, {4, {f.rel, 3, 9}}, {8, {f.bad, 1, 7}}};
    QVERIFY(rt1());
    const int lines = int(rt1()->lineCount());
    QCOMPARE(lines, 12);
    // The links are drawn once the window is up.
    QTRY_VERIFY_WITH_TIMEOUT(!rt1()->lineFormats(1).isEmpty(), testing::WaitMs);
    for (int line = 0; line < lines; ++line) {
        const std::optional<Diagnostic> link = view->linkAt(line);
        const QString block = rt1()->lineText(line);
        const QList<QTextLayout::FormatRange> formats = rt1()->lineFormats(line);
        if (!expected.contains(line)) {
            QVERIFY2(!link, qPrintable(block));
            QVERIFY2(formats.isEmpty(), qPrintable(block));
            continue;
        }
        QVERIFY2(link, qPrintable(block));
        QCOMPARE((Opened{link->file, link->line, link->column}), expected.value(line));
        QCOMPARE(formats.size(), 1);
        QVERIFY(formats.constFirst().format.fontUnderline());
        QCOMPARE(formats.constFirst().length, block.size());
    }
    QCOMPARE(int(rt1()->caret().line), 1);
    QVERIFY(rt1()->viewport()->rect().contains(lineRect(rt1(), 1).center()));
    // Still plain, selectable text.
    QVERIFY(rt1()->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(resultsOutput(), QString::fromUtf8(f.output));
}

void TestDaView::linkFollowsClickAndEnter()
{
    CompileFixture f;
    QVERIFY(f.make());
    QVERIFY(writeBytes(m_app->outputFile(), f.output));
    RecordingHost host;
    const QList<Opened> &opened = host.opened;
    ResultsWindow *view =
        ResultsWindow::showRunResults(f.dir.path(), ToolOutcome{ToolOutcome::Kind::Exited, 1, 900});
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(rt1());
    QWidget *viewport = rt1()->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, lineRect(rt1(), 4).center());
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, testing::WaitMs);
    QCOMPARE(opened.constLast(), (Opened{f.rel, 3, 9}));

    rt1()->setCaret({8, 0});
    QTest::keyClick(rt1(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 2, testing::WaitMs);
    QCOMPARE(opened.constLast(), (Opened{f.bad, 1, 7}));

    // A plain line, Enter on a plain line, and a drag that selects text
    // across a link open nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, lineRect(rt1(), 7).center());
    rt1()->setCaret({9, 0});
    QTest::keyClick(rt1(), Qt::Key_Return);
    const QPoint from = lineRect(rt1(), 1).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(60, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(60, 0));
    QVERIFY(rt1()->hasSelection());
    QCoreApplication::processEvents();
    QCOMPARE(opened.size(), 2);
}

// Without a diagnostic the window opens at its end, where the verdict is.
void TestDaView::opensAtTheEndWithoutDiagnostics()
{
    QByteArray output;
    for (int i = 0; i < 500; ++i)
        output += "line " + QByteArray::number(i) + "\n";
    QVERIFY(writeBytes(m_app->outputFile(), output));
    ResultsWindow *view =
        ResultsWindow::showRunResults(m_app->path(), ToolOutcome{ToolOutcome::Kind::Exited, 0, 10});
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(rt1());
    QVERIFY(rt1()->atEnd());
    QTRY_COMPARE_WITH_TIMEOUT(rt1()->verticalScrollBar()->value(),
                              rt1()->verticalScrollBar()->maximum(), testing::WaitMs);
    QVERIFY(rt1()->verticalScrollBar()->maximum() > 0);
}

void TestDaView::hostileOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QList<int>>("links");
    const QByteArray wide(100000, 'x');
    QTest::newRow("lines of 100,000 characters")
        << wide + "\n" + wide + ":1: error: " + wide + "\nBad.java:2: error: " + wide + "\n"
        << QList<int>{2};
    QTest::newRow("invalid UTF-8")
        << QByteArray("\xff\xfe\xc3(\nBad.java:2: error: x \xff\n") << QList<int>{1};
    QTest::newRow("line past the end of the file")
        << QByteArray("Bad.java:4000: error: x\n") << QList<int>{0};
    QTest::newRow("file that does not exist")
        << QByteArray("Gone.java:1: error: x\n/no/such/Gone.java:1: error: x\n") << QList<int>{};
    QTest::newRow("directory named like a source")
        << QByteArray("pkg:1: error: x\n") << QList<int>{};
    QTest::newRow("carriage returns count as line ends")
        << QByteArray("50%\r100%\r\nBad.java:2: error: x\r\n") << QList<int>{2};
}

// Whatever the tool wrote is shown in full, and only diagnostics of files
// that are there become links, on the lines where they stand.
void TestDaView::hostileOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QList<int>, links);
    CompileFixture f;
    QVERIFY(f.make());
    QVERIFY(writeBytes(m_app->outputFile(), output));
    ResultsWindow *view =
        ResultsWindow::showRunResults(f.dir.path(), ToolOutcome{ToolOutcome::Kind::Exited, 1, 10});
    QVERIFY(rt1());
    QList<int> found;
    for (int line = 0; line < rt1()->lineCount(); ++line) {
        if (view->linkAt(line))
            found.append(line);
    }
    QCOMPARE(found, links);
    QVERIFY(resultsOutput().size() >= output.size() / 2);
    QVERIFY(resultsOutcome().startsWith(QStringLiteral("— exit status 1")));
}

// A screen reader reads the whole output through the text interface, by
// character offsets that count characters, not bytes, and follows the caret
// and the selection.
void TestDaView::screenReaderReadsTheText()
{
    QVERIFY(writeBytes(m_app->outputFile(), "first\nungültig line\nthird"));
    ResultsWindow::showResults();
    QVERIFY(rt1());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(rt1());
    QVERIFY(face);
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Results output"));
    const QString shown = QStringLiteral("first\nungültig line\nthird");
    QCOMPARE(text->characterCount(), int(shown.size()));
    QCOMPARE(text->text(0, text->characterCount()), shown);
    QCOMPARE(text->text(8, 16), QStringLiteral("gültig l"));

    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("ungültig line"));
    QCOMPARE(start, 6);
    QCOMPARE(end, 19);
    QCOMPARE(text->textAfterOffset(9, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("third"));
    QCOMPARE(start, 20);
    QCOMPARE(text->textBeforeOffset(9, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("first"));
    QCOMPARE(start, 0);

    rt1()->setCaret({1, 3});
    QCOMPARE(text->cursorPosition(), 9);
    text->setCursorPosition(21);
    QCOMPARE(rt1()->caret(), (ResultsView::Position{2, 1}));
    QCOMPARE(text->selectionCount(), 0);
    text->setSelection(0, 2, 9);
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 2);
    QCOMPARE(end, 9);
    QCOMPARE(rt1()->selectedText(), QStringLiteral("rst\nung"));
}

// The caret moves by the keyboard through lines and to either end; Shift
// selects, Ctrl+C and the context menu's Copy put the selection on the
// clipboard as the lines read.
void TestDaView::keyboardCaretAndCopy()
{
    QByteArray output;
    for (int i = 0; i < 200; ++i)
        output += "line " + QByteArray::number(i) + "\r\n";
    QVERIFY(writeBytes(m_app->outputFile(), output));
    ResultsWindow *view = ResultsWindow::showResults();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(rt1());
    rt1()->setFocus();
    QVERIFY(rt1()->atEnd());
    QTest::keyClick(rt1(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(rt1()->caret(), (ResultsView::Position{0, 0}));
    QCOMPARE(rt1()->verticalScrollBar()->value(), 0);
    QTest::keyClick(rt1(), Qt::Key_Down);
    QTest::keyClick(rt1(), Qt::Key_Right);
    QCOMPARE(rt1()->caret(), (ResultsView::Position{1, 1}));
    QTest::keyClick(rt1(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(rt1(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(rt1()->selectedText(), QStringLiteral("ine 1\nline 2"));
    QApplication::clipboard()->clear();
    QTest::keyClick(rt1(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ine 1\nline 2"));

    QTest::keyClick(rt1(), Qt::Key_PageDown);
    QVERIFY(!rt1()->hasSelection());
    QVERIFY(rt1()->caret().line > 2);
    QVERIFY(rt1()->verticalScrollBar()->value() > 0);
    QVERIFY(rt1()->viewport()->rect().contains(rt1()->positionRect(rt1()->caret()).center()));
    QTest::keyClick(rt1(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(rt1()->atEnd());
    QCOMPARE(rt1()->verticalScrollBar()->value(), rt1()->verticalScrollBar()->maximum());
    QTest::keyClick(rt1(), Qt::Key_PageUp);
    QVERIFY(rt1()->caret().line < 200);
    QVERIFY(rt1()->viewport()->rect().contains(rt1()->positionRect(rt1()->caret()).center()));

    // The context menu's Copy, once the selection is all.
    QTest::keyClick(rt1(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QTimer::singleShot(0, [] {
        QWidget *popup = QApplication::activePopupWidget();
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')) == QLatin1String("Copy"))
                action->trigger();
        }
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10),
                                rt1()->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(rt1()->viewport(), &menuEvent);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), rt1()->text(), testing::WaitMs);
    QVERIFY(rt1()->text().startsWith(QStringLiteral("line 0\nline 1\n")));
}

// A line far wider than the view wraps into rows of the view's width, laid
// out only where they are shown; the caret walks through its rows.
void TestDaView::lineLongerThanTheView()
{
    const QByteArray wide(300000, 'x');
    QVERIFY(writeBytes(m_app->outputFile(), "top\n" + wide + "\nend"));
    ResultsWindow *view = ResultsWindow::showResults();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(rt1());
    QCOMPARE(int(rt1()->lineCount()), 3);
    QCOMPARE(rt1()->lineText(1).size(), qsizetype(wide.size()));
    QTest::keyClick(rt1(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(rt1(), Qt::Key_Down);
    const QRect first = rt1()->positionRect(rt1()->caret());
    QVERIFY(!first.isEmpty());
    QTest::keyClick(rt1(), Qt::Key_Down);
    QCOMPARE(int(rt1()->caret().line), 1);
    const qsizetype columns = rt1()->caret().column;
    QVERIFY(columns > 10 && columns < 1000);
    // The next row of the same line, right below, at the left edge.
    const QRect second = rt1()->positionRect(rt1()->caret());
    QCOMPARE(second.left(), first.left());
    QCOMPARE(second.top(), first.bottom() + 1);
    QVERIFY(second.right() < rt1()->viewport()->width());
    // Row by row the caret reaches the end of the line, and the line after.
    QTest::keyClick(rt1(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(rt1()->caret(), (ResultsView::Position{2, 3}));
    QTest::keyClick(rt1(), Qt::Key_Up);
    QCOMPARE(int(rt1()->caret().line), 1);
    QVERIFY(rt1()->caret().column > wide.size() - columns);
    QVERIFY(rt1()->viewport()->rect().contains(rt1()->positionRect(rt1()->caret()).center()));
    // The scroll bar moves through the rows of the line too.
    QScrollBar *bar = rt1()->verticalScrollBar();
    QVERIFY(bar->maximum() > wide.size() / columns - 100);
    bar->setValue(51);
    QCOMPARE(rt1()->positionAt(QPoint(1, 1)), (ResultsView::Position{1, 50 * columns}));
}

void TestDaView::everyCharacterWithinTheView_data()
{
    QTest::addColumn<QByteArray>("line");
    QByteArray letters;
    for (int i = 0; i < 700; ++i)
        letters += char('a' + i % 26);
    QTest::newRow("letters wrapped into rows") << letters;
    // javac shows the source line as it is, tabs and all, with its '^' line
    // under it.
    QTest::newRow("tabs of a compiler's source line")
        << QByteArray("\t\tint x = \"not an int\";\t// ") + letters.left(120);
    QByteArray columns;
    for (char c = 'a'; c <= 'z'; ++c)
        columns += c + QByteArray("\t");
    QTest::newRow("tab-separated columns") << columns + "END";
    QTest::newRow("control characters and NUL")
        << QByteArray("\x1b[1mbold\x1b[0m\x01\x02") + QByteArray(3, '\0') + letters.left(100);
    // Characters of other fonts, wider than a column where such a font is
    // installed, and characters outside the BMP.
    QTest::newRow("wide and astral characters")
        << QString(QStringLiteral("\u6f22\u5b57\U0001D400\u2E3B\uFDFD")).repeated(30).toUtf8();
}

// Every character of a line that wraps is drawn whole inside the view: no
// row reaches beyond the right edge, where there is no scroll bar to see it.
void TestDaView::everyCharacterWithinTheView()
{
    QFETCH(QByteArray, line);
    QVERIFY(writeBytes(m_app->outputFile(), "top\n" + line + "\nend"));
    ResultsWindow *view = ResultsWindow::showResults();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(rt1());
    const QString text = rt1()->lineText(1);
    const QFontMetricsF metrics(rt1()->font());
    const qreal right = rt1()->viewport()->width();
    for (qsizetype column = 0; column < text.size(); ++column) {
        rt1()->setCaret({1, column});
        rt1()->ensureCaretVisible();
        const QRect at = rt1()->positionRect({1, column});
        QVERIFY2(!at.isEmpty(), qPrintable(QStringLiteral("column %1 not shown").arg(column)));
        const QChar c = text.at(column);
        if (c.isLowSurrogate())
            continue;
        const QString drawn = c.isHighSurrogate()      ? text.mid(column, 2)
                              : c == QLatin1Char('\t') ? QStringLiteral(" ")
                                                       : QString(c);
        const qreal end = at.left() + metrics.horizontalAdvance(drawn);
        QVERIFY2(
            end <= right + 0.5,
            qPrintable(
                QStringLiteral("column %1 ends at %2, beyond %3").arg(column).arg(end).arg(right)));
    }
}

// The bytes shown are the bytes read: a tool that cuts or extends its
// output file changes nothing until the next reload, which shows the file
// as it then is.
void TestDaView::fileChangedAfterTheReload()
{
    QVERIFY(writeBytes(m_app->outputFile(), "one\ntwo\nthree\n"));
    ResultsWindow *view = ResultsWindow::showResults();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(writeBytes(m_app->outputFile(), "o"));
    rt1()->viewport()->repaint();
    QCOMPARE(resultsText(), QStringLiteral("one\ntwo\nthree\n"));
    rt1()->setCaret({2, 5});
    CHILD_OR_FAIL(reload, QPushButton, view, QStringLiteral("Command2"));
    reload->click();
    rt1()->viewport()->repaint();
    QCOMPARE(resultsText(), QStringLiteral("o"));
    QCOMPARE(rt1()->caret(), (ResultsView::Position{0, 0}));
    QVERIFY(writeBytes(m_app->outputFile(), "o\nmore\n"));
    reload->click();
    QCOMPARE(resultsText(), QStringLiteral("o\nmore\n"));
}

QTEST_MAIN(TestDaView)
#include "tst_resultswindow.moc"
