// SPDX-License-Identifier: MIT
// The editing rules behind the keys: what Go to Line accepts, what Enter,
// '}', Tab and Shift+Tab do to indentation (and where its settings are
// kept), and which bracket matches the one at the caret.
#include "editor/core/brackets.h"
#include "editor/core/gotoline.h"
#include "editor/core/indentation.h"
#include "platform/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

// Registers IndentSettings with Qt's meta-type system so that addColumn<IndentSettings> and QFETCH
// can carry it through the data tables of enter, lineEdits, tabAtTheCaret and
// indentSettingsAreStored.
Q_DECLARE_METATYPE(corvane::IndentSettings)

namespace {

// The first value is the width of one level in columns and the second whether tabs are used, as
// indentSettingsAreStored reads "IndentWidth" and "IndentTabs" into them; Spaces4 is also what
// every unusable stored row reads back as.
const IndentSettings Spaces4{4, false};
const IndentSettings Spaces2{2, false};
const IndentSettings Tabs4{4, true};

// Turns a search result into one comparable string: "-" when no bracket is at the caret, otherwise
// "line:column" of the bracket, a blank, and the partner's place or "-" when it has none; a
// bracket at {0,1} paired with {0,3} gives "0:1 0:3".
QString describe(const std::optional<BracketMatch> &m)
{
    if (!m)
        return u"-"_s;
    const auto place = [](TextPlace p) {
        return u"%1:%2"_s.arg(p.line).arg(p.column);
    };
    return place(m->bracket) + u' ' + (m->partner ? place(*m->partner) : u"-"_s);
}

} // namespace

// m_dir holds one .ini file per row of indentSettingsAreStored, and QTemporaryDir deletes the
// directory when the test object is destroyed.
class TestEditingRules : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // QtTest runs each slot once per row its *_data slot adds, and QFETCH reads the row's columns
    // by name.
    void goToLine_data();
    void goToLine();
    void enter_data();
    void enter();
    void lineEdits_data();
    void lineEdits();
    void tabAtTheCaret_data();
    void tabAtTheCaret();
    void selectedLines();
    void indentSettingsAreStored_data();
    void indentSettingsAreStored();
    void matchingBracket_data();
    void matchingBracket();
};

void TestEditingRules::goToLine_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("line"); // 0: an error is expected
    QTest::addColumn<int>("column");
    // Null on the rows that succeed, so the comparison in goToLine also checks that no message was
    // set.
    QTest::addColumn<QString>("error");

    // Five lines of 3, 0, 10, 4 and 2 characters.
    QTest::newRow("line") << u"3"_s << 5 << 3 << 1 << QString();
    // Blanks around the input are ignored, and a bare line number puts the caret in column 1.
    QTest::newRow("blanks around") << u"  3 "_s << 5 << 3 << 1 << QString();
    QTest::newRow("line:column") << u"3:5"_s << 5 << 3 << 5 << QString();
    QTest::newRow("line,column") << u"3,5"_s << 5 << 3 << 5 << QString();
    QTest::newRow("blanks around the colon") << u"3 : 5"_s << 5 << 3 << 5 << QString();
    QTest::newRow("colon without column") << u"3:"_s << 5 << 3 << 1 << QString();
    QTest::newRow("column after the line's end") << u"3:99"_s << 5 << 3 << 11 << QString();
    QTest::newRow("column on an empty line") << u"2:5"_s << 5 << 2 << 1 << QString();
    QTest::newRow("last line") << u"5"_s << 5 << 5 << 1 << QString();
    QTest::newRow("beyond the end") << u"6"_s << 5 << 0 << 0 << u"The document has only 5 lines."_s;
    // With one line the message uses the singular, "1 line".
    QTest::newRow("beyond a one-line document")
        << u"2"_s << 1 << 0 << 0 << u"The document has only 1 line."_s;
    // A number too big for an int is still reported as past the end, not as "not a line number".
    QTest::newRow("far beyond, more than an int")
        << u"99999999999999999999"_s << 5 << 0 << 0 << u"The document has only 5 lines."_s;
    QTest::newRow("zero") << u"0"_s << 5 << 0 << 0 << u"Line numbers start at 1."_s;
    QTest::newRow("negative") << u"-2"_s << 5 << 0 << 0 << u"Line numbers start at 1."_s;
    QTest::newRow("not a number") << u"abc"_s << 5 << 0 << 0 << u"\"abc\" is not a line number."_s;
    QTest::newRow("a fraction") << u"1.5"_s << 5 << 0 << 0 << u"\"1.5\" is not a line number."_s;
    QTest::newRow("nothing") << u"  "_s << 5 << 0 << 0 << u"Type a line number."_s;
    QTest::newRow("column zero") << u"3:0"_s << 5 << 0 << 0 << u"Column numbers start at 1."_s;
    QTest::newRow("negative column") << u"3:-1"_s << 5 << 0 << 0 << u"Column numbers start at 1."_s;
    QTest::newRow("column not a number")
        << u"3:x"_s << 5 << 0 << 0 << u"\"x\" is not a column number."_s;
    // Only the first separator splits the input, so "4:5" is taken whole as the column and
    // refused.
    QTest::newRow("two separators")
        << u"3:4:5"_s << 5 << 0 << 0 << u"\"4:5\" is not a column number."_s;
}

