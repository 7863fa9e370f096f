// SPDX-License-Identifier: MIT
// The replace engine: plain, whole-word and regular-expression matching,
// back-references and the escapes of the replacement, empty matches, Find
// Next with its wrap, Replace of the current match, the errors it reports,
// and expressions that it gives up on instead of hanging.
#include "editor/core/replace.h"

#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Data-driven Qt tests exercise ReplaceEngine only through its public calls. Each test builds
// ReplaceOptions with the options helper from a find string, a replacement and a bitmask of Flag
// values, constructs an engine, and checks replaceAll, findNext, replaceSelection, messageFor or
// the error text against expected values. Returned edits are turned back into text with
// applyEdits, so most rows state the whole expected result instead of raw offsets. joinEdits is
// checked against the separate edits, and setTimeBudget is the one setter called after
// construction.
enum Flag
{
    Plain = 0,
    // The values are distinct bits so rows can combine them with |; for example Regex | WholeWord
    // is 6, which options() splits back into two true fields.
    MatchCase = 1,
    WholeWord = 2,
    Regex = 4
};

// Each bool field comes from a masked bit, so any nonzero result such as 4 & 4 becomes true and
// the other fields stay false.
ReplaceOptions options(const QString &find, const QString &replace, int flags)
{
    ReplaceOptions o;
    o.findWhat = find;
    o.replaceWith = replace;
    o.matchCase = flags & MatchCase;
    o.wholeWord = flags & WholeWord;
    o.regularExpression = flags & Regex;
    return o;
}

} // namespace

class TestReplaceEngine : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot once for every row that its matching _data slot adds, fetching the
    // columns by name.
    void replaceAll_data();
    void replaceAll();
    void invalidOptions_data();
    void invalidOptions();
    void findNext_data();
    void findNext();
    void findNextVisitsEveryMatchOnce_data();
    void findNextVisitsEveryMatchOnce();
    void brokenSurrogatePairs_data();
    void brokenSurrogatePairs();
    void replaceSelection();
    void joinedEditsGiveTheSameText();
    void tenThousandMatchesInAMegabyte();
    void catastrophicExpressionsGiveUp_data();
    void catastrophicExpressionsGiveUp();
    void replaceAllGivesUpAfterItsTimeBudget();
    void messages();
};

