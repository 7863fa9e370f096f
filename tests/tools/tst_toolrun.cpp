// SPDX-License-Identifier: MIT
// The run protocol end to end across real processes: the compile dialogs,
// mulvane, a real xterm console, stand-in tools and the real javac, the
// results window, Cancel, and the failures that must not leave the IDE
// waiting.
#include "toolstest.h"
#include "windowmanager.h"

#include "platform/desktop/process.h"
#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"
#include "tools/core/kitsettings.h"
#include "tools/core/shellquote.h"
#include "tools/javaccompiledialog.h"
#include "tools/jvccompiledialog.h"
#include "tools/resultsview.h"
#include "tools/resultswindow.h"
#include "tools/toolrunner.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

#include <csignal>

using namespace corvane;
using namespace toolstest;
using testing::textOf;

namespace {

// Looks the button up by its object name and returns null when the dialog has none, so callers
// must check the result before clicking.
QPushButton *buttonOf(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

// Clicks "Compile" once the dialog runs modally; returns the dialog's result.
int compileModally(QDialog *dialog)
{
    // The timer fires only after exec() below has entered the dialog's modal loop, so the click
    // happens while the dialog runs modally. Clicking before exec() would run the compile with no
    // loop to return from.
    QTimer::singleShot(0, dialog, [dialog] {
        // When no button is named "Command8", rejecting ends exec() at once. Without this the test
        // would hang in a modal loop that nothing closes.
        if (QPushButton *compile = buttonOf(dialog, "Command8"))
            compile->click();
        else
            dialog->reject();
    });
    // Returns QDialog::Accepted or QDialog::Rejected, which is whatever the dialog set when it
    // closed during or after the run.
    return dialog->exec();
}

} // namespace

// Each private slot is one QtTest case. init() and cleanup() run around every case and every data
// row, so each row starts from freshly set-up tools and a fresh kit path.
class TestToolRun : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any case. Every case needs an X display, a registered server and an xterm
    // on PATH, so the whole run fails early when any of these is absent.
    void initTestCase();
    void init();
    void cleanup();

    void standInCompile_data();
    void standInCompile();
    void earlierCompletionWindowIsNotOurs();
    void cancelLeavesEndlessTool();
    void consoleClosedEarly();
    void runThatCannotStart_data();
    void runThatCannotStart();
    void missingXterm();
    void largeOutput();
    void realJavac_data();
    void realJavac();
    void exitStatus_data();
    void exitStatus();
    void killClosesOnlyTheJvcBatchWindow();
    void consolePaste_data();
    void consolePaste();

private:
    // Set up in init() and torn down in cleanup(), so nothing a case writes survives into the next
    // case.
    ToolFixture m_fx;
};

void TestToolRun::initTestCase()
{
    QVERIFY(desktop::displayAvailable());
    QVERIFY(registerServer());
    // xterm has to be found because the runs open their console in it; missingXterm hides it only
    // for the length of its own scope.
    QVERIFY(!desktop::findProgram(QStringLiteral("xterm")).isEmpty());
}

void TestToolRun::init()
{
    QVERIFY(m_fx.setUp());
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javac"), RecordingTool));
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/jvc"), RecordingTool));
    // The trailing slash is part of the setting: the tool path is formed by appending a name to
    // it, which the Text2 check in standInCompile expects to equal kit + "/javac" or kit + "/jvc".
    kitSettings().JSDKPath = m_fx.kit + QLatin1Char('/');
    kitSettings().MSDKPath = m_fx.kit + QLatin1Char('/');
}

void TestToolRun::cleanup()
{
    m_fx.tearDown();
}

