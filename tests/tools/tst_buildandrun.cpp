// SPDX-License-Identifier: MIT
// Build and Run without its window: the javac and java command lines for a
// source, when the class runs after the compile, why the command is not
// available, the messages of compiler diagnostics, and the whole sequence
// with the real JDK on real files, down to the marks of a faulty source.
#include "editor/core/diagnosticmarks.h"
#include "tools/core/buildandrun.h"
#include "tools/core/diagnosticmessage.h"
#include "tools/core/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

// Registers std::optional<ToolOutcome> with Qt's meta-type system so that QTest::addColumn and
// QFETCH can carry it as a data column in runsOnlyAfterACleanCompile.
Q_DECLARE_METATYPE(std::optional<corvane::ToolOutcome>)

namespace {

// Builds a KitSettings with only the JDK path and its selection flag set. The flag defaults to
// "True", the one spelling the tests treat as a chosen JDK. The path is used as a prefix of the
// tool name, so callers pass it with a trailing slash: "/jdk/bin/" gives "/jdk/bin/javac".
KitSettings jdk(const QString &path, const QString &selected = u"True"_s)
{
    KitSettings kit;
    kit.JSDKPath = path;
    kit.JSDKSel = selected;
    return kit;
}

// Replaces any earlier file at path with content. When the file cannot be opened, QVERIFY2 records
// a failure with the path as its message and returns from this helper only.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

// Result of runShell. status stays -1 when the process timed out or did not exit normally, and
// output holds standard output and standard error in the order they came.
struct ShellRun
{
    // -1 means no usable exit code, so a QCOMPARE of status against 0 fails after a crash or a
    // timeout.
    int status = -1;
    QString output;
};

// Runs a command line through sh in directory, as the console's batch does
// (standard error joined to the command's output).
ShellRun runShell(const QString &command, const QString &directory)
{
    QProcess p;
    p.setWorkingDirectory(directory);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The command goes to sh -c unchanged, so the quoting made by buildAndRunCommands is read as
    // the console's shell would read it. The appended " 2>&1" follows any ">file" in the command,
    // so for the compile command javac's diagnostics land in the redirect file together with its
    // verbose output.
    p.start(u"/bin/sh"_s, {u"-c"_s, command + u" 2>&1"_s});
    // Waits up to 120000 ms. On timeout the default ShellRun is returned, with status -1 and empty
    // output.
    if (!p.waitForFinished(120000))
        return {};
    // A crash gives -1 rather than the exit code, which is meaningless when the exit was not
    // normal.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// Reads the file as UTF-8, or returns an empty string when it cannot be opened. A missing compiler
// output file therefore yields no diagnostics rather than an error.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Each slot is a Qt Test function, and each one ending in _data fills a table whose rows run the
// same-named slot once each. m_dir lives for the whole test object. Both real-JDK tests share it
// but use separate subdirectories and output files.
class TestBuildAndRun : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void commands_data();
    void commands();
    void runsOnlyAfterACleanCompile_data();
    void runsOnlyAfterACleanCompile();
    void unavailableReasons_data();
    void unavailableReasons();
    void diagnosticMessages_data();
    void diagnosticMessages();
    void realJdkRunsACleanSource();
    void realJdkMarksAFaultySource();
};

void TestBuildAndRun::commands_data()
{
    QTest::addColumn<QString>("kitPath");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("compile");
    QTest::addColumn<QString>("run");

    // The kit path prefixes both tools, and the directory is the source's directory with its
    // trailing slash. The class name is the file name without ".java", and the compile output is
    // redirected to the third argument, "/ide/Temp", in every row.
    QTest::newRow("kit path") << u"/jdk/bin/"_s << u"/w/src/Hello.java"_s << u"/w/src/"_s
                              << u"Hello"_s
                              << u"/jdk/bin/javac -g -O -verbose Hello.java >/ide/Temp"_s
                              << u"/jdk/bin/java Hello"_s;
    // With an empty kit path, the bare names javac and java are left for the shell's PATH search.
    QTest::newRow("tools on the PATH")
        << QString() << u"/w/Hello.java"_s << u"/w/"_s << u"Hello"_s
        << u"javac -g -O -verbose Hello.java >/ide/Temp"_s << u"java Hello"_s;
    // A source in the root directory gives "/" as its directory, not an empty string.
    QTest::newRow("in the root directory")
        << QString() << u"/Hello.java"_s << u"/"_s << u"Hello"_s
        << u"javac -g -O -verbose Hello.java >/ide/Temp"_s << u"java Hello"_s;
    // Only the final ".java" is cut off, so "a.b.java" gives the class "a.b".
    QTest::newRow("dots in the name")
        << QString() << u"/w/a.b.java"_s << u"/w/"_s << u"a.b"_s
        << u"javac -g -O -verbose a.b.java >/ide/Temp"_s << u"java a.b"_s;
    // Names reach the tools as one argument each and run nothing.
    QTest::newRow("blanks and shell characters")
        << u"/my jdk/bin/"_s << u"/w/my src/A$(x).java"_s << u"/w/my src/"_s << u"A$(x)"_s
        << u"'/my jdk/bin/javac' -g -O -verbose 'A$(x).java' >/ide/Temp"_s
        << u"'/my jdk/bin/java' 'A$(x)'"_s;
}

void TestBuildAndRun::commands()
{
    QFETCH(QString, kitPath);
    QFETCH(QString, source);
    QFETCH(QString, directory);
    QFETCH(QString, className);
    QFETCH(QString, compile);
    QFETCH(QString, run);
    // The expectations show quoting only where a name needs it. "A$(x).java" is wrapped in single
    // quotes so that sh does not run $(x), while "Hello.java" stays bare.
    const BuildAndRunCommands c = buildAndRunCommands(jdk(kitPath), source, u"/ide/Temp"_s);
    QCOMPARE(c.directory, directory);
    QCOMPARE(c.className, className);
    QCOMPARE(c.compileCommand, compile);
    QCOMPARE(c.runCommand, run);
}

void TestBuildAndRun::runsOnlyAfterACleanCompile_data()
{
    // The optional column lets a compile that never started be given as std::nullopt, distinct
    // from any outcome.
    QTest::addColumn<std::optional<ToolOutcome>>("compile");
    QTest::addColumn<bool>("runs");
    using Kind = ToolOutcome::Kind;
    // Only Kind::Exited with status 0 lets the class run. The third field is 900 in every row, so
    // it has no bearing on the answer.
    QTest::newRow("exit status 0") << std::optional(ToolOutcome{Kind::Exited, 0, 900}) << true;
    QTest::newRow("exit status 1") << std::optional(ToolOutcome{Kind::Exited, 1, 900}) << false;
    // This row is still Kind::Exited; it is refused only because its status, 137, is not 0.
    QTest::newRow("killed") << std::optional(ToolOutcome{Kind::Exited, 137, 900}) << false;
    // A status of 0 counts only together with Kind::Exited, so NoStatus with 0 is refused.
    QTest::newRow("no status") << std::optional(ToolOutcome{Kind::NoStatus, 0, 900}) << false;
    QTest::newRow("console closed")
        << std::optional(ToolOutcome{Kind::ConsoleClosed, 0, 900}) << false;
    QTest::newRow("cancelled") << std::optional(ToolOutcome{Kind::Cancelled, 0, 900}) << false;
    // An empty optional, a compile that never started, is refused like every failed outcome.
    QTest::newRow("never started") << std::optional<ToolOutcome>() << false;
}

void TestBuildAndRun::runsOnlyAfterACleanCompile()
{
    QFETCH(std::optional<ToolOutcome>, compile);
    QFETCH(bool, runs);
    QCOMPARE(runsAfterCompile(compile), runs);
}

void TestBuildAndRun::unavailableReasons_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("reason");