void TestReplaceEngine::replaceAll_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // count is the expected number of replacements and also of edits, because replaceAll checks
    // both against it.
    QTest::addColumn<int>("count");

    // Without MatchCase, "Foo" and the "foo" inside "food" are replaced too, giving three matches.
    QTest::newRow("plain ignores case")
        << u"foo"_s << u"bar"_s << int(Plain) << u"foo food Foo"_s << u"bar bard bar"_s << 3;
    QTest::newRow("match case") << u"foo"_s << u"bar"_s << int(MatchCase) << u"foo food Foo"_s
                                << u"bar bard Foo"_s << 2;
    // "food" is skipped because a word character follows, while "Foo" still matches because case
    // is ignored.
    QTest::newRow("whole word") << u"foo"_s << u"bar"_s << int(WholeWord) << u"foo food Foo"_s
                                << u"bar food bar"_s << 2;
    // Underscores and digits count as word characters, so "_oo" and "oo1" are left alone, but
    // parentheses do not, so "(oo)" is replaced.
    QTest::newRow("whole word not inside a word")
        << u"oo"_s << u"X"_s << int(WholeWord) << u"foo oo _oo oo1 (oo)"_s << u"foo X _oo oo1 (X)"_s
        << 2;
    // Only a word character on both sides of an edge breaks a word.
    QTest::newRow("whole word starting with a sign")
        << u"-x"_s << u"+y"_s << int(WholeWord) << u"a-x -x -xy"_s << u"a+y +y -xy"_s << 2;
    // In plain mode ".", "(" and "*" are literal, so "axb()" does not match.
    QTest::newRow("plain takes expression characters literally")
        << u"a.b(*)"_s << u"X"_s << int(Plain) << u"a.b(*) axb()"_s << u"X axb()"_s << 1;
    // A plain replacement is inserted exactly as typed, with no group or escape handling.
    QTest::newRow("plain replacement keeps backslash and dollar")
        << u"x"_s << u"\\1$0\\"_s << int(Plain) << u"x"_s << u"\\1$0\\"_s << 1;
    // \1 and \2 name the capture groups, so "me@host" becomes "host at me".
    QTest::newRow("back-references")
        << u"(\\w+)@(\\w+)"_s << u"\\2 at \\1"_s << int(Regex) << u"me@host, you@there"_s
        << u"host at me, there at you"_s << 2;
    QTest::newRow("whole match, backslash, line end, tab")
        << u"b"_s << u"[\\0\\\\\\n\\t]"_s << int(Regex) << u"abc"_s << u"a[b\\\n\t]c"_s << 1;
    // $1 is not a group reference here, and unknown escapes such as \q and \$ keep their
    // backslash.
    QTest::newRow("dollar and other escapes stand for themselves")
        << u"(b)"_s << u"$1\\q\\$"_s << int(Regex) << u"abc"_s << u"a$1\\q\\$c"_s << 1;
    // A backslash with nothing after it is kept as a literal character.
    QTest::newRow("lone backslash at the end")
        << u"b"_s << u"x\\"_s << int(Regex) << u"abc"_s << u"ax\\c"_s << 1;
    // In "ab" the optional group does not take part, so \1 inserts nothing; in "xb" it inserts
    // "x".
    QTest::newRow("group that took no part is empty")
        << u"(x)?b"_s << u"<\\1>"_s << int(Regex) << u"ab xb"_s << u"a<> <x>"_s << 2;
    // x* matches empty at offsets 0, 1, 2 and 3, giving four insertions around the three letters.
    QTest::newRow("empty matches between characters")
        << u"x*"_s << u"-"_s << int(Regex) << u"abc"_s << u"-a-b-c-"_s << 4;
    // The matches are empty at 0, "aa" at 1..3, empty at 3 right after it, and empty at 4. An
    // empty match directly after a non-empty one still counts, which gives four.
    QTest::newRow("empty and non-empty matches")
        << u"a*"_s << u"-"_s << int(Regex) << u"baac"_s << u"-b--c-"_s << 4;
    // ^ matches at the start of each line, but not after the final line end at the very end of the
    // text, so there are two matches and not three.
    QTest::newRow("line starts") << u"^"_s << u"> "_s << int(Regex) << u"a\nb\n"_s
                                 << u"> a\n> b\n"_s << 2;
    // $ matches before each line end and at the end of the text.
    QTest::newRow("line ends") << u"$"_s << u";"_s << int(Regex) << u"a\nb"_s << u"a;\nb;"_s << 2;
    // The dot does not cross the line end, so each line is one separate match.
    QTest::newRow("dot stops at a line end")
        << u"a.*"_s << u"X"_s << int(Regex) << u"ab\nac"_s << u"X\nX"_s << 2;
    // \s* swallows the indentation after the first line end, so ";\n    " and the final ";\n" each
    // become "; ".
    QTest::newRow("line end in the expression")
        << u";\\n\\s*"_s << u"; "_s << int(Regex) << u"a;\n    b;\n"_s << u"a; b; "_s << 2;
    // The alternative "a" fails the word check inside "ab", so "ab" is taken instead; "abc" has no
    // whole-word match.
    QTest::newRow("whole word with alternation takes the longer word")
        << u"a|ab"_s << u"X"_s << int(Regex | WholeWord) << u"ab a abc"_s << u"X X abc"_s << 2;
    // In (?x) mode the # comment runs to the end of the expression, yet the whole-word check must
    // still apply to foo, so "food" stays.
    QTest::newRow("whole word with a comment at the end")
        << u"(?x) foo # the name"_s << u"bar"_s << int(Regex | WholeWord) << u"foo food"_s
        << u"bar food"_s << 1;
    // \Q with no closing \E quotes the rest, so the dot is literal: "axb" does not match, and
    // "a.bc" fails the word check.
    QTest::newRow("whole word with an open quote")
        << u"\\Qa.b"_s << u"X"_s << int(Regex | WholeWord) << u"a.b axb a.bc"_s << u"X axb a.bc"_s
        << 1;
    // Case folding reaches beyond ASCII, so the upper-case umlaut in the pattern matches the
    // lower-case one in the text; "ärgern" fails the word check.
    QTest::newRow("unicode letters ignore case")
        << u"\u00c4rger"_s << u"X"_s << int(WholeWord) << u"\u00e4rger \u00e4rgern"_s
        << u"X \u00e4rgern"_s << 1;
    // The empty matches fall before and after the two-unit pair, never between its halves, so
    // there are 2 of them and not 3.
    QTest::newRow("empty matches keep surrogate pairs whole")
        << u"x*"_s << u"-"_s << int(Regex) << u"\U0001F600"_s << u"-\U0001F600-"_s << 2;
    // With zero matches, replaceAll must report NotFound with no edits.
    QTest::newRow("no match") << u"zz"_s << u"y"_s << int(Plain) << u"abc"_s << u"abc"_s << 0;
}