void TestToolRun::standInCompile_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("subdir");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("argument"); // what the tool gets for the source

    // These are the switches each dialog puts in its command line by default. The expected Text2
    // text and the recorded argument list are both built from them.
    const QStringList javac = {QStringLiteral("-g"), QStringLiteral("-O"),
                               QStringLiteral("-verbose")};
    const QStringList jvc = {QStringLiteral("/g"), QStringLiteral("/x-"), QStringLiteral("/O"),
                             QStringLiteral("/verbose"), QStringLiteral("/w2")};
    QTest::newRow("javac, plain") << "JJVComp"
                                  << "src"
                                  << "Hello.java" << false << javac << "Hello.java";
    QTest::newRow("jvc, plain") << "JVComp"
                                << "src"
                                << "Hello.java" << false << jvc << "Hello.java";
    QTest::newRow("javac, with a window manager") << "JJVComp"
                                                  << "src"
                                                  << "Hello.java" << true << javac << "Hello.java";
    QTest::newRow("blank in name") << "JJVComp"
                                   << "src"
                                   << "a b.java" << false << javac << "a b.java";
    // The name holds a shell command substitution that would create a file named pwned if a shell
    // ran it. The final checks require that no such file exists in either the source directory or
    // the root.
    QTest::newRow("command in name")
        << "JJVComp"
        << "src"
        << "$(touch pwned).java" << false << javac << "$(touch pwned).java";
    // A quote and a semicolon in the directory name must survive the change into that directory.
    // The pwd record has to equal the full path exactly.
    QTest::newRow("quote and semicolon in directory")
        << "JVComp"
        << "it's; touch pwned"
        << "Hello.java" << false << jvc << "Hello.java";
    // A leading "@" could make the tool read the name as an options file. The expected argument is
    // "./@x.java", so the run must prefix "./" to the source name.
    QTest::newRow("name of a file of options") << "JJVComp"
                                               << "src"
                                               << "@x.java" << false << javac << "./@x.java";
    // A leading "-" would read as a switch, so here too the tool must receive the name with "./"
    // in front.
    QTest::newRow("name like an option") << "JVComp"
                                         << "src"
                                         << "-x.java" << false << jvc << "./-x.java";
}

// The dialog closes, the console closes by itself, the tool saw exactly one
// source argument in the source's directory, and the results window shows
// both of the tool's output streams.
void TestToolRun::standInCompile()
{
    QFETCH(QString, dialog);
    QFETCH(QString, subdir);
    QFETCH(QString, source);
    QFETCH(bool, windowManager);
    QFETCH(QStringList, switches);
    QFETCH(QString, argument);

    // With windowManager false the object is never started. The row with a window manager checks
    // that the same run protocol holds when one manages the console.
    testing::WindowManager wm;
    if (windowManager)
        QVERIFY(wm.start());
    const QString dir = m_fx.makeDir(subdir);
    QVERIFY(writeBytes(dir + QLatin1Char('/') + source, "class Hello {}\n"));

    // The three text fields are checked before compiling. Text1(0) holds the bare file name, Text4
    // holds the directory with a trailing slash, and Text2 holds the full command line.
    auto dlg = makeDialog(dialog, dir + QLatin1Char('/') + source);
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text1(0)")), source);
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text4")), dir + QLatin1Char('/'));
    const QString tool = m_fx.kit + (dialog == QLatin1String("JVComp") ? QStringLiteral("/jvc")
                                                                       : QStringLiteral("/javac"));
    // Worked example for "blank in name": the command is shellQuote(kit/javac), then "-g -O
    // -verbose", then shellQuote("a b.java"), then " >" followed by the quoted output file. Only
    // the source and the tool path are quoted; the switches are plain words.
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text2")),
             shellQuote(tool) + QLatin1Char(' ') + switches.join(QLatin1Char(' ')) +
                 QLatin1Char(' ') + shellQuote(source) + QStringLiteral(" >") +
                 shellQuote(m_fx.app->outputFile()));

    QCOMPARE(compileModally(dlg.get()), int(QDialog::Accepted));
    QVERIFY(!dlg->isVisible());

    // The recording tool is expected to write its argument count and then one argument per line.
    // For javac with Hello.java the count is 3 + 1, so the file must read
    // "4\n-g\n-O\n-verbose\nHello.java\n".
    const QStringList args =
        QStringList{QString::number(switches.size() + 1)} + switches + QStringList{argument};
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/args"))),
             args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/pwd"))),
             dir + QLatin1Char('\n'));
    QCOMPARE(readBytes(m_fx.app->outputFile()), QByteArray("stand-in output\nstand-in error\n"));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    QCOMPARE(resultsOutput(), QStringLiteral("stand-in output\nstand-in error\n"));
    // The elapsed time after the prefix varies from run to run, so only the start of the outcome
    // line is compared.
    QVERIFY2(resultsOutcome().startsWith(QStringLiteral("— exit status 0 after ")),
             qPrintable(resultsOutcome()));
    QCOMPARE(resultsVerdict(), QStringLiteral("Succeeded"));
    // ToolTaskId is read as the process id of the run's console. It must be set after a run, and
    // the following checks wait on it.
    QVERIFY(ToolTaskId > 0);
    // The finished console must close on its own within Long. The wait ends only once no window
    // with this title is left.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 0, Long);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop::processAlive(ToolTaskId), Long);
    QVERIFY(!QFile::exists(dir + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("pwned"))));
}