    // The "no JDK and untitled" row expects this message, so the JDK check comes before the check
    // for a file.
    const QString noJdk = u"Build and Run needs the JDK: select it under Run > Environment."_s;
    QTest::newRow("available") << u"True"_s << u"/w/Hello.java"_s << QString();
    QTest::newRow("no JDK") << QString() << u"/w/Hello.java"_s << noJdk;
    // The selection is compared case-sensitively: "true", like an empty string or "False", counts
    // as no JDK chosen.
    QTest::newRow("JDK choice in small letters") << u"true"_s << u"/w/Hello.java"_s << noJdk;
    QTest::newRow("no JDK and untitled") << u"False"_s << QString() << noJdk;
    // An untitled document is given as an empty path.
    QTest::newRow("untitled") << u"True"_s << QString()
                              << u"Build and Run needs a file: save the document first."_s;
    // The message names only the file name, "notes.txt", not its full path.
    QTest::newRow("not a Java source")
        << u"True"_s << u"/w/notes.txt"_s
        << u"Build and Run compiles Java sources; notes.txt is not a .java file."_s;
    // javac takes sources by their lower-case extension only.
    QTest::newRow("extension in capitals")
        << u"True"_s << u"/w/OLD.JAVA"_s
        << u"Build and Run compiles Java sources; OLD.JAVA is not a .java file."_s;
}

void TestBuildAndRun::unavailableReasons()
{
    QFETCH(QString, selected);
    QFETCH(QString, document);
    QFETCH(QString, reason);
    // The kit path stays "/jdk/bin/" in every row; only the selection flag and the document vary.
    QCOMPARE(buildAndRunUnavailableReason(jdk(u"/jdk/bin/"_s, selected), document), reason);
}

