// SPDX-License-Identifier: MIT
// Editor benchmark: opening a 65,000-byte source to the window shown, saving
// it, Find Next through it to the not-found message, and the latency from a
// keystroke to the repaint in a 1 MB document, without and with its recovery
// copy being kept, and what that copy costs the GUI thread, and the keys that
// indent or look for a matching bracket; both sources are
// .java files, so the Java colours and the line-number margin are part of
// every figure. Last, a compile's 1,000 messages placed as marks in the 1 MB
// document, and typing with them on.
//
// Run on a display, e.g.:  xvfb-run -a build/bench/editor/bench_editor
// It uses private XDG directories of its own, never the user's.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/core/documentlines.h"
#include "editor/core/recoverystore.h"
#include "editor/core/recoverywriter.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "editor/replacedialog.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace corvane;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The value below which p percent of the samples lie.
double percentile(std::vector<double> v, int p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * std::size_t(p) / 100)];
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The time this thread has run, in ms: unlike the clock, it leaves out the
// time other programs of a busy machine had the core.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QByteArray javaSource(qsizetype size)
{
    QByteArray out;
    int n = 0;
    while (out.size() < size)
        out +=
            "    public void method" + QByteArray::number(n++) + "() { return; } // class body\r\n";
    out.truncate(size - 2);
    return out + "\r\n";
}

