// SPDX-License-Identifier: MIT
// Compiler diagnostics in tool output: the javac and jvc line forms and the
// lines that only look alike, paths that hold ':' or '(', where a named file
// is looked for, the column from javac's caret line, and outputs of many
// megabytes with long hostile lines.
#include "tools/core/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The kinds are kept as ints so that data rows can carry them in an int column; each check
// converts the parsed kind with int() before comparing.
constexpr int Error = int(Diagnostic::Kind::Error);
constexpr int Warning = int(Diagnostic::Kind::Warning);

// One expected diagnostic. lineIndex is the 0-based index of the output line that holds it. A
// column of 0 means no column was found, as for a javac line with no caret line under it.
struct Found
{
    int lineIndex;
    QString file;
    int line;
    int column;
    int kind;
};

// Compares the two lists in order, field by field. A failing QCOMPARE returns only from this
// helper, but QTest has still recorded the failure for the calling test.
void compareFound(const QList<DiagnosticAt> &actual, const QList<Found> &expected)
{
    // The sizes are checked first so that actual[i] below stays in range.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const DiagnosticAt &a = actual[i];
        const Found &e = expected[i];
        QCOMPARE(a.lineIndex, e.lineIndex);
        QCOMPARE(a.diagnostic.file, e.file);
        QCOMPARE(a.diagnostic.line, e.line);
        QCOMPARE(a.diagnostic.column, e.column);
        QCOMPARE(int(a.diagnostic.kind), e.kind);
    }
}

} // namespace

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void parseLine_data();
    void parseLine();
    void resolvePath_data();
    void resolvePath();
    void findInJavacOutput_data();
    void findInJavacOutput();
    void findRealFiles();
    void findInHugeOutput();
};

void TestDiagnostics::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kind");

    // Rows from `no` fill the unused columns with empty values and zeros; parseLine returns before
    // it reads them.
    const auto yes = [](const char *name, const QString &line, const QString &file, int number,
                        int column, int kind) {
        QTest::newRow(name) << line << true << file << number << column << kind;
    };
    const auto no = [](const char *name, const QString &line) {
        QTest::newRow(name) << line << false << QString() << 0 << 0 << 0;
    };

    // A javac line carries no column of its own, so parsing the line alone gives column 0.
    yes("javac error", u"Hello.java:3: error: ';' expected"_s, u"Hello.java"_s, 3, 0, Error);
    yes("javac absolute warning", u"/abs/src/Hello.java:12: warning: [deprecation] stop()"_s,
        u"/abs/src/Hello.java"_s, 12, 0, Warning);
    yes("javac relative", u"src/p/A.java:7: error: cannot find symbol"_s, u"src/p/A.java"_s, 7, 0,
        Error);
    yes("javac carriage return", u"Hello.java:3: error: x\r"_s, u"Hello.java"_s, 3, 0, Error);
    yes("javac drive path", u"C:\\src\\A.java:3: error: x"_s, u"C:\\src\\A.java"_s, 3, 0, Error);
    yes("javac parenthesis in path", u"/tmp/a(1)/B.java:2: error: x"_s, u"/tmp/a(1)/B.java"_s, 2, 0,
        Error);
    // ":5" followed by '/' is not a line number followed by ": ", so it stays part of the path.
    yes("javac colon and number in path", u"/tmp/x:5/B.java:2: error: x"_s, u"/tmp/x:5/B.java"_s, 2,
        0, Error);
    yes("javac blank in path", u"/tmp/my src/B.java:4: error: x"_s, u"/tmp/my src/B.java"_s, 4, 0,
        Error);
    // The text after the first match is left as the message, so the warning inside it is not
    // reported.
    yes("javac first match wins", u"A.java:1: error: B.java:2: warning: x"_s, u"A.java"_s, 1, 0,
        Error);
    // 2147483647 is the largest int and is accepted. The "line just over int" row below shows that
    // 2147483648 is rejected, not wrapped.
    yes("javac largest line", u"A.java:2147483647: error: x"_s, u"A.java"_s, 2147483647, 0, Error);
    yes("javac leading zeros", u"A.java:007: error: x"_s, u"A.java"_s, 7, 0, Error);
    // In the jvc form the line and the column sit in parentheses, and the kind is followed by a
    // code such as J0049.
    yes("jvc error", u"Hello.java(3,5) : error J0049: Undefined name 'x'"_s, u"Hello.java"_s, 3, 5,
        Error);
    yes("jvc drive path no blank", u"C:\\src\\Hello.java(10,1): error J0001: x"_s,
        u"C:\\src\\Hello.java"_s, 10, 1, Error);
    yes("jvc warning", u"Hello.java(4,9) : warning J5004: x"_s, u"Hello.java"_s, 4, 9, Warning);
    // "fatal error" counts as an Error.
    yes("jvc fatal error", u"Hello.java(4,9) : fatal error J0000: x"_s, u"Hello.java"_s, 4, 9,
        Error);
    yes("jvc parenthesis in path", u"C:\\a(1)\\B.java(2,3) : error J1: x"_s, u"C:\\a(1)\\B.java"_s,
        2, 3, Error);
    yes("jvc carriage return", u"Hello.java(3,5) : error J0049: x\r"_s, u"Hello.java"_s, 3, 5,
        Error);

    no("empty", QString());
    no("javac flag error", u"error: invalid flag: -foo"_s);
    no("note", u"Note: Some input files use unchecked or unsafe operations."_s);
    no("count", u"1 error"_s);
    no("warning count", u"2 warnings"_s);
    no("line zero", u"Hello.java:0: error: x"_s);
    no("line not a number", u"Hello.java:abc: error: x"_s);
    no("empty path", u":3: error: x"_s);
    no("blank path", u"  :3: error: x"_s);
    // The kind word must match exactly, in lower case.
    no("capital Error", u"Hello.java:3: Error: x"_s);
    no("other kind", u"Hello.java:3: note: x"_s);
    no("no blank after number", u"Hello.java:3:error: x"_s);
    no("negative line", u"Hello.java:-3: error: x"_s);
    no("line overflow", u"Hello.java:99999999999999: error: x"_s);
    no("line just over int", u"Hello.java:2147483648: error: x"_s);
    no("jvc without column", u"Hello.java(3) : error J1: x"_s);
    no("jvc column zero", u"Hello.java(3,0) : error J1: x"_s);
    no("jvc line zero", u"Hello.java(0,3) : error J1: x"_s);
    no("jvc column overflow", u"Hello.java(3,99999999999) : error J1: x"_s);
    no("jvc without code", u"Hello.java(3,5) : error: x"_s);
    no("jvc empty path", u"(3,5) : error J1: x"_s);
    // A stack frame has "(file:line)" but no kind word after it, so it is not a diagnostic.
    no("stack trace", u"    at Hello.main(Hello.java:5)"_s);
    no("stack trace with error text", u"    at Hello.error(Hello.java:5) warning"_s);
    no("exception", u"Exception in thread \"main\" java.lang.Error: boom"_s);
    // The line is 100000 characters of junk followed by pieces of both forms; it must still be
    // rejected.
    no("long line", QString(100000, u'x') + u" error warning :3: (3,5) : error"_s);
}