void TestEditingRules::goToLine()
{
    QFETCH(QString, input);
    QFETCH(int, lineCount);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, error);

    // The callback gets a 1-based line number, hence the n - 1; the entries are the lengths named
    // in goToLine_data.
    const int lengths[] = {3, 0, 10, 4, 2};
    const GoToLineTarget target =
        parseGoToLine(input, lineCount, [&](int n) { return lengths[n - 1]; });
    QCOMPARE(target.error, error);
    // A place is present exactly when the row expects one, that is when its line is not 0.
    QCOMPARE(target.place.has_value(), line > 0);
    if (target.place)
        QCOMPARE(*target.place, (LineColumn{line, column}));
}

// before and after are the caret's line split at the caret, lineStart is the scanner state the
// line begins in, text is what Enter inserts, caret is the caret's offset inside that text, and
// removeAfter is how many characters after the caret the edit also removes.
void TestEditingRules::enter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<IndentSettings>("settings");
    QTest::addColumn<int>("lineStart");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("removeAfter");

    // The state goes into the table as an int and enter() turns it back with
    // JavaLineState(lineStart).
    const int code = int(JavaLineState::Code);
    QTest::newRow("keeps the indentation")
        << u"    int x;"_s << QString() << Spaces4 << code << u"\n    "_s << 5 << 0;
    QTest::newRow("no indentation")
        << u"int x;"_s << QString() << Spaces4 << code << u"\n"_s << 1 << 0;
    QTest::newRow("one level more after a brace")
        << u"    if (x) {"_s << QString() << Spaces4 << code << u"\n        "_s << 9 << 0;
    QTest::newRow("indent width 2")
        << u"if (x) {"_s << QString() << Spaces2 << code << u"\n  "_s << 3 << 0;
    // With tabs, "\n\t\t" is three characters, so the caret lands at offset 3, after the second
    // tab.
    QTest::newRow("tabs") << u"\tif (x) {"_s << QString() << Tabs4 << code << u"\n\t\t"_s << 3 << 0;
    QTest::newRow("blanks after the brace")
        << u"if (x) {  "_s << QString() << Spaces4 << code << u"\n    "_s << 5 << 0;
    QTest::newRow("comment after the brace")
        << u"if (x) { // then"_s << QString() << Spaces4 << code << u"\n    "_s << 5 << 0;
    QTest::newRow("brace in a string")
        << u"s = \"{\""_s << QString() << Spaces4 << code << u"\n"_s << 1 << 0;
    QTest::newRow("brace in a char literal")
        << u"c = '{'"_s << QString() << Spaces4 << code << u"\n"_s << 1 << 0;
    // The brace is inside the comment, so the two spaces are kept but no level is added.
    QTest::newRow("brace in a line comment")
        << u"  // {"_s << QString() << Spaces4 << code << u"\n  "_s << 3 << 0;
    QTest::newRow("brace in a block comment")
        << u"/* { */"_s << QString() << Spaces4 << code << u"\n"_s << 1 << 0;
    QTest::newRow("brace inside a comment that goes on")
        << u"still { "_s << QString() << Spaces4 << int(JavaLineState::BlockComment) << u"\n"_s << 1
        << 0;
    // The closing brace moves to its own line: "\n" plus 8 spaces for the new line, then "\n" plus
    // 4 spaces before the brace, with the caret at offset 9 at the end of the middle line.
    QTest::newRow("brace before the closing one")
        << u"    void f() {"_s << u"}"_s << Spaces4 << code << u"\n        \n    "_s << 9 << 0;
    // removeAfter 3 drops the three blanks in front of the closing brace, so the brace still ends
    // up at 4 columns.
    QTest::newRow("brace before blanks and the closing one")
        << u"    void f() {"_s << u"   }"_s << Spaces4 << code << u"\n        \n    "_s << 9 << 3;
    QTest::newRow("blanks after the caret are replaced")
        << u"  foo"_s << u"   bar"_s << Spaces4 << code << u"\n  "_s << 3 << 3;
    // The caret stands inside the indentation: the two blanks after it are removed, so "foo"
    // starts at column 2 on the new line rather than at column 4.
    QTest::newRow("caret inside the indentation")
        << u"  "_s << u"  foo"_s << Spaces4 << code << u"\n  "_s << 3 << 2;
}