void TestReplaceEngine::replaceAll()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, count);

    const ReplaceEngine engine(options(find, replace, flags));
    // QVERIFY2 prints the engine's error text if a row's options are unexpectedly rejected.
    QVERIFY2(engine.isValid(), qPrintable(engine.errorText()));
    const ReplaceAllResult all = engine.replaceAll(text);
    QCOMPARE(all.count, count);
    QCOMPARE(all.edits.size(), count);
    // Found exactly when something was replaced; zero replacements must give NotFound.
    QCOMPARE(int(all.status), int(count > 0 ? SearchStatus::Found : SearchStatus::NotFound));
    // The edits carry offsets into the original text, and applyEdits applies them all to it at
    // once.
    QCOMPARE(applyEdits(text, all.edits), result);
}

void TestReplaceEngine::invalidOptions_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("error"); // empty: the options are valid

    // An empty find string gives the same prompt in plain and regex mode.
    QTest::newRow("empty pattern")
        << QString() << u"x"_s << int(Plain) << u"Type the text to find."_s;
    QTest::newRow("empty expression")
        << QString() << u"x"_s << int(Regex) << u"Type the text to find."_s;
    // The message carries the expression library's reason and position; invalidOptions compares
    // the expected text only as a prefix.
    QTest::newRow("open group") << u"(ab"_s << QString() << int(Regex)
                                << u"The regular expression is not valid: missing closing "
                                   "parenthesis (at character 4)."_s;
    // Only the stable start of the message is given, so the detail that follows it is not pinned
    // down.
    QTest::newRow("stray parenthesis")
        << u"a)|(b"_s << QString() << int(Regex) << u"The regular expression is not valid"_s;
    // The whole-word frame must not pair up with a stray parenthesis.
    QTest::newRow("stray parenthesis, whole word")
        << u"a)|(b"_s << QString() << int(Regex | WholeWord)
        << u"The regular expression is not valid"_s;
    // The replacement's group numbers are checked against the expression's group count when the
    // engine is built, not when a match is found.
    QTest::newRow("group beyond the expression's")
        << u"(a)"_s << u"\\2"_s << int(Regex)
        << u"The replacement uses \\2, but the expression has only 1 group."_s;
    QTest::newRow("group of an expression without groups")
        << u"a"_s << u"\\1"_s << int(Regex)
        << u"The replacement uses \\1, but the expression has no groups."_s;
    // Plain mode parses neither the parentheses nor \2, so these options are valid.
    QTest::newRow("plain parenthesis is fine") << u"(ab"_s << u"\\2"_s << int(Plain) << QString();
    // The C++ literal is \\1: an escaped backslash followed by a literal digit, which is not a
    // group reference.
    QTest::newRow("escaped backslash before a digit is fine")
        << u"a"_s << u"\\\\1"_s << int(Regex) << QString();
}

void TestReplaceEngine::invalidOptions()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(int, flags);
    QFETCH(QString, error);

    const ReplaceEngine engine(options(find, replace, flags));
    // The engine is valid exactly when the row expects no error.
    QCOMPARE(engine.isValid(), error.isEmpty());
    // For valid rows the expected prefix is empty and always matches, so only isValid is checked
    // for them.
    QVERIFY2(engine.errorText().startsWith(error), qPrintable(engine.errorText()));
    if (error.isEmpty())
        return;
    // Never applied: nothing is found and nothing replaced.
    const QString text = u"a)|(b (ab a \\2"_s;
    const ReplaceAllResult all = engine.replaceAll(text);
    QCOMPARE(int(all.status), int(SearchStatus::Invalid));
    QVERIFY(all.edits.isEmpty());
    // This call leaves wrap at its default.
    QCOMPARE(int(engine.findNext(text, 0, 0).status), int(SearchStatus::Invalid));
    QVERIFY(!engine.replaceSelection(text, 0, 1));
    // For Invalid, messageFor returns the same text as errorText.
    QCOMPARE(engine.messageFor(SearchStatus::Invalid), engine.errorText());
}