// A console left open by an earlier run (the run dialogs never close theirs)
// is titled "Finished - temp1" too: it neither ends the wait nor is closed.
void TestToolRun::earlierCompletionWindowIsNotOurs()
{
    const QString first = m_fx.makeDir(QStringLiteral("first"));
    // RunToolNoWait returns at once with outcome Finished and leaves its console open. That
    // console carries the same title the compile run will produce later.
    const RunResult earlier =
        RunToolNoWait(QStringLiteral("echo earlier"), first + QLatin1Char('/'));
    QCOMPARE(int(earlier.outcome), int(RunOutcome::Finished));
    // The id is saved now because the next run overwrites ToolTaskId. The saved value is needed to
    // tell the two consoles apart at the end.
    const qint64 earlierConsole = ToolTaskId;
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 1, Long);
    // A console that runs a program for the user is shown, not minimised.
    const QByteArray consoleLine =
        readBytes(QStringLiteral("/proc/%1/cmdline").arg(earlierConsole));
    // /proc/<pid>/cmdline separates arguments with NUL bytes. The first field is the program that
    // was run, and no later field may be -iconic.
    QVERIFY2(consoleLine.split('\0').constFirst().endsWith("xterm"), consoleLine.constData());
    QVERIFY2(!consoleLine.split('\0').contains("-iconic"), consoleLine.constData());

    // This tool takes a moment: a wait that ended at once would show no output.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javac"), "sleep 1\necho late output\n"));
    const QString dir = m_fx.makeDir(QStringLiteral("second"));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    QCOMPARE(compileModally(dlg.get()), int(QDialog::Accepted));
    QCOMPARE(resultsOutput(), QStringLiteral("late output\n"));
    // A new console must have been started for the compile, not the earlier one reused.
    QVERIFY(ToolTaskId != earlierConsole);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop::processAlive(ToolTaskId), Long);
    // The earlier console must still be running and its window must still be present: the compile
    // run may close only its own console.
    QVERIFY(desktop::processAlive(earlierConsole));
    QCOMPARE(windowsTitled(QStringLiteral("Finished - temp1")), 1);
}

// Cancel/Exit during the wait closes the dialog and the console, ends the
// tool, and the results window says the run was cancelled; while the run
// waits, the run buttons are off and the progress bar moves.
void TestToolRun::cancelLeavesEndlessTool()
{
    // The script records its own pid, then replaces itself with an endless sleep. The pid file
    // therefore names the process that has to die after Cancel.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javac"),
                        "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 100000\n"));
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    QDialog *d = dlg.get();
    CHILD_OR_FAIL(bar, QProgressBar, d, QStringLiteral("ProgressBar1"));
    CHILD_OR_FAIL(compile, QPushButton, d, QStringLiteral("Command8"));
    CHILD_OR_FAIL(paste, QPushButton, d, QStringLiteral("Command6"));
    CHILD_OR_FAIL(cancel, QPushButton, d, QStringLiteral("Command1"));

    const QString pidFile = m_fx.kit + QStringLiteral("/pid");
    // These values are filled in inside the timer callback while the modal loop runs, and are
    // checked only after exec() returns. They start at true and 0, so a callback that never fired
    // fails the checks.
    bool compileEnabled = true, pasteEnabled = true;
    int maximum = 0;
    QTimer watcher;
    watcher.setInterval(20);
    // The callback waits until the tool has started, shown by the pid file, and the progress bar
    // has moved above 0. Only then does it record the button states and the bar maximum and click
    // Cancel, all during the wait.
    connect(&watcher, &QTimer::timeout, d, [&] {
        if (!QFile::exists(pidFile) || bar->value() <= 0)
            return;
        watcher.stop();
        compileEnabled = compile->isEnabled();
        pasteEnabled = paste->isEnabled();
        maximum = bar->maximum();
        cancel->click();
    });
    watcher.start();
    // Cancel closes the dialog as rejected, unlike a completed run, which is accepted.
    QCOMPARE(compileModally(d), int(QDialog::Rejected));

    QVERIFY(!compileEnabled);
    QVERIFY(!pasteEnabled);
    // The test expects a fixed maximum of 500 on the progress bar during a wait.
    QCOMPARE(maximum, 500);
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    QVERIFY2(resultsOutcome().startsWith(QStringLiteral("— cancelled after ")),
             qPrintable(resultsText()));
    QCOMPARE(resultsVerdict(), QStringLiteral("Cancelled"));
    // The file holds the shell's pid as text. Trimming removes the newline before the text is
    // converted to a number.
    const qint64 toolPid = readBytes(pidFile).trimmed().toLongLong();
    QVERIFY(toolPid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop::processAlive(toolPid), Long);
    // Both the tool and its console must end. The check waits for each in turn and then requires
    // that no window titled temp1 is left.
    QTRY_VERIFY_WITH_TIMEOUT(!desktop::processAlive(ToolTaskId), Long);
    QCOMPARE(windowsTitled(QStringLiteral("temp1")), 0);
}

