// SPDX-License-Identifier: MIT
// Compiler messages as marks in a document's text: the underlined columns up
// to the end of the token, messages for a text that has changed since the
// compile, the files they belong to (also a file reached through a link),
// and F8 / Shift+F8 from the caret.
#include "editor/core/diagnosticmarks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

const QString Source = u"class Bad {\n"
                       "    int x = \"text\".length() + 0x1F;\n"
                       "\tString s = missing; // note\n"
                       "\n"
                       "    /* a\n"
                       "       comment */ }"_s;

DiagnosticMark mark(int line, int start, int end, MarkSeverity severity, const QString &message)
{
    return {line, start, end, severity, message};
}

} // namespace

class TestDiagnosticMarks : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void marksInTheText_data();
    void marksInTheText();
    void marksAreSortedByPlace();
    void filesOpenTwiceShareTheirMarks();
    void filesOfACompile_data();
    void filesOfACompile();
    void stepThroughMarks_data();
    void stepThroughMarks();
    void marksOfALine();
};

void TestDiagnosticMarks::marksInTheText_data()
{
    QTest::addColumn<int>("line");   // as the compiler gave it, from 1
    QTest::addColumn<int>("column"); // from 1, 0 for none
    QTest::addColumn<int>("markLine");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    QTest::newRow("name") << 1 << 7 << 0 << 6 << 9;
    QTest::newRow("keyword") << 2 << 5 << 1 << 4 << 7;
    // The string literal is marked with both its quotes, columns 12 to 17.
    QTest::newRow("string literal") << 2 << 13 << 1 << 12 << 18;
    // Inside a name the mark starts at the given column, the e at 20, not at the name's start 19,
    // and runs to the token's end at 25.
    QTest::newRow("inside a name") << 2 << 21 << 1 << 20 << 25;
    QTest::newRow("operator") << 2 << 29 << 1 << 28 << 29;
    QTest::newRow("number") << 2 << 31 << 1 << 30 << 34;
    // The tab counts as one column, so column 13 is the m of "missing" at index 12.
    QTest::newRow("after a tab") << 3 << 13 << 2 << 12 << 19;
    // A line comment is marked from its slashes to the end of the line, 21 to 28.
    QTest::newRow("comment") << 3 << 22 << 2 << 21 << 28;
    QTest::newRow("comment continued from the line before") << 6 << 8 << 5 << 7 << 17;
    // Without a column the mark covers the line from its first character after the tab to its end.
    QTest::newRow("no column: the line without its indentation") << 3 << 0 << 2 << 1 << 28;
    QTest::newRow("empty line") << 4 << 1 << 3 << 0 << 0;
    QTest::newRow("empty line, no column") << 4 << 0 << 3 << 0 << 0;
    // The text has changed since the compile.
    QTest::newRow("column past the line's end") << 1 << 40 << 0 << 10 << 11;
    // A line past the text maps to the last line, marked like a line without a column (7 to 19),
    // and its column is ignored.
    QTest::newRow("line past the text's end") << 9 << 5 << 5 << 7 << 19;
    QTest::newRow("line far past the end") << 2000000000 << 5 << 5 << 7 << 19;
}

void TestDiagnosticMarks::marksInTheText()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, markLine);
    QFETCH(int, start);
    QFETCH(int, end);
    // The message spans two lines; the mark must keep it whole.
    const SourceMessage message{u"/src/Bad.java"_s, line, column, MarkSeverity::Warning,
                                u"what javac said\nsymbol: x"_s};
    const QList<DiagnosticMark> marks = marksForText({message}, JavaTextLines(Source));
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first(), mark(markLine, start, end, MarkSeverity::Warning, message.message));
}

void TestDiagnosticMarks::marksAreSortedByPlace()
{
    // Messages arrive out of place order; the two at 2:5 differ in severity.
    const QList<SourceMessage> messages = {
        {u"B.java"_s, 2, 5, MarkSeverity::Error, u"third"_s},
        {u"B.java"_s, 1, 1, MarkSeverity::Warning, u"first"_s},
        {u"B.java"_s, 2, 1, MarkSeverity::Error, u"second"_s},
        {u"B.java"_s, 2, 5, MarkSeverity::Warning, u"fourth"_s},
    };
    const QList<DiagnosticMark> marks = marksForText(messages, JavaTextLines(u"ab\ncdefgh"_s));
    QStringList order;
    for (const DiagnosticMark &m : marks)
        order << m.message;
    // The same place keeps the compiler's order.
    QCOMPARE(order, (QStringList{u"first"_s, u"second"_s, u"third"_s, u"fourth"_s}));
    // Even an empty text still yields a mark for each of the four messages.
    QVERIFY(marksForText(messages, JavaTextLines(QString())).size() == 4);
}