void TestBuildAndRun::diagnosticMessages_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("messages");

    // The "[parsing started]" line from -verbose is not a diagnostic. A message is the text after
    // "error: " or "warning: ", plus the indented lines that follow the caret line, trimmed and
    // joined by newlines. The source line, the caret line and the "1 error" summary are not part
    // of any message, and the warning keeps its "[removal]" tag.
    QTest::newRow("javac with details")
        << u"[parsing started]\n"
           "Bad.java:3: error: cannot find symbol\n"
           "        int y = x;\n"
           "                ^\n"
           "  symbol:   variable x\n"
           "  location: class Bad\n"
           "Bad.java:4: warning: [removal] stop() has been deprecated\n"
           "        t.stop();\n"
           "         ^\n"
           "1 error\n"_s
        << QStringList{u"cannot find symbol\nsymbol:   variable x\nlocation: class Bad"_s,
                       u"[removal] stop() has been deprecated"_s};
    // CRLF line ends are accepted. Without a caret line, the indented line after the diagnostic is
    // not taken as a detail, so details only follow a caret line.
    QTest::newRow("javac without a caret line")
        << u"Bad.java:1: error: class, interface, enum, or record expected\r\n"
           "  not a detail\r\n"_s
        << QStringList{u"class, interface, enum, or record expected"_s};
    // Details stop at the next "file:line: kind:" line. In this row "  x" and "  ^" are source and
    // caret lines, so each message is only its first line.
    QTest::newRow("details end at the next diagnostic")
        << u"A.java:2: error: one\n  x\n  ^\nA.java:5: error: two\n  y\n   ^\n"_s
        << QStringList{u"one"_s, u"two"_s};
    QTest::newRow("a path that holds the place's form")
        << u"/w/x:3: error: /A.java:3: error: real message\n"_s
        << QStringList{u"/A.java:3: error: real message"_s};
    // In the jvc form "file(line,col) : kind code: text", with or without a blank before the
    // colon, the message starts at the J code. The words "error", "fatal error" or "warning" are
    // dropped.
    QTest::newRow("jvc") << u"C:\\src\\A.java(12,5) : error J0049: Undefined name 'x'\n"
                            "A.java(3,1): fatal error J0001: Internal\n"
                            "A.java(4,2): warning J5001: Unused\n"_s
                         << QStringList{u"J0049: Undefined name 'x'"_s, u"J0001: Internal"_s,
                                        u"J5001: Unused"_s};
}

void TestBuildAndRun::diagnosticMessages()
{
    QFETCH(QString, output);
    QFETCH(QStringList, messages);
    // Accepts every path, so places such as "/w/Bad.java" are found even though no such file
    // exists. The real-JDK test passes isExistingRegularFile instead.
    const auto any = [](const QString &) {
        return true;
    };
    // "/w" is the directory that relative file names in the output are resolved against.
    const QList<DiagnosticAt> found = findDiagnostics(output, u"/w"_s, any);
    // Takes the raw output together with the places found in it and returns one message per place,
    // in the same order.
    QCOMPARE(corvane::diagnosticMessages(output, found), messages);
}

// Hello.java compiles with status 0 in its own directory (a name with a
// blank), and its class then prints "hi".
void TestBuildAndRun::realJdkRunsACleanSource()
{
    // Searches PATH. Both real-JDK tests are skipped rather than failed on a machine without a
    // JDK.
    const QString javac = QStandardPaths::findExecutable(u"javac"_s);
    if (javac.isEmpty())
        QSKIP("no JDK on the PATH");
    // "my sources" holds a blank, so the working directory and the tool paths must survive the
    // shell.
    const QString dir = m_dir.filePath(u"my sources"_s);
    QVERIFY(QDir().mkpath(dir));
    const QString source = dir + u"/Hello.java"_s;
    writeFile(source, "public class Hello {\n"
                      "    public static void main(String[] args) {\n"
                      "        System.out.println(\"hi\");\n"
                      "    }\n"
                      "}\n");
    // The redirect target lies in m_dir, outside the source directory, so it cannot be mistaken
    // for a source.
    const QString output = m_dir.filePath(u"Temp"_s);
    // canonicalPath resolves symbolic links such as one on PATH to the JDK's real bin directory,
    // so java comes from the same directory as javac. The trailing slash is needed because the kit
    // path is prefixed to the tool name.
    const KitSettings kit = jdk(QFileInfo(javac).canonicalPath() + u'/');
    // An empty reason means Build and Run is available for this kit and file.
    QVERIFY(buildAndRunUnavailableReason(kit, source).isEmpty());

    const BuildAndRunCommands c = buildAndRunCommands(kit, source, output);
    // Runs in c.directory because the commands name the source and class by bare names.
    const ShellRun compile = runShell(c.compileCommand, c.directory);
    QCOMPARE(compile.status, 0);
    // With no output directory option, javac writes Hello.class beside the source in the working
    // directory.
    QVERIFY(QFile::exists(dir + u"/Hello.class"_s));
    // Feeds the shell's real status into the same decision the IDE makes. The third field is not
    // looked at.
    QVERIFY(runsAfterCompile(ToolOutcome{ToolOutcome::Kind::Exited, compile.status, 0}));
    const ShellRun run = runShell(c.runCommand, c.directory);
    QCOMPARE(run.status, 0);
    // The output must be exactly "hi\n". Because runShell merges standard error, any extra line
    // printed by the JVM would fail this.
    QCOMPARE(run.output, u"hi\n"_s);
}