// The user closes the console while the tool still runs: the dialog closes
// and the results window shows what the tool wrote so far, then the note.
void TestToolRun::consoleClosedEarly()
{
    // The tool writes one line to each stream, records its pid, then sleeps forever. The console
    // can then be closed while the tool is provably still running.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javac"), "echo partial output\n"
                                                             "echo partial error >&2\n"
                                                             "echo $$ > \"$(dirname \"$0\")/pid\"\n"
                                                             "exec sleep 100000\n"));
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    QDialog *d = dlg.get();

    const QString pidFile = m_fx.kit + QStringLiteral("/pid");
    QTimer closer;
    closer.setInterval(20);
    // Only windows owned by this run's console process are closed, because other windows titled
    // temp1 may exist. The timer keeps firing until exec() returns, so the close request is
    // repeated.
    connect(&closer, &QTimer::timeout, d, [&] {
        if (!QFile::exists(pidFile))
            return;
        // As the user's close box does; an xterm that is still coming up
        // may miss the first request, so ask until it is gone.
        const QList<desktop::WindowId> windows =
            desktop::findWindowsByTitle(QStringLiteral("temp1"));
        for (const desktop::WindowId w : windows) {
            if (desktop::windowProcessId(w) == ToolTaskId)
                desktop::closeWindow(w);
        }
    });
    closer.start();
    // The closer is stopped right after the modal loop ends, so it cannot close windows during the
    // checks that follow.
    const int result = compileModally(d);
    closer.stop();
    const qint64 toolPid = readBytes(pidFile).trimmed().toLongLong();
    // Closing the console does not necessarily end the sleep. Killing the leftover process keeps
    // it from outliving the case; this happens before the checks so that a failed check cannot
    // skip it.
    if (toolPid > 0 && desktop::processAlive(toolPid))
        ::kill(static_cast<pid_t>(toolPid), SIGKILL);

    // A console closed by the user still ends the run as accepted, not as cancelled.
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    const QString shown = resultsText();
    QVERIFY2(shown.startsWith(QStringLiteral("partial output\npartial error\n— no exit status: "
                                             "the console was closed after ")),
             qPrintable(shown));
    QCOMPARE(resultsVerdict(), QStringLiteral("Console closed"));
    QVERIFY2(shown.endsWith(QStringLiteral("The console window of the tool closed before the "
                                           "tool had finished; its output may be incomplete.")),
             qPrintable(shown));
}

void TestToolRun::runThatCannotStart_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // Each title is handed to the dialog as the document's path, and the message is a substring
    // the results text must contain. In "missing directory" the directory does not exist, so the
    // run cannot write its files there.
    QTest::newRow("missing directory") << "/nonexistent-corvane-dir/Hello.java"
                                       << "could not be written";
    QTest::newRow("a file in place of the directory") << "FILE/Hello.java"
                                                      << "could not be written";
    // Untitled documents have no directory, so the run has nowhere to write or change to and
    // reports that instead.
    QTest::newRow("untitled document") << "Untitled"
                                       << "no directory";
    QTest::newRow("second untitled document") << "Untitled:2"
                                              << "no directory";
}