// When no match is expected, only the return value is checked. QTEST compares a value with the
// named column of the current row.
void TestDiagnostics::parseLine()
{
    QFETCH(QString, line);
    QFETCH(bool, found);

    Diagnostic diagnostic;
    QCOMPARE(parseDiagnosticLine(line, &diagnostic), found);
    if (!found)
        return;
    QTEST(diagnostic.file, "file");
    QTEST(diagnostic.line, "lineNumber");
    QTEST(diagnostic.column, "column");
    QTEST(int(diagnostic.kind), "kind");
}

// Absolute paths are cleaned and relative paths are joined to the run directory. Paths with a
// drive letter come back unchanged, in both slash forms and with "." and ".." left in.
void TestDiagnostics::resolvePath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("runDirectory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absolute") << u"/abs/src/A.java"_s << u"/proj"_s << u"/abs/src/A.java"_s;
    QTest::newRow("absolute cleaned")
        << u"/abs/./src/../A.java"_s << u"/proj"_s << u"/abs/A.java"_s;
    QTest::newRow("relative") << u"src/p/A.java"_s << u"/proj"_s << u"/proj/src/p/A.java"_s;
    QTest::newRow("relative up") << u"../other/A.java"_s << u"/proj/sub"_s
                                 << u"/proj/other/A.java"_s;
    QTest::newRow("run directory with slash") << u"A.java"_s << u"/proj/"_s << u"/proj/A.java"_s;
    QTest::newRow("drive backslash")
        << u"C:\\src\\..\\A.java"_s << u"/proj"_s << u"C:\\src\\..\\A.java"_s;
    QTest::newRow("drive slash") << u"c:/src/./A.java"_s << u"/proj"_s << u"c:/src/./A.java"_s;
    // Joined to an empty directory it would name a file in the root.
    QTest::newRow("no run directory") << u"src/A.java"_s << QString() << u"src/A.java"_s;
}