void TestEditingRules::enter()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(IndentSettings, settings);
    QFETCH(int, lineStart);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, removeAfter);
    const EnterEdit edit = enterEdit(before, after, settings, JavaLineState(lineStart));
    QCOMPARE(edit.text, text);
    QCOMPARE(edit.caretOffset, caret);
    QCOMPARE(edit.removeAfter, removeAfter);
}

// op picks the function under test; for "brace" the line is the text before the caret and after is
// the text after it, and result is always the line after the edit has been applied.
void TestEditingRules::lineEdits_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("line"); // for "brace": the line before the caret
    QTest::addColumn<QString>("after");
    QTest::addColumn<IndentSettings>("settings");
    QTest::addColumn<QString>("result"); // the line after the edit

    QTest::newRow("indent") << u"indent"_s << u"foo"_s << QString() << Spaces4 << u"    foo"_s;
    QTest::newRow("indent with a tab")
        << u"indent"_s << u"  foo"_s << QString() << Tabs4 << u"\t  foo"_s;
    QTest::newRow("indent leaves an empty line")
        << u"indent"_s << QString() << QString() << Spaces4 << QString();
    QTest::newRow("unindent a level")
        << u"unindent"_s << u"        foo"_s << QString() << Spaces4 << u"    foo"_s;
    // Six spaces go back to the tab stop at 4, not six minus four.
    QTest::newRow("unindent to the tab stop")
        << u"unindent"_s << u"      foo"_s << QString() << Spaces4 << u"    foo"_s;
    QTest::newRow("unindent less than a level")
        << u"unindent"_s << u"  foo"_s << QString() << Spaces4 << u"foo"_s;
    QTest::newRow("unindent a tab")
        << u"unindent"_s << u"\t\tfoo"_s << QString() << Spaces4 << u"\tfoo"_s;
    QTest::newRow("unindent spaces after a tab")
        << u"unindent"_s << u"\t  foo"_s << QString() << Spaces4 << u"\tfoo"_s;
    // The tab after four spaces runs to column 8, so going back one level removes just the tab.
    QTest::newRow("unindent a tab after spaces")
        << u"unindent"_s << u"    \tfoo"_s << QString() << Spaces4 << u"    foo"_s;
    // Unindenting touches only leading blanks, so the trailing blanks stay.
    QTest::newRow("unindent nothing")
        << u"unindent"_s << u"foo  "_s << QString() << Spaces4 << u"foo  "_s;
    QTest::newRow("brace takes a level back")
        << u"brace"_s << u"        "_s << QString() << Spaces4 << u"    "_s;
    QTest::newRow("brace to the tab stop")
        << u"brace"_s << u"      "_s << QString() << Spaces4 << u"    "_s;
    QTest::newRow("brace with tabs") << u"brace"_s << u"\t\t"_s << QString() << Tabs4 << u"\t"_s;
    QTest::newRow("brace with blanks after the caret")
        << u"brace"_s << u"        "_s << u"  "_s << Spaces4 << u"    "_s;
    // Text before the caret on the line means the brace is typed without any change of
    // indentation.
    QTest::newRow("brace after code")
        << u"brace"_s << u"    x"_s << QString() << Spaces4 << u"    x"_s;
    // Text after the caret does not stop the level from being taken back; only the part before the
    // caret is looked at.
    QTest::newRow("brace before code") << u"brace"_s << u"    "_s << u"x"_s << Spaces4 << u"    "_s;
    QTest::newRow("brace on a line without indentation")
        << u"brace"_s << QString() << QString() << Spaces4 << QString();
}