// The run ends at once with a message in the results window; no console is
// started and the IDE does not wait.
void TestToolRun::runThatCannotStart()
{
    QFETCH(QString, title);
    QFETCH(QString, message);
    const QString file = m_fx.root->filePath(QStringLiteral("plain-file"));
    QVERIFY(writeBytes(file, "x"));
    // The FILE placeholder is replaced by a path to a plain file. The source's "directory"
    // therefore exists, but it is a file and cannot hold anything.
    title.replace(QStringLiteral("FILE"), file);

    auto dlg = makeDialog(QStringLiteral("JJVComp"), title);
    QCOMPARE(compileModally(dlg.get()), int(QDialog::Accepted));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    QVERIFY2(resultsText().contains(message), qPrintable(resultsText()));
    QCOMPARE(windowsTitled(QStringLiteral("temp1")), 0);
    QVERIFY(!QFile::exists(m_fx.kit + QStringLiteral("/args")));
    QCOMPARE(readBytes(file), QByteArray("x"));
}

// With PATH narrowed, xterm cannot be found. The run must report this in the results window, end
// as accepted, and leave no temp1.bat in the source directory.
void TestToolRun::missingXterm()
{
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    int result = -1;
    {
        // PATH is replaced only inside this block. It is restored before the checks and before
        // cleanup, and later cases depend on that.
        const testing::ScopedPath noXterm(m_fx.root->filePath(QStringLiteral("empty")),
                                          testing::ScopedPath::Replace);
        result = compileModally(dlg.get());
    }
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY2(resultsText().contains(QStringLiteral("xterm was not found")),
             qPrintable(resultsText()));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/temp1.bat")));
}

// The results window must hold the whole 10485760-byte output, checked against both the file size
// and the text shown.
void TestToolRun::largeOutput()
{
    // 10 MiB in lines of 64 bytes.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javac"),
                        "yes 'a compiler message line that fills sixty-three bytes......' "
                        "| head -c 10485760\n"));
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    QCOMPARE(compileModally(dlg.get()), int(QDialog::Accepted));
    // head -c stops at exactly 10485760 bytes whether or not a line has ended there. The shown
    // text is the file plus one newline added before the outcome line.
    QCOMPARE(QFileInfo(m_fx.app->outputFile()).size(), qint64(10485760));
    // The last line is cut short: the outcome line starts a line of its own.
    QCOMPARE(resultsOutput(), QString::fromUtf8(readBytes(m_fx.app->outputFile())) + u'\n');
}

void TestToolRun::realJavac_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("compiles");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("errorLine"); // 0 for none
    QTest::newRow("compiles") << QByteArray("public class Hello {\n"
                                            "    public static void main(String[] args) {\n"
                                            "        System.out.println(\"Hello\");\n"
                                            "    }\n"
                                            "}\n")
                              << true << "[parsing started"
                              << "Succeeded" << 0;
    QTest::newRow("syntax error") << QByteArray("public class Hello {\n    int x = ;\n}\n") << false
                                  << "error:"
                                  << "Failed (exit status 1)" << 2;
}

void TestToolRun::realJavac()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, compiles);
    QFETCH(QString, expected);
    QFETCH(QString, verdict);
    QFETCH(int, errorLine);
    // javac is looked up on PATH and its symlinks are resolved. The SDK path becomes the directory
    // of the real binary, and the slash appended after it keeps the same form init() uses.
    const QString javac =
        QFileInfo(desktop::findProgram(QStringLiteral("javac"))).canonicalFilePath();
    QVERIFY(!javac.isEmpty());
    kitSettings().JSDKPath = QFileInfo(javac).absolutePath() + QLatin1Char('/');

    // The directory name holds a blank, so the real compiler must also be started correctly in a
    // directory whose name needs quoting.
    const QString dir = m_fx.makeDir(QStringLiteral("java src"));
    QVERIFY(writeBytes(dir + QStringLiteral("/Hello.java"), source));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    QCOMPARE(compileModally(dlg.get()), int(QDialog::Accepted));
    QCOMPARE(QFile::exists(dir + QStringLiteral("/Hello.class")), compiles);
    QVERIFY2(resultsText().contains(expected), qPrintable(resultsText().left(2000)));
    QCOMPARE(resultsVerdict(), verdict);
    // javac's error names the source by its name only: it is a link to the
    // file in the directory javac ran in, and the window opens on it.
    ResultsView *text = resultsView();
    QVERIFY(text);
    const std::optional<Diagnostic> first =
        ResultsWindow::instance()->linkAt(int(text->caret().line));
    if (errorLine == 0) {
        QVERIFY(!first);
    } else {
        QVERIFY2(first, qPrintable(resultsText()));
        QCOMPARE(first->file, dir + QStringLiteral("/Hello.java"));
        QCOMPARE(first->line, errorLine);
        QVERIFY(first->column > 0);
    }
    // Even after a real compiler run, the console must close on its own.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 0, Long);
}

