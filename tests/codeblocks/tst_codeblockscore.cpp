// SPDX-License-Identifier: MIT
// Marked blocks without windows: the declaration line and the block text,
// and the object browser's scan, pick, write back and update over a copy.
#include "codeblocks/core/blockbrowser.h"
#include "codeblocks/core/markedblock.h"

#include <QTest>

using namespace corvane;

namespace {

// A block as the insert dialog writes it, with the box's one-character line
// ends.
QString block(const QString &declaration)
{
    // The "\n" ending gives the same five lines that declarationAndBlock checks with "\r\n": the
    // BEGIN marker, the declaration, an empty line, "}" and the END marker, each one ended.
    return markedBlockText(declaration, QStringLiteral("\n"));
}

// A, B and C are fixed blocks whose sizes the data functions add up to get expected offsets.
const QString A = block(QStringLiteral("public void a(){"));
const QString B = block(QStringLiteral("private int b(int x){"));
const QString C = block(QStringLiteral("protected static void c(){"));

// The blocks m0 to m(count-1) are joined with nothing between them, so block i starts at the
// summed sizes of the blocks before it, as the "60 blocks" rows recompute.
QString manyBlocks(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += block(QStringLiteral("void m%1(){").arg(i));
    return text;
}

// One step of a session in the object browser.
struct Step
{
    enum Kind
    {
        Pick,   // pick the block at index from the list
        Edit,   // the block editor's text becomes text
        Update, // Update & Close
    } kind;
    // Read only by Pick.
    qsizetype index = 0;
    // Read only by Edit.
    QString text;
};

// The helpers fill the fields their kind does not read with 0 or an empty string.
Step pick(qsizetype index)
{
    return {Step::Pick, index, {}};
}
Step edit(const QString &text)
{
    return {Step::Edit, 0, text};
}
Step update()
{
    return {Step::Update, 0, {}};
}

} // namespace

// Both types are registered so that they can serve as QTest data columns.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Declaration)

class TestCodeBlocksCore : public QObject
{
    Q_OBJECT

private slots:
    // The rows show that empty parts are skipped, that non-empty ones are joined by one space, and
    // that the name is followed directly by "(", the arguments and "){".
    void declarationAndBlock_data()
    {
        QTest::addColumn<Declaration>("declaration");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("blockText");

        const QString crlf = QStringLiteral("\r\n");
        QTest::newRow("main") << Declaration{QStringLiteral("public"), QStringLiteral("static"),
                                             QStringLiteral("void"), QStringLiteral("main"),
                                             QStringLiteral("String args[]")}
                              << "public static void main(String args[]){"
                              << "/*(BEGIN) public static void main(String args[]){*/\r\n"
                                 "public static void main(String args[]){\r\n"
                                 "\r\n"
                                 "}\r\n"
                                 "/*(END) public static void main(String args[]){*/\r\n";
        // With every part empty no stray space is left, only "(){".
        QTest::newRow("all empty") << Declaration{} << "(){"
                                   << "/*(BEGIN) (){*/\r\n(){\r\n\r\n}\r\n/*(END) (){*/\r\n";
        QTest::newRow("only the name")
            << Declaration{{}, {}, {}, QStringLiteral("run"), {}} << QStringLiteral("run(){")
            << "/*(BEGIN) run(){*/\r\nrun(){\r\n\r\n}\r\n/*(END) run(){*/\r\n";
        // A type of "class" gets no special treatment: the line still ends in "(){".
        QTest::newRow("class keeps its brackets")
            << Declaration{{}, {}, QStringLiteral("class"), QStringLiteral("Shape"), {}}
            << QStringLiteral("class Shape(){")
            << "/*(BEGIN) class Shape(){*/\r\nclass Shape(){\r\n\r\n}\r\n"
               "/*(END) class Shape(){*/\r\n";
        // The parts' own spaces stay. For example, "public " plus a space plus " int" gives three
        // spaces, and " f " is followed directly by "( int a ){".
        QTest::newRow("nothing trimmed")
            << Declaration{QStringLiteral("public "),
                           {},
                           QStringLiteral(" int"),
                           QStringLiteral(" f "),
                           QStringLiteral(" int a ")}
            << QStringLiteral("public   int  f ( int a ){")
            << "/*(BEGIN) public   int  f ( int a ){*/\r\npublic   int  f ( int a ){\r\n\r\n}\r\n"
               "/*(END) public   int  f ( int a ){*/\r\n";
        // An empty access part leaves no leading space in front of the modifier.
        QTest::newRow("modifier without access")
            << Declaration{{},
                           QStringLiteral("synchronized"),
                           QStringLiteral("boolean"),
                           QStringLiteral("ready"),
                           {}}
            << "synchronized boolean ready(){"
            << "/*(BEGIN) synchronized boolean ready(){*/\r\nsynchronized boolean ready(){\r\n"
               "\r\n}\r\n/*(END) synchronized boolean ready(){*/\r\n";
    }