void TestDiagnostics::resolvePath()
{
    QFETCH(QString, file);
    QFETCH(QString, runDirectory);
    QTEST(resolveDiagnosticPath(file, runDirectory), "expected");
}

// The same lines are joined with LF and with CRLF, so a trailing '\r' must change nothing.
void TestDiagnostics::findInJavacOutput_data()
{
    QTest::addColumn<QString>("newline");
    QTest::newRow("LF") << u"\n"_s;
    QTest::newRow("CRLF") << u"\r\n"_s;
}

// What javac writes for a few faults, with a jvc line mixed in.
void TestDiagnostics::findInJavacOutput()
{
    // The numbers in the comments are the line indices that Found.lineIndex refers to.
    QFETCH(QString, newline);
    const QStringList lines = {
        u"Hello.java:3: error: ';' expected"_s,                               // 0
        u"        System.out.println(\"hi\")"_s,                              // 1
        u"                                 ^"_s,                              // 2
        u"/abs/src/Other.java:12: error: cannot find symbol"_s,               // 3
        u"\t\tfoo();"_s,                                                      // 4
        u"\t\t^"_s,                                                           // 5
        u"  symbol:   method foo()"_s,                                        // 6
        u"  location: class Other"_s,                                         // 7
        u"Missing.java:1: error: class, interface, or enum expected"_s,       // 8
        u"garbage"_s,                                                         // 9
        u"^"_s,                                                               // 10
        u"Hello.java:5: error: unclosed string literal"_s,                    // 11
        u"        String s = \"Hello.java:9: error: fake;"_s,                 // 12
        u"                   ^"_s,                                            // 13
        u"Hello.java:8: warning: [deprecation] stop() has been deprecated"_s, // 14
        u"Missing.java:2: error: again"_s,                                    // 15
        u"Hello.java(20,4) : error J0049: Undefined name 'x'"_s,              // 16
        u"Hello.java(20,4) : error J0049: Undefined name 'x'"_s,              // 17
        u"    ^"_s,                                                           // 18
        u"Note: Some input files use unchecked or unsafe operations."_s,      // 19
        u"5 errors"_s,                                                        // 20
        u"1 warning"_s,                                                       // 21
    };
    // The last line also ends in a newline.
    const QString output = lines.join(newline) + newline;

    // Counts the lookups for each path, to show that results are reused.
    QHash<QString, int> asked;
    // Only two paths are reported as existing, so both Missing.java diagnostics are dropped.
    const auto exists = [&asked](const QString &path) {
        ++asked[path];
        return path == u"/proj/Hello.java"_s || path == u"/abs/src/Other.java"_s;
    };
    const QList<DiagnosticAt> found = findDiagnostics(output, u"/proj"_s, exists);

    compareFound(found, {
                            {0, u"/proj/Hello.java"_s, 3, 34, Error},
                            {3, u"/abs/src/Other.java"_s, 12, 3, Error},
                            {11, u"/proj/Hello.java"_s, 5, 20, Error},
                            {14, u"/proj/Hello.java"_s, 8, 0, Warning},
                            {16, u"/proj/Hello.java"_s, 20, 4, Error},
                            {17, u"/proj/Hello.java"_s, 20, 4, Error},
                        });
    // Each distinct path is looked for once, a missing one too.
    QCOMPARE(asked.size(), 3);
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
    // Missing.java appears on two lines but was looked up once.
    QVERIFY(asked.contains(u"/proj/Missing.java"_s));
}

// Uses a real directory with isExistingRegularFile, the library's own lookup.
void TestDiagnostics::findRealFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    // mkpath makes src/Dir.java a directory whose name ends in .java.
    QVERIFY(root.mkpath(u"src/Dir.java"_s));
    QFile source(root.filePath(u"src/A.java"_s));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.close();
    // Link.java points to the real file. Broken.java points to Gone.java, which is never created.
    QVERIFY(QFile::link(root.filePath(u"src/A.java"_s), root.filePath(u"src/Link.java"_s)));
    QVERIFY(QFile::link(root.filePath(u"src/Gone.java"_s), root.filePath(u"src/Broken.java"_s)));

    const QString output = u"src/A.java:2: error: x\n"
                           "src/Dir.java:1: error: a directory\n"
                           "src/Link.java:4: warning: through a link\n"
                           "src/Broken.java:1: error: dangling link\n"
                           "src/Gone.java:1: error: no such file\n"_s +
                           root.filePath(u"src/A.java"_s) + u"(6,2) : error J1: x\n"_s;
    const QList<DiagnosticAt> found = findDiagnostics(output, dir.path(), isExistingRegularFile);

    // The file behind a link counts, and the reported path is the link's own path. Directories,
    // dangling links and missing files are dropped.
    compareFound(found, {
                            {0, root.filePath(u"src/A.java"_s), 2, 0, Error},
                            {2, root.filePath(u"src/Link.java"_s), 4, 0, Warning},
                            {5, root.filePath(u"src/A.java"_s), 6, 2, Error},
                        });
    // An empty path is never taken as an existing file.
    QVERIFY(!isExistingRegularFile(QString()));
}