// Each row pairs a tool script with the bytes it writes, the expected start of the outcome line
// and the verdict. An empty tool means the javac script is deleted.
void TestToolRun::exitStatus_data()
{
    QTest::addColumn<QByteArray>("tool"); // empty: there is no such tool
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("success") << QByteArray("echo fine\n") << QByteArray("fine\n")
                             << "— exit status 0 after "
                             << "Succeeded";
    QTest::newRow("failure") << QByteArray("echo broken >&2\nexit 1\n") << QByteArray("broken\n")
                             << "— exit status 1 after "
                             << "Failed (exit status 1)";
    // With no javac script the shell cannot find the command. The test expects status 127, and the
    // shell's own "not found" message as the only output.
    QTest::newRow("missing tool") << QByteArray() << QByteArray() << "— exit status 127 after "
                                  << "Failed (exit status 127)";
    // The script kills its own shell with SIGKILL. The outcome must name signal 9 instead of an
    // exit status, and the verdict must read "Failed (signal 9)".
    QTest::newRow("killed by a signal")
        << QByteArray("echo dying\nkill -KILL $$\n") << QByteArray("dying\n")
        << "— ended by signal 9 (SIGKILL) after "
        << "Failed (signal 9)";
}

// The status of the tool's own command reaches the results window; the
// output file holds only what the tool wrote.
void TestToolRun::exitStatus()
{
    QFETCH(QByteArray, tool);
    QFETCH(QByteArray, output);
    QFETCH(QString, outcome);
    QFETCH(QString, verdict);
    const QString javac = m_fx.kit + QStringLiteral("/javac");
    if (tool.isEmpty())
        QVERIFY(QFile::remove(javac));
    else
        QVERIFY(writeScript(javac, tool));
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    auto dlg = makeDialog(QStringLiteral("JJVComp"), dir + QStringLiteral("/Hello.java"));
    QCOMPARE(compileModally(dlg.get()), int(QDialog::Accepted));

    QVERIFY2(resultsOutcome().startsWith(outcome), qPrintable(resultsText()));
    // An outcome line ends either with a time in seconds or, for a missing tool, with "(command
    // not found)". Any other ending fails the check.
    QVERIFY2(resultsOutcome().endsWith(QStringLiteral(" s")) ||
                 resultsOutcome().endsWith(QStringLiteral("(command not found)")),
             qPrintable(resultsOutcome()));
    QCOMPARE(resultsVerdict(), verdict);
    if (tool.isEmpty()) {
        // The shell's own message is the output.
        QVERIFY2(resultsOutput().contains(QStringLiteral("not found")), qPrintable(resultsText()));
    } else {
        // After a signal the shell adds its own word ("Killed") to the output.
        const QByteArray written = readBytes(m_fx.app->outputFile());
        // Only the start of the output is compared, because the shell may append its own word
        // after a signal. The results window must still show the whole file exactly.
        QVERIFY2(written.startsWith(output), written.constData());
        QCOMPARE(resultsOutput(), QString::fromUtf8(written));
    }
}