void TestReplaceEngine::findNext_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // selectionStart and selectionLength describe the current selection (an empty selection is a
    // caret); the last four columns are the expected FindResult.
    QTest::addColumn<bool>("wrapped");

    const int found = int(SearchStatus::Found);
    const int none = int(SearchStatus::NotFound);
    const QString foo = u"foo bar foo"_s;
    // A match that starts right at an empty caret counts.
    QTest::newRow("from the caret")
        << u"foo"_s << int(Plain) << foo << 0 << 0 << true << found << 0 << 3 << false;
    // A selection that covers a match makes the search start after it, so the next "foo" at 8 is
    // found.
    QTest::newRow("after the selected match")
        << u"foo"_s << int(Plain) << foo << 0 << 3 << true << found << 8 << 3 << false;
    // From the last match the search wraps to offset 0 and sets wrapped.
    QTest::newRow("round from the end")
        << u"foo"_s << int(Plain) << foo << 8 << 3 << true << found << 0 << 3 << true;
    // Without wrap, NotFound comes back with start -1 and length 0.
    QTest::newRow("no wrap") << u"foo"_s << int(Plain) << foo << 8 << 3 << false << none << -1 << 0
                             << false;
    // When the selection is the only match, wrapping returns that same match with wrapped set.
    QTest::newRow("the only match is found again")
        << u"bar"_s << int(Plain) << foo << 4 << 3 << true << found << 4 << 3 << true;
    QTest::newRow("absent") << u"baz"_s << int(Plain) << foo << 0 << 0 << true << none << -1 << 0
                            << false;
    // A caret at 50, past the 11-character text, finds nothing after it and wraps to 0.
    QTest::newRow("caret beyond the text")
        << u"foo"_s << int(Plain) << foo << 50 << 0 << true << found << 0 << 3 << true;
    // The empty match at the caret is passed over, so the next one is at 1.
    QTest::newRow("empty match at the caret is passed over")
        << u"x*"_s << int(Regex) << u"ab"_s << 0 << 0 << true << found << 1 << 0 << false;
    // From caret 1 the next empty match is at 2, the end of the text, without wrapping.
    QTest::newRow("empty match at the end")
        << u"x*"_s << int(Regex) << u"ab"_s << 1 << 0 << true << found << 2 << 0 << false;
    // From the end the search wraps back to the empty match at 0.
    QTest::newRow("empty matches go round")
        << u"x*"_s << int(Regex) << u"ab"_s << 2 << 0 << true << found << 0 << 0 << true;
    // \A matches only at 0, so wrapping comes back to the caret's own empty match.
    QTest::newRow("the caret's own empty match when it is the only one")
        << u"\\A"_s << int(Regex) << u"abc"_s << 0 << 0 << true << found << 0 << 0 << true;
    // The pair takes up offsets 0 and 1, so the next empty match is at 2, not at 1.
    QTest::newRow("empty match past a surrogate pair")
        << u"x*"_s << int(Regex) << u"\U0001F600a"_s << 0 << 0 << true << found << 2 << 0 << false;
    // The search starts at the caret but still sees the whole text, so the look-behind finds "a"
    // at 0 and "b" at 1 matches.
    QTest::newRow("look-behind sees the text before the caret")
        << u"(?<=a)b"_s << int(Regex) << u"ab"_s << 1 << 0 << true << found << 1 << 1 << false;
    // Offset 1 is not a line start even though the search begins there, so the match is the "b" at
    // 3.
    QTest::newRow("line start is not the caret")
        << u"^b"_s << int(Regex) << u"ab\nb"_s << 1 << 0 << true << found << 3 << 1 << false;
    // From caret 1 inside "foo", the "oo" at 1 fails the word check because "f" comes before it,
    // so the match is at 4.
    QTest::newRow("whole word from inside a word")
        << u"oo"_s << int(WholeWord) << u"foo oo"_s << 1 << 0 << true << found << 4 << 2 << false;
}

void TestReplaceEngine::findNext()
{
    QFETCH(QString, find);
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, wrap);
    QFETCH(int, status);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, wrapped);

    // The replacement is empty because findNext does not use it.
    const ReplaceEngine engine(options(find, QString(), flags));
    const FindResult r = engine.findNext(text, selectionStart, selectionLength, wrap);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.start, start);
    QCOMPARE(r.length, length);
    QCOMPARE(r.wrapped, wrapped);
}