// Messages are found by the file, whichever of its names the compiler and
// the windows use.
void TestDiagnosticMarks::filesOpenTwiceShareTheirMarks()
{
    // The directory is resolved first so the file names built from it are already canonical.
    const QString dir = QDir(m_dir.path()).canonicalPath();
    const QString file = dir + u"/Bad.java"_s;
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("class Bad {}\n");
    }
    const QString link = dir + u"/Link.java"_s;
    // Link.java is a second name for Bad.java.
    QVERIFY(QFile::link(file, link));

    // Bad.java appears under three names: plain, through "./sub/.." and through the link;
    // Other.java does not exist.
    const QList<SourceMessage> messages = {
        {file, 1, 1, MarkSeverity::Error, u"one"_s},
        {dir + u"/./sub/../Bad.java"_s, 1, 7, MarkSeverity::Warning, u"two"_s},
        {dir + u"/Other.java"_s, 3, 1, MarkSeverity::Error, u"gone"_s},
        {link, 1, 2, MarkSeverity::Error, u"three"_s},
    };
    const QHash<QString, QList<SourceMessage>> byFile = groupMessagesByFile(messages);
    // Two groups: Bad.java by all its names and Other.java.
    QCOMPARE(byFile.size(), 2);
    const QList<SourceMessage> ofBad = byFile.value(markFileKey(file));
    // The group keeps the messages in input order.
    QCOMPARE(ofBad.size(), 3);
    QCOMPARE(ofBad[0].message, u"one"_s);
    QCOMPARE(ofBad[1].message, u"two"_s);
    QCOMPARE(ofBad[2].message, u"three"_s);
    // Windows open on the file by any of its names find the same messages.
    QCOMPARE(markFileKey(link), markFileKey(file));
    QCOMPARE(markFileKey(dir + u"//Bad.java"_s), markFileKey(file));
    // A file that does not exist (any more) is known by its cleaned path.
    QCOMPARE(byFile.value(dir + u"/Other.java"_s).size(), 1);
}

// The sources javac compiles along with a class: those in its directory
// and below, by any of their names.
void TestDiagnosticMarks::filesOfACompile_data()
{
    QTest::addColumn<QString>("file"); // below the test's directory
    QTest::addColumn<bool>("inCompile");
    QTest::newRow("the source itself") << "src/Main.java" << true;
    QTest::newRow("beside it") << "src/Helper.java" << true;
    QTest::newRow("in a package below it") << "src/pkg/Util.java" << true;
    QTest::newRow("through a link to its directory") << "link/Helper.java" << true;
    QTest::newRow("in the directory above") << "Top.java" << false;
    QTest::newRow("in a directory beside it") << "other/Other.java" << false;
    QTest::newRow("in a directory whose name begins alike") << "src2/Other.java" << false;
}

void TestDiagnosticMarks::filesOfACompile()
{
    QFETCH(QString, file);
    QFETCH(bool, inCompile);
    const QDir dir(m_dir.path());
    for (const char *name : {"src/Main.java", "src/Helper.java", "src/pkg/Util.java", "Top.java",
                             "other/Other.java", "src2/Other.java"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(dir.mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // link points at the src directory, so link/Helper.java names src/Helper.java.
    QFile::link(dir.filePath(u"src"_s), dir.filePath(u"link"_s));
    // A file belongs to the compile when its key starts with the compile directory key of
    // src/Main.java; the src2 row shows that this key is no plain prefix of the src2 path.
    QCOMPARE(markFileKey(dir.filePath(file))
                 .startsWith(compileDirectoryKey(dir.filePath(u"src/Main.java"_s))),
             inCompile);
}

void TestDiagnosticMarks::stepThroughMarks_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("next");
    QTest::addColumn<bool>("nextWrapped");
    QTest::addColumn<int>("previous");
    QTest::addColumn<bool>("previousWrapped");

    // Marks at 2:4, 2:9 and 7:0 (lines and columns from 0).
    QTest::newRow("before all") << 0 << 0 << 0 << false << 2 << true;
    // Next takes the first mark strictly after the caret and previous the last strictly before it,
    // both by line and then start column; with none on that side the step wraps to the other end
    // and says so.
    QTest::newRow("on the first") << 2 << 4 << 1 << false << 2 << true;
    QTest::newRow("between two on a line") << 2 << 6 << 1 << false << 0 << false;
    QTest::newRow("on the second") << 2 << 9 << 2 << false << 0 << false;
    // On the last mark, next wraps round to mark 0.
    QTest::newRow("on the last") << 7 << 0 << 0 << true << 1 << false;
    QTest::newRow("after all") << 9 << 3 << 0 << true << 2 << false;
}

void TestDiagnosticMarks::stepThroughMarks()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, next);
    QFETCH(bool, nextWrapped);
    QFETCH(int, previous);
    QFETCH(bool, previousWrapped);
    const QList<DiagnosticMark> marks = {
        mark(2, 4, 6, MarkSeverity::Error, u"a"_s),
        mark(2, 9, 12, MarkSeverity::Warning, u"b"_s),
        mark(7, 0, 3, MarkSeverity::Error, u"c"_s),
    };
    QCOMPARE(nextMark(marks, {line, column}), (MarkStep{next, nextWrapped}));
    QCOMPARE(previousMark(marks, {line, column}), (MarkStep{previous, previousWrapped}));
    // An empty list gives index -1 in both directions.
    QCOMPARE(nextMark({}, {line, column}).index, -1);
    QCOMPARE(previousMark({}, {line, column}).index, -1);
}

void TestDiagnosticMarks::marksOfALine()
{
    const QList<DiagnosticMark> marks = {
        mark(0, 0, 1, MarkSeverity::Warning, u"a"_s),
        mark(3, 4, 6, MarkSeverity::Warning, u"b"_s),
        mark(3, 9, 12, MarkSeverity::Error, u"c"_s),
        mark(5, 0, 3, MarkSeverity::Error, u"d"_s),
    };
    const QList<DiagnosticMark> onThree = marksOnLine(marks, 3);
    QCOMPARE(onThree.size(), 2);
    QCOMPARE(onThree[0].message, u"b"_s);
    QCOMPARE(onThree[1].message, u"c"_s);
    QVERIFY(marksOnLine(marks, 4).isEmpty());
    // A line past every mark yields nothing too.
    QVERIFY(marksOnLine(marks, 6).isEmpty());
    QCOMPARE(marksOnLine(marks, 0).size(), 1);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDiagnosticMarks)
#include "tst_diagnosticmarks.moc"
