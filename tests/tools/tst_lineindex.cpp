// SPDX-License-Identifier: MIT
// The line index of a tool's output: where lines end (LF, CR LF, a lone CR,
// no final line end), and how each line reads as text (UTF-8, Latin-1 for
// bytes that are not UTF-8, NUL bytes made visible).
#include "tools/core/lineindex.h"

#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

class TestLineIndex : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void outsideTheLines();
    void longLine();
    void manyLinesOfEveryLength();
};

void TestLineIndex::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList{u""_s};
    QTest::newRow("one line end") << QByteArray("\n") << QStringList{u""_s, u""_s};
    QTest::newRow("final line end") << QByteArray("a\nbc\n") << QStringList{u"a"_s, u"bc"_s, u""_s};
    QTest::newRow("no final line end") << QByteArray("a\nbc") << QStringList{u"a"_s, u"bc"_s};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s, u""_s};
    QTest::newRow("lone CR") << QByteArray("50%\r100%\rdone")
                             << QStringList{u"50%"_s, u"100%"_s, u"done"_s};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("only line ends")
        << QByteArray("\n\n\r\n") << QStringList{u""_s, u""_s, u""_s, u""_s};
    QTest::newRow("final lone CR") << QByteArray("x\r") << QStringList{u"x"_s, u""_s};
    QTest::newRow("UTF-8") << QByteArray("ungültig\n") << QStringList{u"ungültig"_s, u""_s};
    QTest::newRow("invalid UTF-8 read as Latin-1")
        << QByteArray("ung\xfcltig\nok \xc3\xa4\n\xff\xfe\xc3(")
        << QStringList{u"ungültig"_s, u"ok ä"_s, u"\u00ff\u00fe\u00c3("_s};
    QTest::newRow("UTF-8 cut short at the end") << QByteArray("a\xc3") << QStringList{u"a\u00c3"_s};
    QTest::newRow("NUL bytes shown")
        << QByteArray("a\0b\n\0", 5) << QStringList{u"a\u2400b"_s, u"\u2400"_s};
}

void TestLineIndex::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const LineIndex index(bytes);
    QCOMPARE(index.byteSize(), bytes.size());
    QStringList read;
    for (qsizetype i = 0; i < index.lineCount(); ++i)
        read << index.lineText(i);
    QCOMPARE(read, lines);
}

void TestLineIndex::outsideTheLines()
{
    const LineIndex empty;
    QCOMPARE(empty.lineCount(), 1);
    QCOMPARE(empty.lineText(0), QString());
    const LineIndex index(QByteArray("a\nb"));
    QVERIFY(index.lineBytes(-1).isEmpty());
    QVERIFY(index.lineBytes(2).isEmpty());
    QCOMPARE(index.lineText(5), QString());
}

// A line far longer than any view is one line, read whole.
void TestLineIndex::longLine()
{
    const QByteArray wide(300000, 'x');
    const LineIndex index(wide + "\nend");
    QCOMPARE(index.lineCount(), 2);
    QCOMPARE(index.lineBytes(0).size(), wide.size());
    QCOMPARE(index.lineText(1), QStringLiteral("end"));
}

// Hundreds of lines whose lengths lie on both sides of what one byte of the
// index holds, with every kind of line end: each is read back exactly, also
// across the index's checkpoints.
void TestLineIndex::manyLinesOfEveryLength()
{
    const int lengths[] = {0, 1, 252, 253, 254, 255, 256, 1000, 70000, 3};
    const char *ends[] = {"\n", "\r\n", "\r"};
    QByteArray bytes;
    QList<QByteArray> expected;
    for (int i = 0; i < 333; ++i) {
        const QByteArray line(lengths[i % 10], char('a' + i % 26));
        expected << line;
        // A lone CR before an empty line's LF would make one CR LF of them.
        const bool afterCr = bytes.endsWith('\r');
        bytes += line + (line.isEmpty() && afterCr ? "\r\n" : ends[i % 3]);
    }
    expected << "tail";
    bytes += "tail";
    const LineIndex index(bytes);
    QCOMPARE(index.lineCount(), expected.size());
    for (qsizetype i = 0; i < index.lineCount(); ++i)
        QVERIFY2(index.lineBytes(i) == expected.at(i), qPrintable(QString::number(i)));
}

QTEST_GUILESS_MAIN(TestLineIndex)
#include "tst_lineindex.moc"