void TestReplaceEngine::findNextVisitsEveryMatchOnce_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << u"ab"_s << int(Plain) << u"ab xab ab\nAB"_s;
    QTest::newRow("empty matches") << u"b*"_s << int(Regex) << u"abba\nb"_s;
    QTest::newRow("line starts") << u"^"_s << int(Regex) << u"a\n\nb"_s;
    // With MatchCase and WholeWord only the separate "i"s match, not "int" or "ii".
    QTest::newRow("whole words") << u"i"_s << int(WholeWord | MatchCase)
                                 << u"int i = i + ii; // i"_s;
}

// Pressing Find Next over and over meets every match that Replace All would
// replace, each once, and then comes round to the first one again.
void TestReplaceEngine::findNextVisitsEveryMatchOnce()
{
    QFETCH(QString, find);
    QFETCH(int, flags);
    QFETCH(QString, text);

    // The replacement "-" is also the text stored in each visited edit, so the edits can be
    // compared with replaceAll's.
    const ReplaceEngine engine(options(find, u"-"_s, flags));
    const ReplaceAllResult all = engine.replaceAll(text);
    QVERIFY(all.count > 0);
    QList<TextEdit> visited;
    qsizetype start = 0;
    qsizetype length = 0;
    int wraps = 0;
    // Exactly as many presses as replaceAll made replacements.
    for (int press = 0; press < all.count; ++press) {
        const FindResult r = engine.findNext(text, start, length);
        QCOMPARE(int(r.status), int(SearchStatus::Found));
        // The bool adds 0 or 1.
        wraps += r.wrapped;
        visited.append({r.start, r.length, u"-"_s});
        // Each found match becomes the next selection, as it would after a press in the dialog.
        start = r.start;
        length = r.length;
    }
    // At most one wrap: an empty match at the starting caret is passed over, so it can only be
    // reached by coming round.
    QVERIFY(wraps <= 1);
    const FindResult again = engine.findNext(text, start, length);
    QCOMPARE(again.start, visited.first().start);
    // The walk may reach the match at 0 last, after wrapping, so the visits are sorted by offset
    // before they are compared.
    std::sort(visited.begin(), visited.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.start < b.start; });
    // TextEdit equality covers start, length and text, so every replaceAll match must have been
    // visited once.
    QCOMPARE(visited, all.edits);
}

void TestReplaceEngine::brokenSurrogatePairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start"); // of the match of "(.)b"
    QTest::addColumn<QString>("replaced");

    // A lone high surrogate and a lone low surrogate, each stored as one code unit.
    const QString high(QChar(0xd800));
    const QString low(QChar(0xdc00));
    const QString pair = u"\U0001F600"_s;
    const QString edge(63, u'x'); // a pair from the 64th character on
    // The pair takes two code units, so "." takes "a" and the match starts at 2.
    QTest::newRow("whole pairs") << pair + u"ab"_s << 2 << pair + u"[a]"_s;
    // A lone high surrogate is taken by "." as one character, so the match starts at 1.
    QTest::newRow("lone high") << u"a"_s + high + u"b"_s << 1 << u"a["_s + high + u']';
    QTest::newRow("lone low") << low + u"b"_s << 0 << u'[' + low + u']';
    QTest::newRow("high at the end") << u"ab"_s + high << 0 << u"[a]"_s + high;
    // The first high surrogate stands alone, and the second one forms a pair with the low one,
    // which "." takes whole; so the match starts at 1.
    QTest::newRow("high before a pair")
        << high + high + low + u"b"_s << 1 << high + u'[' + high + low + u']';
    // 63 x's put the pair at offsets 63 and 64, and the match must take both halves.
    QTest::newRow("pair across a block edge")
        << edge + pair + u"b"_s << 63 << edge + u'[' + pair + u']';
    // The pair takes 63 and 64, and the lone low surrogate at 65 is the one the group takes.
    QTest::newRow("lone low after a pair across a block edge")
        << edge + pair + low + u"b"_s << 65 << edge + pair + u'[' + low + u']';
}

