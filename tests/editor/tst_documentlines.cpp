// SPDX-License-Identifier: MIT
// The bracket search and the compiler marks read a real text document: its
// blocks are the lines, and the states the Java highlighter leaves on them
// say where comments and text blocks go on, as the scanner itself finds.
#include "editor/core/diagnosticmarks.h"
#include "editor/core/documentlines.h"
#include "editor/javahighlighter.h"
#include "testwait.h"

#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

const QString Source = u"class A {\n"
                       "    /* a comment that\n"
                       "       closes } here */\n"
                       "    String s = \"\"\"\n"
                       "        text ) block\n"
                       "        \"\"\";\n"
                       "    void f() { g(\")\"); }\n"
                       "}"_s;

} // namespace

class TestDocumentLines : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheScannerThroughTheHighlighter();
    void bracketsAndMarksInADocument();
    void followsAnEdit();
    void withoutHighlighterEveryLineStartsInCode();
};

void TestDocumentLines::agreesWithTheScannerThroughTheHighlighter()
{
    QTextDocument document(Source);
    JavaHighlighter highlighter(&document);
    highlighter.rehighlight();
    const TextDocumentLines lines(&document);
    const JavaTextLines expected(Source);
    QCOMPARE(lines.lineCount(), expected.lineCount());
    for (int i = 0; i < expected.lineCount(); ++i) {
        QCOMPARE(lines.line(i), expected.line(i));
        QCOMPARE(int(lines.startState(i)), int(expected.startState(i)));
    }
    QCOMPARE(int(lines.startState(2)), int(JavaLineState::BlockComment));
    QCOMPARE(int(lines.startState(4)), int(JavaLineState::TextBlock));
}

void TestDocumentLines::bracketsAndMarksInADocument()
{
    QTextDocument document(Source);
    JavaHighlighter highlighter(&document);
    highlighter.rehighlight();
    const TextDocumentLines lines(&document);
    // The class's brace, past the one in the comment; and back again.
    QCOMPARE(findMatchingBracket(lines, {0, 9}),
             std::optional(BracketMatch{{0, 8}, TextPlace{7, 0}}));
    QCOMPARE(findMatchingBracket(lines, {7, 1}),
             std::optional(BracketMatch{{7, 0}, TextPlace{0, 8}}));
    // g's parenthesis, past the one in its string argument.
    QCOMPARE(findMatchingBracket(lines, {6, 17}),
             std::optional(BracketMatch{{6, 16}, TextPlace{6, 20}}));

    const QList<SourceMessage> messages = {{u"A.java"_s, 5, 14, MarkSeverity::Error, u"x"_s},
                                           {u"A.java"_s, 7, 17, MarkSeverity::Warning, u"y"_s}};
    QCOMPARE(marksForText(messages, lines), marksForText(messages, JavaTextLines(Source)));
    // Inside the text block the mark covers the block's line.
    QCOMPARE(marksForText(messages, lines).first().endColumn, 20);
}

void TestDocumentLines::followsAnEdit()
{
    QTextDocument document(u"void f() {\n    x();\n}"_s);
    // Laid out as in the text box: a document without a layout announces no
    // changes.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    JavaHighlighter highlighter(&document);
    // The highlighter colours a new document from the event loop, and from
    // then on each change as it is made.
    QTRY_COMPARE_WITH_TIMEOUT(document.lastBlock().userState(), int(JavaLineState::Code),
                              testing::WaitMs);
    const TextDocumentLines lines(&document);
    QCOMPARE(findMatchingBracket(lines, {0, 10})->partner, std::optional(TextPlace{2, 0}));
    // Opening a comment on the middle line hides the closing brace from the
    // search once the highlighter has seen the change.
    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.insertText(u"/* "_s);
    QCOMPARE(int(lines.startState(2)), int(JavaLineState::BlockComment));
    QVERIFY(!findMatchingBracket(lines, {0, 10})->partner);
}

void TestDocumentLines::withoutHighlighterEveryLineStartsInCode()
{
    QTextDocument document(Source);
    const TextDocumentLines lines(&document);
    for (int i = 0; i < lines.lineCount(); ++i)
        QCOMPARE(int(lines.startState(i)), int(JavaLineState::Code));
}

QTEST_MAIN(TestDocumentLines)
#include "tst_documentlines.moc"