    // Both the default and the "\n" variant are checked; the default line end is "\r\n".
    void declarationAndBlock()
    {
        QFETCH(Declaration, declaration);
        QFETCH(QString, line);
        QFETCH(QString, blockText);
        QCOMPARE(declarationLine(declaration), line);
        QCOMPARE(markedBlockText(line), blockText);
        // Five lines, the last one ended too.
        QCOMPARE(blockText.count(QStringLiteral("\r\n")), 5);
        QVERIFY(blockText.endsWith(QStringLiteral("*/\r\n")));
        QCOMPARE(markedBlockText(line, QStringLiteral("\n")),
                 QString(blockText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // The empty last access item is the "no access" choice, as in the "modifier without access"
    // row; the further modifiers offer no empty item.
    void choicesOffered()
    {
        QCOMPARE(accessModifierItems(),
                 (QStringList{QStringLiteral("public"), QStringLiteral("private"),
                              QStringLiteral("protected"), QString()}));
        // The further modifier is spelled so that the method compiles.
        QCOMPARE(furtherModifierItems(),
                 (QStringList{QStringLiteral("abstract"), QStringLiteral("static"),
                              QStringLiteral("native"), QStringLiteral("final"),
                              QStringLiteral("synchronized")}));
        QCOMPARE(
            resultTypeItems(),
            (QStringList{QStringLiteral("void"), QStringLiteral("byte"), QStringLiteral("short"),
                         QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("double"),
                         QStringLiteral("char"), QStringLiteral("boolean")}));
    }

    void scan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("positions");
        QTest::addColumn<QStringList>("titles");

        const QString lead = QStringLiteral("class X {\n");
        // The lead "class X {\n" is 10 characters long, so the blocks are expected at 10 and at 10
        // plus A's size.
        QTest::newRow("two blocks")
            << lead + A + B << QList<qsizetype>{lead.size(), lead.size() + A.size()}
            << QStringList{QStringLiteral(" public void a(){*/"),
                           QStringLiteral(" private int b(int x){*/")};
        // A lone END marker yields no entry; only BEGIN markers are counted.
        QTest::newRow("no markers") << QStringLiteral("class X {\n}\n/*(END) a(){*/\n")
                                    << QList<qsizetype>{} << QStringList{};
        QTest::newRow("empty text") << QString() << QList<qsizetype>{} << QStringList{};
        QTest::newRow("lower-case markers")
            << QStringLiteral("x\n/*(begin) f(){*/\nf(){\n}\n/*(Begin)g*/\n")
            << QList<qsizetype>{2, 26}
            << QStringList{QStringLiteral(" f(){*/"), QStringLiteral("g*/")};
        // The title stops before the "\r" and does not take it.
        QTest::newRow("title ends at a carriage return")
            << QStringLiteral("/*(BEGIN) a(){*/\r\nbody") << QList<qsizetype>{0}
            << QStringList{QStringLiteral(" a(){*/")};
        // Without a line end the title runs to the end of the text.
        QTest::newRow("marker on the last line")
            << QStringLiteral("ab/*(BEGIN) tail") << QList<qsizetype>{2}
            << QStringList{QStringLiteral(" tail")};
        // Nothing between the marker and the line end gives an empty title.
        QTest::newRow("marker without space")
            << QStringLiteral("/*(BEGIN)\n") << QList<qsizetype>{0} << QStringList{QString()};

        QList<qsizetype> sixty;
        QStringList sixtyTitles;
        qsizetype at = 0;
        for (int i = 0; i < 60; ++i) {
            const QString declaration = QStringLiteral("void m%1(){").arg(i);
            sixty << at;
            sixtyTitles << QLatin1Char(' ') + declaration + QStringLiteral("*/");
            at += block(declaration).size();
        }
        QTest::newRow("60 blocks") << manyBlocks(60) << sixty << sixtyTitles;

        // The 40,000 filler characters lie between A and B, so B's marker is expected at A's size
        // plus 40000.
        const QString filler(40000, QLatin1Char('x'));
        QTest::newRow("marker past character 40,000")
            << A + filler + B << QList<qsizetype>{0, A.size() + 40000}
            << QStringList{QStringLiteral(" public void a(){*/"),
                           QStringLiteral(" private int b(int x){*/")};
    }

    void scan()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, positions);
        QFETCH(QStringList, titles);
        // The entries are expected in text order, so their positions and titles are compared as
        // lists.
        const QList<BlockEntry> blocks = scanBlocks(text);
        QList<qsizetype> gotPositions;
        QStringList gotTitles;
        for (const BlockEntry &b : blocks) {
            gotPositions << b.position;
            gotTitles << b.title;
        }
        QCOMPARE(gotPositions, positions);
        QCOMPARE(gotTitles, titles);
    }