// Text with a broken surrogate pair (pasted from elsewhere) is still searched,
// and a replacement that takes such a character in a group keeps it as it is.
void TestReplaceEngine::brokenSurrogatePairs()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, replaced);
    const ReplaceEngine engine(options(u"(.)b"_s, u"[\\1]"_s, Regex));
    const FindResult r = engine.findNext(text, 0, 0);
    QCOMPARE(int(r.status), int(SearchStatus::Found));
    QCOMPARE(r.start, start);
    const ReplaceAllResult all = engine.replaceAll(text);
    QCOMPARE(all.count, 1);
    QCOMPARE(applyEdits(text, all.edits), replaced);
    // Replacing only the match that findNext found must give the same single edit as replaceAll.
    const auto one = engine.replaceSelection(text, r.start, r.length);
    QVERIFY(one);
    QCOMPARE(applyEdits(text, {*one}), replaced);
}

void TestReplaceEngine::replaceSelection()
{
    // "key=value" takes offsets 0 to 8, and "other=thing" takes 11 to 21; the text is 22
    // characters long.
    const QString text = u"key=value; other=thing"_s;
    const ReplaceEngine engine(options(u"(\\w+)=(\\w+)"_s, u"\\2=\\1"_s, Regex));
    // The selected match, replaced with its own groups.
    const auto edit = engine.replaceSelection(text, 0, 9);
    QVERIFY(edit);
    QCOMPARE(*edit, (TextEdit{0, 9, u"value=key"_s}));
    // A selection that is only part of a match, or no match, is left alone.
    QVERIFY(!engine.replaceSelection(text, 0, 5));
    // "value" is not the start of a match either.
    QVERIFY(!engine.replaceSelection(text, 4, 5));
    // The "=" alone does not match.
    QVERIFY(!engine.replaceSelection(text, 3, 1));
    // The range 20..30 runs past the 22-character text.
    QVERIFY(!engine.replaceSelection(text, 20, 10));

    // Replace, then Find Next from after the replacement, as the dialog does.
    const QString once = applyEdits(text, {*edit});
    // After the replacement, the selection is the inserted "value=key" at 0 with length 9. "; "
    // follows it, so the next match, "other=thing", starts at 11 and is 11 long.
    const FindResult next = engine.findNext(once, edit->start, edit->text.size());
    QCOMPARE(next.start, 11);
    QCOMPARE(next.length, 11);

    // An empty match at the caret is replaced too.
    const ReplaceEngine lineStart(options(u"^"_s, u"// "_s, Regex));
    // Offset 2 is the start of the line "b", so the empty ^ match at the caret is replaced.
    const auto empty = lineStart.replaceSelection(u"a\nb"_s, 2, 0);
    QVERIFY(empty);
    QCOMPARE(*empty, (TextEdit{2, 0, u"// "_s}));
}

void TestReplaceEngine::joinedEditsGiveTheSameText()
{
    const QString text = u"one two three two one"_s;
    const ReplaceEngine engine(options(u"two|one"_s, u"<\\0>"_s, Regex));
    const ReplaceAllResult all = engine.replaceAll(text);
    QCOMPARE(all.count, 4);
    // The matches are at 0 and at the end of the text, so the joined edit spans the whole text.
    const TextEdit joined = joinEdits(text, all.edits);
    QCOMPARE(joined.start, 0);
    QCOMPARE(joined.length, text.size());
    // Applying the one joined edit must give the same text as applying the four separate ones.
    QCOMPARE(applyEdits(text, {joined}), applyEdits(text, all.edits));

    // Text before the first and after the last match is outside the one edit.
    const QString inner = u"<<two one>>"_s;
    const ReplaceAllResult some = engine.replaceAll(inner);
    // "two" is at 2..5 and "one" at 6..9, so the span is 2 with length 7; the space between them
    // is copied unchanged into the edit's text.
    const TextEdit span = joinEdits(inner, some.edits);
    QCOMPARE(span, (TextEdit{2, 7, u"<two> <one>"_s}));
    // No edits join into a default TextEdit.
    QCOMPARE(joinEdits(inner, {}), TextEdit());
}