// Ten megabytes: many short lines, and long lines built to trip a parser that
// backtracks or overflows. The real diagnostics among them must all be found.
void TestDiagnostics::findInHugeOutput()
{
    const int longLength = 100000;
    // Whole pieces are appended until the length reaches longLength. A line can therefore run up
    // to one piece past it, which the reserve allows for.
    const auto repeatTo = [longLength](const QString &piece) {
        QString line;
        line.reserve(longLength + piece.size());
        while (line.size() < longLength)
            line += piece;
        return line;
    };
    const QStringList hostile = {
        repeatTo(u":1"_s) + u" error"_s,
        repeatTo(u"A.java:1: "_s) + u"error"_s,
        repeatTo(u"(1,1) : "_s) + u"warning"_s,
        repeatTo(u"(1,1) : error J"_s),
        repeatTo(u"error warning "_s),
        u"A.java:"_s + QString(longLength, u'9') + u": error: x"_s,
        u"A.java("_s + QString(longLength, u'7') + u",1) : error J1: x"_s,
        u"A.java(1,"_s + repeatTo(u"1"_s) + u"x) : error J1: x"_s,
        repeatTo(u"((((("_s) + u" error"_s,
        repeatTo(u"::::"_s) + u" warning"_s,
    };

    QStringList lines;
    QList<Found> expected;
    qsizetype size = 0;
    // Lines are added until the characters, plus one newline each, reach 10 MiB.
    for (int i = 0; size < 10 * 1024 * 1024; ++i) {
        QString line;
        // This test comes first, so i = 0 is a hostile line, and a multiple of 10007 that is also
        // a multiple of 3000 yields no diagnostic.
        if (i % 3000 == 0) {
            line = hostile[(i / 3000) % hostile.size()];
        } else if (i % 10007 == 0) {
            line = u"src/Big.java:%1: error: found"_s.arg(i);
            // lines.size() before the append is the index this line will get.
            expected.append({int(lines.size()), u"/proj/src/Big.java"_s, i, 0, Error});
        } else if (i % 20011 == 0) {
            line = u"Big.java(%1,7) : warning J5004: found"_s.arg(i);
            expected.append({int(lines.size()), u"/proj/Big.java"_s, i, 7, Warning});
        } else if (i % 5 == 0) {
            line = u"    at p.Big.method(Big.java:%1)"_s.arg(i);
        } else {
            // These lines mention "error" and "warning" but match neither form.
            line = u"compiling p/Big%1.java: 1 error, no warning"_s.arg(i);
        }
        size += line.size() + 1;
        lines.append(line);
    }
    // A long junk path still ends in a real diagnostic.
    lines.append(repeatTo(u"x(:"_s) + u"/Tail.java:9: error: last"_s);
    // chopped(15) strips ":9: error: last" (15 characters), leaving the long junk path ending in
    // /Tail.java. That path is relative, so it is joined to /proj.
    expected.append({int(lines.size()) - 1, u"/proj/"_s + lines.last().chopped(15), 9, 0, Error});
    // Makes sure the loop seeded enough real diagnostics for the test to mean something.
    QVERIFY(expected.size() > 15);

    int asked = 0;
    const auto exists = [&asked](const QString &path) {
        ++asked;
        return path.endsWith(u".java"_s);
    };
    // Lines are joined with no trailing newline, so the last diagnostic ends at the end of the
    // text.
    const QList<DiagnosticAt> found = findDiagnostics(lines.join(u'\n'), u"/proj"_s, exists);
    compareFound(found, expected);
    // Three lookups: src/Big.java, Big.java and the tail path, each looked up once however often
    // it appears. No hostile line leads to a lookup.
    QCOMPARE(asked, 3);
}

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