// Counts repaints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const QString source = home.filePath(QStringLiteral("Big.java"));
    const QString huge = home.filePath(QStringLiteral("Huge.java"));
    {
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        f.write(javaSource(65000));
        QFile g(huge);
        g.open(QIODevice::WriteOnly);
        g.write(javaSource(1024 * 1024));
    }

    SettingsStore store(home.filePath(QStringLiteral("settings.ini")));
    Startup startup(store);
    startup.run(QString());
    Editor &editor = startup.mainForm().editor();
    (void)QTest::qWaitForWindowExposed(&startup.mainForm());

    std::vector<double> openMs, saveMs, findMs;
    int findSteps = 0;
    bool coloured = true;
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer t;
        t.start();
        editor.OpenRequestPath = source;
        editor.OpenRequestedFile(false);
        DocumentWindow *w = editor.openWindows().last();
        coloured = coloured && w->highlighter();
        (void)QTest::qWaitForWindowExposed(w);
        QCoreApplication::processEvents();
        openMs.push_back(ms(t));

        t.restart();
        editor.SaveDocument(source, w);
        saveMs.push_back(ms(t));

        // Find Next from the top to the not-found message, answered at once.
        editor.search().FindText = QStringLiteral("method1");
        editor.search().FindDirection = 1;
        w->textBox()->moveCursor(QTextCursor::Start);
        bool notFound = false;
        int steps = 0;
        t.restart();
        while (!notFound && steps < 100000) {
            QTimer::singleShot(0, [&notFound] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    notFound = true;
                    box->accept();
                }
            });
            editor.FindNext();
            ++steps;
        }
        findMs.push_back(ms(t));
        findSteps = steps;
        editor.table().state(w->slot()).Changed = false;
        w->close();
        QCoreApplication::processEvents();
    }

    // Typing into a 1 MB document (the recent-file command has no size limit).
    DocumentWindow *big = editor.LoadIntoNewWindow(huge);
    coloured = coloured && big->highlighter();
    (void)QTest::qWaitForWindowExposed(big);
    big->textBox()->setFocus();
    big->textBox()->moveCursor(QTextCursor::End);
    PaintCounter counter;
    big->textBox()->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    // To the repaint, and on until the bracket search that follows every
    // keystroke once the colours are done has run too.
    const auto typeKey = [&](Qt::Key key = Qt::Key_A) {
        const int before = counter.paints;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(big->textBox(), key);
        while (counter.paints == before && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        return ms(t);
    };

    // The recovery copy of the same document: what the GUI thread pays when a
    // copy is due (taking the text and handing it over).
    RecoveryStore recovery(home.filePath(QStringLiteral("state/corvane/recovery")));
    RecoveryWriter writer(&recovery, [big] {
        RecoveryCopy copy;
        copy.title = big->windowTitle();
        copy.form = big->form();
        copy.text = big->text();
        return RecoveryWriter::Snapshot{copy, {}};
    });
    // The same as the document window hands its copy over: only the raw
    // text taken here, its block separators made line ends on the worker.
    RecoveryWriter rawWriter(&recovery, [big] { return big->recoverySnapshot(); });
    std::vector<double> rawHandOverCpuMs;
    for (int run = 0; run < 20; ++run) {
        rawWriter.changed();
        const double cpu = threadCpuMs();
        rawWriter.flush();
        rawHandOverCpuMs.push_back(threadCpuMs() - cpu);
        QSignalSpy written(&rawWriter, &RecoveryWriter::copyWritten);
        (void)written.wait(10000);
    }
    rawWriter.dropCopy();

    std::vector<double> takeMs, handOverMs, handOverCpuMs;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer t;
        t.start();
        const QString text = big->text();
        takeMs.push_back(ms(t));

        writer.changed();
        const double cpu = threadCpuMs();
        t.restart();
        writer.flush();
        handOverMs.push_back(ms(t));
        handOverCpuMs.push_back(threadCpuMs() - cpu);
        QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
        (void)written.wait(10000);
    }

    // Keystrokes without and with the writer told of every change (and
    // writing copies while they go on), in turns of 20, so that both see the
    // same load of the machine.
    writer.setDelays(100, 500);
    QSignalSpy writtenWhileTyping(&writer, &RecoveryWriter::copyWritten);
    std::vector<double> keyMs, keyWithCopiesMs;
    for (int turn = 0; turn < 20; ++turn) {
        const bool withCopies = turn % 2 == 1;
        if (withCopies)
            QObject::connect(big->textBox()->document(), &QTextDocument::contentsChanged, &writer,
                             &RecoveryWriter::changed);
        for (int i = 0; i < 20; ++i)
            (withCopies ? keyWithCopiesMs : keyMs).push_back(typeKey());
        if (withCopies) {
            QObject::disconnect(big->textBox()->document(), nullptr, &writer, nullptr);
            writer.flush();
        }
    }
    writer.dropCopy();

    // Keys that do more than insert themselves: Enter, which works out the
    // new line's indentation, and ')' with no partner, whose bracket search
    // reads back through the whole megabyte to the top. Each taken back
    // again, so that the document stays the same.
    const auto typeAndUndo = [&](Qt::Key key) {
        const double took = typeKey(key);
        big->textBox()->undo();
        QCoreApplication::processEvents();
        return took;
    };
    std::vector<double> enterMs, bracketMs, searchMs;
    for (int i = 0; i < 50; ++i) {
        enterMs.push_back(typeAndUndo(Qt::Key_Return));
        bracketMs.push_back(typeAndUndo(Qt::Key_ParenRight));
    }
    // The search itself, which such a long document runs once the typing
    // pauses.
    QTest::keyClick(big->textBox(), Qt::Key_ParenRight);
    const QTextCursor caret = big->textBox()->textCursor();
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        const auto match = findMatchingBracket(TextDocumentLines(big->textBox()->document()),
                                               {caret.blockNumber(), caret.positionInBlock()});
        searchMs.push_back(ms(t));
        if (!match || match->partner)
            std::printf("the bracket search did not go as expected\n");
    }
    big->textBox()->undo();
    // A compile's 1,000 messages about the 1 MB document: placing their
    // marks in the window (underlines, margin), then typing with them on.
    QList<SourceMessage> messages;
    const int lines = big->textBox()->document()->blockCount();
    for (int i = 0; i < 1000; ++i)
        messages.append({huge, 1 + i * (lines / 1000), 9, MarkSeverity::Error,
                         QStringLiteral("cannot find symbol\nsymbol:   variable x")});
    std::vector<double> marksMs;
    for (int run = 0; run < 9; ++run) {
        big->setCompilerMarks({});
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        big->setCompilerMarks(messages);
        marksMs.push_back(ms(t));
    }
    const qsizetype placed = big->compilerMarks().size();
    QCoreApplication::processEvents();
    std::vector<double> keyWithMarksMs;
    for (int i = 0; i < 50; ++i)
        keyWithMarksMs.push_back(typeKey());
    editor.table().state(big->slot()).Changed = false;

    // Replace All of 10,000 matches in a 1 MB document through the Replace
    // dialog's command: the edit, the colours of the changed lines and the
    // one undo step, as the user waits for them.
    const QString many = home.filePath(QStringLiteral("Many.java"));
    {
        QByteArray text;
        text.reserve(1 << 20);
        for (int i = 0; i < 10000; ++i)
            text += "        int value" + QByteArray::number(i) +
                    " = foo + 1; // one line of a hundred characters, more or less, to fill it.\n";
        QFile f(many);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    DocumentWindow *replaced = editor.LoadIntoNewWindow(many);
    (void)QTest::qWaitForWindowExposed(replaced);
    QCoreApplication::processEvents();
    editor.showReplaceDialog();
    auto *findWhat = startup.mainForm().findChild<QLineEdit *>(QStringLiteral("txtFind"));
    auto *replaceWith = startup.mainForm().findChild<QLineEdit *>(QStringLiteral("txtReplace"));
    auto *replaceAll = startup.mainForm().findChild<QPushButton *>(QStringLiteral("cmdReplaceAll"));
    std::vector<double> replaceAllMs;
    if (findWhat && replaceWith && replaceAll) {
        findWhat->setText(QStringLiteral("foo"));
        replaceWith->setText(QStringLiteral("bar"));
        for (int run = 0; run < 9; ++run) {
            startup.mainForm().mdiArea()->setActiveSubWindow(replaced);
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            replaceAll->click();
            QCoreApplication::processEvents();
            replaceAllMs.push_back(ms(t));
            replaced->textBox()->undo();
            QCoreApplication::processEvents();
        }
    }
    const bool allReplaced = !replaceAllMs.empty() && editor.replaceDialog() &&
                             editor.replaceDialog()->message().contains(QStringLiteral("10000"));
    const QString replaceMessage =
        editor.replaceDialog() ? editor.replaceDialog()->message() : QString();
    editor.table().state(replaced->slot()).Changed = false;

    std::printf("Java colours %s\n", coloured ? "on" : "OFF (figures are without them)");
    std::printf("editor, 65,000-byte source, median of 10 runs\n");
    std::printf("  open to window shown: %7.2f ms (goal < 50 ms)\n", median(openMs));
    std::printf("  save:                 %7.2f ms (goal < 50 ms)\n", median(saveMs));
    std::printf("  Find Next through it: %7.2f ms for %d steps to the not-found message\n",
                median(findMs), findSteps);
    std::printf("1 MB document, keystroke to repaint, of 200: median %.2f ms, 90th percentile "
                "%.2f ms (goal: median < 4 ms)\n",
                median(keyMs), percentile(keyMs, 90));
    std::printf("1 MB document, recovery copy on the GUI thread, median of 20: take the text "
                "%.2f ms; hand it to the writer (text taken included) %.2f ms of the thread's "
                "time, %.2f ms on the clock (goal < 2 ms)\n",
                median(takeMs), median(handOverCpuMs), median(handOverMs));
    std::printf("  as the document window hands it over (raw text taken, finished on the "
                "worker): %.2f ms of the thread's time (goal < 2 ms)\n",
                median(rawHandOverCpuMs));
    std::printf("1 MB document, keystroke to repaint with the recovery writer told of every "
                "change, of 200 taken in turns with the ones above (%d copies written "
                "meanwhile): median %.2f ms, 90th percentile %.2f ms\n",
                int(writtenWhileTyping.count()), median(keyWithCopiesMs),
                percentile(keyWithCopiesMs, 90));
    std::printf("1 MB document, Enter with its indentation, of 50: median %.2f ms, 90th "
                "percentile %.2f ms (goal < 4 ms)\n",
                median(enterMs), percentile(enterMs, 90));
    std::printf("1 MB document, ')' with no partner, keystroke to repaint, of 50: median %.2f "
                "ms, 90th percentile %.2f ms (goal: median < 4 ms)\n",
                median(bracketMs), percentile(bracketMs, 90));
    std::printf("  its bracket search through the whole text, run once the typing pauses, "
                "median of 20: %.2f ms\n",
                median(searchMs));
    std::printf("1 MB document, 1,000 compiler messages: %.2f ms to place %lld marks in the "
                "window, median of 9 (goal < 50 ms); keystroke to repaint with them on, of 50: "
                "median %.2f ms (goal < 4 ms)\n",
                median(marksMs), qlonglong(placed), median(keyWithMarksMs));
    if (allReplaced)
        std::printf("1 MB document, Replace All of 10,000 matches through the dialog's command "
                    "(colours and the undo step included), median of 9: %.2f ms (goal < 200 ms)\n",
                    median(replaceAllMs));
    else
        std::printf("Replace All did not replace 10,000 matches: %s\n", qPrintable(replaceMessage));
    return 0;
}