void TestReplaceEngine::tenThousandMatchesInAMegabyte()
{
    // 10,000 lines of 105 characters: one match each, and names that only
    // hold the word.
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += u"    foo(x); int fooBar = foo_1 + foo2;"_s + QString(66, u' ') + u'\n';
    // 10,000 lines of 105 characters make 1,050,000 characters.
    QVERIFY(text.size() > 1000 * 1000);
    QCOMPARE(text.count(u"foo("_s), 10000);

    // With WholeWord and MatchCase, "fooBar", "foo_1" and "foo2" are not matched, because B, _ and
    // 2 are word characters.
    const ReplaceEngine engine(options(u"foo"_s, u"bar"_s, WholeWord | MatchCase));
    const ReplaceAllResult all = engine.replaceAll(text);
    QCOMPARE(all.count, 10000);
    QString plain = text;
    // QString::replace on "foo(" gives the expected text without the engine.
    plain.replace(u"foo("_s, u"bar("_s);
    QCOMPARE(applyEdits(text, all.edits), plain);
    QCOMPARE(applyEdits(text, {joinEdits(text, all.edits)}), plain);
}

void TestReplaceEngine::catastrophicExpressionsGiveUp_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("text");
    // One mebibyte of "a" with no "b" or "c", so these expressions can never succeed and must use
    // up their backtracking.
    const QString as(1024 * 1024, u'a');
    QTest::newRow("nested repeat") << u"(a+)+b"_s << as;
    QTest::newRow("overlapping alternatives") << u"(a|aa)+c"_s << as;
    QString words;
    while (words.size() < 1024 * 1024)
        words += u"word "_s;
    // "word " repeated to about a mebibyte, then "!", so the final $ can never match.
    QTest::newRow("nested repeat over words") << u"^(\\w+\\s?)*$"_s << words + u'!';
    // Matches first, then a stretch where the expression explodes: what was
    // found before is not applied.
    QTest::newRow("after many matches")
        << u"foo|(a+)+b"_s << QString(1000, u'x').replace(u'x', u"foo "_s) + as;
}

// The expression's match limit ends the work on such texts: the engine says
// it gave up instead of hanging, and changes nothing.
void TestReplaceEngine::catastrophicExpressionsGiveUp()
{
    QFETCH(QString, find);
    QFETCH(QString, text);
    const ReplaceEngine engine(options(find, u"x"_s, Regex));
    QVERIFY(engine.isValid());
    const ReplaceAllResult all = engine.replaceAll(text);
    // GaveUp even for the row whose 1000 "foo" matches come first: no part of the work is applied.
    QCOMPARE(int(all.status), int(SearchStatus::GaveUp));
    QCOMPARE(all.count, 0);
    QVERIFY(all.edits.isEmpty());
    // 1000 copies of "foo " take 4000 characters, so for that row findNext starts at the run of
    // "a" and does not stop at an earlier "foo".
    const qsizetype from = find.startsWith(u"foo"_s) ? 4000 : 0;
    QCOMPARE(int(engine.findNext(text, from, 0).status), int(SearchStatus::GaveUp));
    // The GaveUp message is the static gaveUpText.
    QCOMPARE(engine.messageFor(SearchStatus::GaveUp), ReplaceEngine::gaveUpText());
}

void TestReplaceEngine::replaceAllGivesUpAfterItsTimeBudget()
{
    const QString text(1024 * 1024, u'a');
    // Not const, because setTimeBudget changes the engine.
    ReplaceEngine engine(options(u"a"_s, u"b"_s, Plain));
    engine.setTimeBudget(std::chrono::milliseconds(1));
    // A million matches take longer than a millisecond on any machine.
    const ReplaceAllResult all = engine.replaceAll(text);
    QCOMPARE(int(all.status), int(SearchStatus::GaveUp));
    // When time runs out, no partial edits are returned.
    QVERIFY(all.edits.isEmpty());
}

void TestReplaceEngine::messages()
{
    const ReplaceEngine engine(options(u"foo"_s, QString(), Plain));
    // The NotFound message quotes the find string.
    QCOMPARE(engine.messageFor(SearchStatus::NotFound), u"Cannot find \"foo\""_s);
    // Found has no message.
    QCOMPARE(engine.messageFor(SearchStatus::Found), QString());
    QCOMPARE(ReplaceEngine::replacedText(1), u"Replaced 1 occurrence."_s);
    // One occurrence is singular; any other count uses the plural.
    QCOMPARE(ReplaceEngine::replacedText(10000), u"Replaced 10000 occurrences."_s);
}

// Creates a core application without widgets and runs every private slot.
QTEST_GUILESS_MAIN(TestReplaceEngine)
#include "tst_replaceengine.moc"