    void load_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("index");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("expected");

        const QString lead = QStringLiteral("class X {\n");
        const QString tail = QStringLiteral("}\n");
        // A loaded block runs from its marker up to the next marker, so the line between A and B
        // belongs to A.
        QTest::newRow("first of two, up to the next marker")
            << lead + A + QStringLiteral("  int between;\n") + B + tail << qsizetype(0) << true
            << A + QStringLiteral("  int between;\n");
        // The last block runs to the end of the text and takes the closing "}\n" with it.
        QTest::newRow("last block, to the end")
            << lead + A + B + tail << qsizetype(1) << true << B + tail;
        // There is a single block, so index 1 is past the table and nothing is loaded.
        QTest::newRow("index past the table") << lead + A << qsizetype(1) << false << QString();
        QTest::newRow("no markers") << lead + tail << qsizetype(0) << false << QString();
        QTest::newRow("60th of 60 blocks")
            << manyBlocks(60) << qsizetype(59) << true << block(QStringLiteral("void m59(){"));
        const QString filler(40000, QLatin1Char('x'));
        // Block 1 lies between two markers and so is exactly B.
        QTest::newRow("block past character 40,000")
            << A + filler + B + C << qsizetype(1) << true << B;
    }

    // After a successful load, the range stored in loaded() cuts the returned text out of the
    // original, the browser is not dirty, and the copy still equals the text.
    void load()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, index);
        QFETCH(bool, loads);
        QFETCH(QString, expected);
        BlockBrowser browser(text);
        const std::optional<QString> loaded = browser.load(index);
        QCOMPARE(loaded.has_value(), loads);
        if (loads) {
            QCOMPARE(*loaded, expected);
            QVERIFY(browser.loaded().has_value());
            QCOMPARE(text.mid(browser.loaded()->start, browser.loaded()->length()), expected);
            QVERIFY(!browser.isDirty());
        } else {
            QVERIFY(!browser.loaded().has_value());
        }
        QCOMPARE(browser.copy(), text);
    }

    // A session of picks, edits and updates; the copy at the end and the
    // text the block editor shows.
    void session_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("shown");

        const QString lead = QStringLiteral("class X {\n");
        const QString tail = QStringLiteral("}\n");
        // The block A with two lines added; shorter is a one-line block that keeps a BEGIN marker,
        // so a rescan still counts it.
        const QString longer = A + QStringLiteral("  // a longer body\n  int y;\n");
        const QString shorter = QStringLiteral("/*(BEGIN) a*/\n");

        // The second pick first writes the edited text over block 0's range and then loads block 1
        // from the changed copy: B together with the tail, which runs to the end.
        QTest::newRow("longer edit, then the next pick")
            << lead + A + B + tail << QList<Step>{pick(0), edit(longer), pick(1)}
            << lead + longer + B + tail << B + tail;
        QTest::newRow("shorter edit, then the next pick")
            << lead + A + B + C
            << QList<Step>{pick(1), edit(QStringLiteral("/*(BEGIN) b*/\n")), pick(2)}
            << lead + A + QStringLiteral("/*(BEGIN) b*/\n") + C << C;
        // Block 1 was loaded with the tail, and the edit holds only B, so writing it back drops
        // "}\n" from the copy.
        QTest::newRow("edit of the last block, then the first")
            << lead + A + B + tail << QList<Step>{pick(1), edit(B), pick(0)} << lead + A + B << A;
        // Without an edit the pick writes nothing back, and the copy keeps the original text.
        QTest::newRow("unchanged block is not written back")
            << lead + A + B << QList<Step>{pick(0), pick(1)} << lead + A + B << B;
        // update writes the editor's text in place, returns the copy (checked at 870) and leaves
        // the editor's text as it was.
        QTest::newRow("update puts the edit in place")
            << lead + A + B + tail << QList<Step>{pick(0), edit(longer), update()}
            << lead + longer + B + tail << longer;
        // A second update over the same range changes nothing; the block is not inserted twice.
        QTest::newRow("second update keeps the copy whole")
            << lead + A + B + tail << QList<Step>{pick(0), edit(longer), update(), update()}
            << lead + longer + B + tail << longer;
        // After the first update the range covers the longer text, so the second one replaces all
        // of it with shorter.
        QTest::newRow("second update after a further edit")
            << lead + A + B + tail
            << QList<Step>{pick(0), edit(longer), update(), edit(shorter), update()}
            << lead + shorter + B + tail << shorter;
        // With no block loaded there is no range to write into: the copy stays the same and the
        // editor keeps "typed".
        QTest::newRow("update before any pick")
            << lead + A + B + tail << QList<Step>{edit(QStringLiteral("typed")), update()}
            << lead + A + B + tail << QStringLiteral("typed");
        QTest::newRow("lower-case markers")
            << QStringLiteral("/*(begin) a*/\nA\n/*(begin) b*/\nB\n")
            << QList<Step>{pick(0), edit(QStringLiteral("/*(begin) a*/\nAAA\n")), pick(1)}
            << QStringLiteral("/*(begin) a*/\nAAA\n/*(begin) b*/\nB\n")
            << QStringLiteral("/*(begin) b*/\nB\n");

        const QString sixty = manyBlocks(60);
        const QString first = block(QStringLiteral("void m0(){"));
        const QString last = block(QStringLiteral("void m59(){"));
        // The last block gets a trailing comment line; picking block 0 writes it back at the end
        // of the copy.
        QTest::newRow("60 blocks")
            << sixty << QList<Step>{pick(59), edit(last + QStringLiteral("// end\n")), pick(0)}
            << sixty + QStringLiteral("// end\n") << first;

        const QString filler(40000, QLatin1Char('x'));
        // The edit is written back at B's place beyond character 40,000, and the final update of C
        // leaves C unchanged.
        QTest::newRow("marker past character 40,000")
            << A + filler + B + C
            << QList<Step>{pick(1), edit(QStringLiteral("/*(BEGIN) bb*/\n")), pick(2), update()}
            << A + filler + QStringLiteral("/*(BEGIN) bb*/\n") + C << C;
        // Block 1 is rewritten without a marker, so the rescanned table has one entry and index 1
        // fails. The written-back text stays in the copy and the editor keeps it.
        QTest::newRow("pick past a shrunken table keeps the block")
            << lead + A + B << QList<Step>{pick(1), edit(QStringLiteral("gone\n")), pick(1)}
            << lead + A + QStringLiteral("gone\n") << QStringLiteral("gone\n");
    }

    void session()
    {
        QFETCH(QString, text);
        QFETCH(QList<Step>, steps);
        QFETCH(QString, copy);
        QFETCH(QString, shown);

        BlockBrowser browser(text);
        QString editor;
        for (const Step &step : steps) {
            switch (step.kind) {
            case Step::Pick:
                // pick receives the editor's current text so that it can write it back before
                // loading; the editor changes only when a block was loaded.
                if (const std::optional<QString> loaded = browser.pick(step.index, editor))
                    editor = *loaded;
                break;
            case Step::Edit:
                editor = step.text;
                // Sets the browser dirty, as a change in the block editor would, once the editor
                // holds the new text.
                browser.markDirty();
                break;
            case Step::Update:
                QCOMPARE(browser.update(editor), browser.copy());
                break;
            }
            // The stored range always fits the copy and holds what the
            // editor holds once written back.
            if (const auto range = browser.loaded()) {
                // The range must stay inside the copy, whose length changes with each write-back.
                QVERIFY(range->start >= 0 && range->end <= browser.copy().size());
                QVERIFY(range->start <= range->end);
            }
        }
        QCOMPARE(browser.copy(), copy);
        QCOMPARE(editor, shown);
    }

    void replaceRangeFollowsTheText_data()
    {
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("end");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("newEnd");

        // "ab" plus "XYZW" plus "ef" gives "abXYZWef", and the end moves to 2 plus 4, which is 6.
        QTest::newRow("grows") << qsizetype(2) << qsizetype(4) << "XYZW"
                               << "abXYZWef" << qsizetype(6);
        // Replacing "bcde" with "-" gives "a-f", and the end becomes 1 plus 1, which is 2.
        QTest::newRow("shrinks") << qsizetype(1) << qsizetype(5) << "-"
                                 << "a-f" << qsizetype(2);
        // The end of 99 is cut to the text's length of 6, so "ef" is replaced, giving "abcd!" with
        // its end at 5.
        QTest::newRow("range past the end is cut to the text")
            << qsizetype(4) << qsizetype(99) << "!"
            << "abcd!" << qsizetype(5);
    }

    void replaceRangeFollowsTheText()
    {
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, end);
        QFETCH(QString, replacement);
        QFETCH(QString, text);
        QFETCH(qsizetype, newEnd);
        QString s = QStringLiteral("abcdef");
        // replaceRange changes s in place and returns the range that now holds the replacement,
        // which 912 cuts back out.
        const BlockRange r = replaceRange(s, {start, end}, replacement);
        QCOMPARE(s, text);
        QCOMPARE(r.end, newEnd);
        QCOMPARE(s.mid(r.start, r.length()), replacement);
    }
};

// These tests open no windows, so a test main without a GUI is enough.
QTEST_GUILESS_MAIN(TestCodeBlocksCore)
#include "tst_codeblockscore.moc"