void TestEditingRules::lineEdits()
{
    QFETCH(QString, op);
    QFETCH(QString, line);
    QFETCH(QString, after);
    QFETCH(IndentSettings, settings);
    QFETCH(QString, result);
    // LineEdit is a single replacement in the line: remove characters at column, then insert text
    // there.
    LineEdit edit;
    if (op == u"indent"_s)
        edit = indentLineEdit(line, settings);
    else if (op == u"unindent"_s)
        edit = unindentLineEdit(line, settings);
    else
        edit = closingBraceEdit(line, after, settings);
    QString changed = line;
    // Applies the edit as the text box would, so each row checks the whole resulting line rather
    // than the edit's fields one by one.
    changed.replace(edit.column, edit.remove, edit.insert);
    QCOMPARE(changed, result);
    // The edit must report itself empty exactly when it leaves the line as it was, as for an empty
    // line that Tab leaves empty.
    QCOMPARE(edit.isEmpty(), line == result);
}

// With spaces, the insertion reaches the next multiple of the width; "\ta" has the tab end at
// column 4 and 'a' at column 5, so three spaces reach column 8, while "abcd" is already on a stop
// and gets a full level.
void TestEditingRules::tabAtTheCaret_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<IndentSettings>("settings");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("line start") << QString() << Spaces4 << u"    "_s;
    QTest::newRow("to the next stop") << u"ab"_s << Spaces4 << u"  "_s;
    QTest::newRow("at a stop") << u"abcd"_s << Spaces4 << u"    "_s;
    QTest::newRow("after a tab") << u"\ta"_s << Spaces4 << u"   "_s;
    QTest::newRow("tabs") << u"ab"_s << Tabs4 << u"\t"_s;
}

void TestEditingRules::tabAtTheCaret()
{
    QFETCH(QString, before);
    QFETCH(IndentSettings, settings);
    QFETCH(QString, inserted);
    QCOMPARE(tabInsertion(before, settings), inserted);
}

// The arguments are the selection's first line, its last line and the column where it ends, and
// the result is the span of lines to shift.
void TestEditingRules::selectedLines()
{
    // A selection that ends at the start of a line leaves that line alone.
    QCOMPARE(corvane::selectedLines(2, 5, 0), (LineSpan{2, 4}));
    // Any column past 0 on the last line includes that line.
    QCOMPARE(corvane::selectedLines(2, 5, 3), (LineSpan{2, 5}));
    // A selection that starts and ends on one line still covers that line, rather than collapsing
    // to 2..1.
    QCOMPARE(corvane::selectedLines(2, 2, 0), (LineSpan{2, 2}));
}

// width and tabs are the raw strings written under [Indentation], and read is what
// readIndentSettings should produce from them.
void TestEditingRules::indentSettingsAreStored_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<IndentSettings>("read");
    QTest::newRow("stored") << u"2"_s << u"True"_s << IndentSettings{2, true};
    // 16 is the widest width still accepted, while 17 on the next rows falls back.
    QTest::newRow("widest") << u"16"_s << u"False"_s << IndentSettings{16, false};
    QTest::newRow("zero") << u"0"_s << u"False"_s << Spaces4;
    QTest::newRow("too wide") << u"17"_s << QString() << Spaces4;
    // A bad width makes the whole result fall back to Spaces4, so the stored "true" for tabs is
    // dropped as well.
    QTest::newRow("not a number") << u"four"_s << u"true"_s << Spaces4;
    QTest::newRow("missing") << QString() << QString() << Spaces4;
}