void TestToolRun::killClosesOnlyTheJvcBatchWindow()
{
    const QString title = QStringLiteral("Finished - JVCbat");
    // Two xterms get the same title. Only the first also gets the -class value, and the test
    // requires that only it dies when the button named kill is clicked.
    const qint64 target = desktop::startProgram(
        QStringLiteral("xterm"),
        {QStringLiteral("-class"), QStringLiteral("KERNEL32.DLL"), QStringLiteral("-T"), title},
        desktop::WindowStyle::NormalFocus);
    const qint64 other = desktop::startProgram(
        QStringLiteral("xterm"), {QStringLiteral("-T"), title}, desktop::WindowStyle::NormalFocus);
    QVERIFY(target && other);
    // Both windows must exist before the click; otherwise a closed window could not be told apart
    // from one that never appeared.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(title), 2, Long);

    auto dlg = makeDialog(QStringLiteral("JVComp"), QStringLiteral("Untitled"));
    CHILD_OR_FAIL(kill, QPushButton, dlg.get(), QStringLiteral("Command7"));
    // An xterm names its window a moment before it takes close requests: click
    // until the request lands.
    QTRY_VERIFY_WITH_TIMEOUT((kill->click(), !desktop::processAlive(target)), Long);
    // The xterm without the class must survive, leaving exactly one window with the title.
    QVERIFY(desktop::processAlive(other));
    QCOMPARE(windowsTitled(title), 1);
}

// Each row gives the dialog and the switches the recorded argument list must show. The javac row
// also expects a message box during the paste.
void TestToolRun::consolePaste_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("jvc") << "JVComp"
                         << QStringList{QStringLiteral("/g"), QStringLiteral("/x-"),
                                        QStringLiteral("/O"), QStringLiteral("/verbose"),
                                        QStringLiteral("/w2")};
    QTest::newRow("javac, with its message box")
        << "JJVComp"
        << QStringList{QStringLiteral("-g"), QStringLiteral("-O"), QStringLiteral("-verbose")};
}

// The parked second "Compile": the command is typed into an interactive
// console in the source directory; the dialog stays open.
void TestToolRun::consolePaste()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, switches);
    // SHELL is set to /bin/sh only for this case, so the interactive console is expected to start
    // that shell and run the typed command in it.
    const testing::ScopedEnv shell("SHELL", "/bin/sh");
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    QVERIFY(writeBytes(dir + QStringLiteral("/Hello.java"), "class Hello {}\n"));
    auto dlg = makeDialog(dialog, dir + QStringLiteral("/Hello.java"));
    QDialog *d = dlg.get();
    CHILD_OR_FAIL(paste, QPushButton, d, QStringLiteral("Command6"));
    CHILD_OR_FAIL(progress, QProgressBar, d, QStringLiteral("ProgressBar1"));

    bool stillOpen = false;
    QString box;
    QTimer answer;
    answer.setInterval(20);
    // A modal message box that appears during the paste is answered by this timer. Its text is
    // saved so the test can compare it after the dialog closes.
    connect(&answer, &QTimer::timeout, d, [&] {
        if (auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box = message->text();
            message->accept();
        }
    });
    answer.start();
    // Clicking paste runs the command without closing the dialog, so visibility is recorded right
    // after the click. The dialog is then rejected so that exec() returns.
    QTimer::singleShot(0, d, [&] {
        paste->click();
        stillOpen = d->isVisible();
        d->reject();
    });
    d->exec();
    answer.stop();

    QVERIFY(stillOpen);
    // After the paste, Text8 must read "MS-DOS Prompt", and the console carrying that title has to
    // close within Long.
    QCOMPARE(textOf(d, QStringLiteral("Text8")), QStringLiteral("MS-DOS Prompt"));
    // For javac the test expects the box text "15"; for jvc no box may appear, so the text must
    // stay empty.
    QCOMPARE(box, dialog == QLatin1String("JJVComp") ? QStringLiteral("15") : QString());
    const QStringList args = QStringList{QString::number(switches.size() + 1)} + switches +
                             QStringList{QStringLiteral("Hello.java")};
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/args"))),
             args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/pwd"))),
             dir + QLatin1Char('\n'));
    QCOMPARE(readBytes(m_fx.app->outputFile()), QByteArray("stand-in output\n"));
    // A paste does not wait for the tool: the progress bar stays at 0 and no results window is
    // ever created.
    QCOMPARE(progress->value(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("MS-DOS Prompt")), 0, Long);
    QVERIFY(!ResultsWindow::instance());
}

// Expands to a main() that creates the application object and runs every private slot of
// TestToolRun. The included .moc file supplies the meta-object code that Q_OBJECT needs.
QTEST_MAIN(TestToolRun)
#include "tst_toolrun.moc"