// Bad.java fails to compile: no class runs, and the compiler's output,
// read as the results window reads it, marks the faulty name in the text.
void TestBuildAndRun::realJdkMarksAFaultySource()
{
    const QString javac = QStandardPaths::findExecutable(u"javac"_s);
    if (javac.isEmpty())
        QSKIP("no JDK on the PATH");
    const QString dir = m_dir.filePath(u"bad"_s);
    QVERIFY(QDir().mkpath(dir));
    const QString source = dir + u"/Bad.java"_s;
    // Two compile errors: on the third line "missing" is not declared, and on the fourth the int
    // 42 is assigned to a String.
    const QByteArray text = "public class Bad {\n"
                            "    public static void main(String[] args) {\n"
                            "        int y = missing + 1;\n"
                            "        String s = 42;\n"
                            "    }\n"
                            "}\n";
    writeFile(source, text);
    const QString output = m_dir.filePath(u"BadTemp"_s);
    const BuildAndRunCommands c =
        buildAndRunCommands(jdk(QFileInfo(javac).canonicalPath() + u'/'), source, output);
    const ShellRun compile = runShell(c.compileCommand, c.directory);
    // Any error makes javac exit with a non-zero status, which must block the run.
    QVERIFY(compile.status != 0);
    QVERIFY(!runsAfterCompile(ToolOutcome{ToolOutcome::Kind::Exited, compile.status, 0}));
    // javac writes no class file when the source has errors.
    QVERIFY(!QFile::exists(dir + u"/Bad.class"_s));

    // The diagnostics are read from the redirect file, not from compile.output: the 2>&1 placed
    // after ">file" sends standard error there too.
    const QString out = readText(output);
    // Keeps only places whose file exists. "Bad.java", resolved against c.directory, is the real
    // source. The verbose lines give no places, so exactly the two errors are found.
    const QList<DiagnosticAt> found = findDiagnostics(out, c.directory, isExistingRegularFile);
    QCOMPARE(found.size(), 2);
    const QStringList texts = corvane::diagnosticMessages(out, found);
    QList<SourceMessage> messages;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Diagnostic &d = found[i].diagnostic;
        // Kind::Error maps to MarkSeverity::Error, and every other kind maps to Warning.
        messages.append(
            {d.file, d.line, d.column,
             d.kind == Diagnostic::Kind::Error ? MarkSeverity::Error : MarkSeverity::Warning,
             texts[i]});
    }
    // The lookup key is markFileKey(source), so the path javac reported, resolved against
    // c.directory, must give the same key as the source path itself. value() returns an empty list
    // if it does not, and the size check then fails.
    const QList<SourceMessage> ofBad = groupMessagesByFile(messages).value(markFileKey(source));
    QCOMPARE(ofBad.size(), 2);
    const QList<DiagnosticMark> marks = marksForText(ofBad, JavaTextLines(QString::fromUtf8(text)));
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks[0].line, 2);
    QCOMPARE(marks[0].startColumn, 16);
    // Eight blanks plus "int y = " (8 characters) put "missing" at column 16, and its 7 letters
    // end it at 23.
    QCOMPARE(marks[0].endColumn, 23); // "missing"
    QCOMPARE(marks[0].severity, MarkSeverity::Error);
    // The message starts with javac's summary line, followed by its "symbol:" detail line.
    QVERIFY2(marks[0].message.startsWith(u"cannot find symbol\nsymbol:"_s),
             qPrintable(marks[0].message));
    QCOMPARE(marks[1].line, 3);
    QCOMPARE(marks[1].startColumn, 19);
    // Eight blanks plus "String s = " (11 characters) put "42" at column 19, ending at 21.
    QCOMPARE(marks[1].endColumn, 21); // "42"
    QVERIFY2(marks[1].message.startsWith(u"incompatible types"_s), qPrintable(marks[1].message));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBuildAndRun)
#include "tst_buildandrun.moc"