void TestEditingRules::indentSettingsAreStored()
{
    QFETCH(QString, width);
    QFETCH(QString, tabs);
    QFETCH(IndentSettings, read);
    // Named after the row, so each row reads and writes its own file.
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".ini");
    SettingsStore store(file);
    // A null width is the "missing" row, where the file is never written.
    if (!width.isNull())
        store.saveAll({{u"Indentation"_s, u"IndentWidth"_s, width},
                       {u"Indentation"_s, u"IndentTabs"_s, tabs}});
    QCOMPARE(readIndentSettings(store), read);

    // What the dialog saves reads back the same, from a store of its own.
    const IndentSettings chosen{3, !read.useTabs};
    // An empty string from saveIndentSettings means the save went through.
    QCOMPARE(saveIndentSettings(store, chosen), QString());
    // A new SettingsStore on the same path reads the file itself, not what the first store holds
    // in memory.
    QCOMPARE(readIndentSettings(SettingsStore(file)), chosen);
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    // Checks the file's own text for the group and keys, with the flag spelled True or False; on
    // failure the file's contents are printed.
    QVERIFY2(stored.contains("[Indentation]") && stored.contains("IndentWidth=3") &&
                 stored.contains(chosen.useTabs ? "IndentTabs=True" : "IndentTabs=False"),
             stored.constData());
}

// match is in describe's notation; columns and lines are 0-based, counted after the '|' is
// removed.
void TestEditingRules::matchingBracket_data()
{
    QTest::addColumn<QString>("text"); // '|' is the caret
    QTest::addColumn<QString>("match");

    QTest::newRow("just before the caret") << u"f(|a)"_s << u"0:1 0:3"_s;
    QTest::newRow("closing before the caret") << u"f(a)|"_s << u"0:3 0:1"_s;
    QTest::newRow("at the caret") << u"|(a)"_s << u"0:0 0:2"_s;
    QTest::newRow("closing at the caret") << u"f(a|)"_s << u"0:3 0:1"_s;
    // The caret is between "(" and ")"; the bracket just before the caret is the one searched
    // from.
    QTest::newRow("the one before wins") << u"f(|)"_s << u"0:1 0:2"_s;
    QTest::newRow("nested") << u"{|{ } }"_s << u"0:0 0:5"_s;
    // Brackets of another kind are skipped, not counted, so "(" at 0 pairs with ")" at 2 across
    // the "[".
    QTest::newRow("other kinds are passed over") << u"(|[)]"_s << u"0:0 0:2"_s;
    QTest::newRow("over lines") << u"class A {|\n  void f() {\n  }\n}"_s << u"0:8 3:0"_s;
    QTest::newRow("back over lines") << u"class A {\n  int x;\n}|"_s << u"2:0 0:8"_s;
    QTest::newRow("string") << u"f(\")\")|"_s << u"0:5 0:1"_s;
    // The escaped quote does not end the string, so the ")" inside it is still skipped.
    QTest::newRow("string with an escaped quote") << u"f(\"\\\")\")|"_s << u"0:7 0:1"_s;
    QTest::newRow("char literal") << u"a[']'|]"_s << u"0:5 0:1"_s;
    QTest::newRow("line comment") << u"if (x) { // }\n}|"_s << u"1:0 0:7"_s;
    QTest::newRow("block comment over lines") << u"{|\n/* }\n } */\n}"_s << u"0:0 3:0"_s;
    QTest::newRow("back over a block comment") << u"{\n/* {\n*/\n}|"_s << u"3:0 0:0"_s;
    QTest::newRow("text block") << u"g(|\"\"\"\n)\n\"\"\")"_s << u"0:1 2:3"_s;
    QTest::newRow("bracket inside a string") << u"\"(|\""_s << u"-"_s;
    QTest::newRow("bracket inside a comment") << u"// (|)"_s << u"-"_s;
    // A bracket with no partner still yields a match, with "-" for the partner, unlike a caret
    // next to no bracket.
    QTest::newRow("unbalanced opening") << u"{ {|"_s << u"0:2 -"_s;
    QTest::newRow("unbalanced closing") << u"a }|"_s << u"0:2 -"_s;
    QTest::newRow("no bracket") << u"ab|c"_s << u"-"_s;
    QTest::newRow("empty text") << u"|"_s << u"-"_s;
}

void TestEditingRules::matchingBracket()
{
    QFETCH(QString, text);
    QFETCH(QString, match);
    const qsizetype caret = text.indexOf(u'|');
    text.remove(caret, 1);
    const QString head = text.first(caret);
    const int line = int(head.count(u'\n'));
    const int column = int(caret - (head.lastIndexOf(u'\n') + 1));
    QCOMPARE(describe(findMatchingBracket(JavaTextLines(text), {line, column})), match);
}

QTEST_GUILESS_MAIN(TestEditingRules)
#include "tst_editingrules.moc"
