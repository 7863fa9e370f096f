// SPDX-License-Identifier: MIT
// Document logic without windows: the slot table, the text form of files,
// the check before opening, the search, the stored recent-file list and the
// Java tokenizer.
#include "editor/core/documenttable.h"
#include "editor/core/javasyntax.h"
#include "editor/core/opencheck.h"
#include "editor/core/recentfiles.h"
#include "editor/core/search.h"
#include "editor/core/textform.h"
#include "editor/core/tiling.h"
#include "platform/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>

using namespace corvane;

namespace {

// A line's spans as "k0+6 s7+5 | comment": kind letter, start, length, and
// the state the line ends in.
QString describe(const JavaLine &line)
{
    // The letters are picked by int(span.kind), so their order has to follow the order of
    // JavaTokenKind's enumerators: keyword, string, char, number, comment, annotation, as listed
    // in the legend in javaTokens_data.
    static const char letters[] = {'k', 's', 'c', 'n', 'm', 'a'};
    QStringList parts;
    for (const JavaSpan &span : line.spans)
        parts << QStringLiteral("%1%2+%3")
                     .arg(QLatin1Char(letters[int(span.kind)]))
                     .arg(span.start)
                     .arg(span.length);
    // The end name is picked by int(line.end), in the order Code, BlockComment, TextBlock. A line
    // with no spans yields a text that begins with " | ", as the empty-line and no-token rows
    // expect.
    static const char *ends[] = {"code", "comment", "textblock"};
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
           QLatin1String(ends[int(line.end)]);
}

} // namespace

// m_dir is one temporary directory shared by every test function and data row, so each test writes
// under its own file names (recent.ini, race0.ini, pipe, target.java and so on). QTemporaryDir
// removes the directory when the test object is destroyed.
class TestEditorCore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void slotsAreReusedLowestFirst()
    {
        // After reset the first slot handed out is 2, and slot 1 only comes back once it is
        // released in the loop further down, so reset leaves slot 1 taken.
        DocumentTable t;
        t.reset();
        QCOMPARE(t.AllocateSlot(), 2);
        QCOMPARE(t.AllocateSlot(), 3);
        // The slot is marked changed before its release so that the next check can show that reuse
        // clears the old state.
        t.state(2).Changed = true;
        t.release(2);
        QVERIFY(!t.inUse(2));
        // With 3 still taken, the lowest free slot, 2, is given out again rather than a new 4.
        QCOMPARE(t.AllocateSlot(), 2);
        QVERIFY(!t.state(2).Changed); // a reused slot starts unchanged
        // Slots 1 to 3 are taken, so the table grows to a fourth slot.
        QCOMPARE(t.AllocateSlot(), 4);
        QCOMPARE(t.size(), 4);
        // This also releases slot 1, which has been held since reset.
        for (int s = 1; s <= 4; ++s)
            t.release(s);
        QVERIFY(!t.AnyDocumentOpen());
        // size() counts the slots ever created, not the ones in use.
        QCOMPARE(t.size(), 4); // never shrinks
        // Every slot is free now, and the lowest of them, 1, is chosen.
        QCOMPARE(t.AllocateSlot(), 1);
        QVERIFY(t.AnyDocumentOpen());
    }

    // Each row gives the file's bytes, the text expected after decoding with line ends as \n,
    // whether the form is UTF-8, whether it records CRLF, and the bytes a save produces. A save
    // always ends with a line end, and a file with no line end at all is given CRLF.
    void textForm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("crlf with final") << QByteArray("a\r\nb\r\n") << "a\nb\n"
                                         << true << true << QByteArray("a\r\nb\r\n");
        QTest::newRow("crlf without final")
            << QByteArray("a\r\nb") << "a\nb" << true << true << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf") << QByteArray("a\nb\n") << "a\nb\n"
                            << true << false << QByteArray("a\nb\n");
        QTest::newRow("lf without final")
            << QByteArray("a\nb") << "a\nb" << true << false << QByteArray("a\nb\n");
        // With no line end to learn from, the form is CRLF and the save appends one: "abc" becomes
        // "abc\r\n".
        QTest::newRow("no line end")
            << QByteArray("abc") << "abc" << true << true << QByteArray("abc\r\n");
        // An empty file decodes to an empty text with the CRLF form, and saving it writes a single
        // "\r\n".
        QTest::newRow("empty") << QByteArray() << "" << true << true << QByteArray("\r\n");
        QTest::newRow("utf8") << QByteArray("gr\xc3\xbc\xc3\x9f\n")
                              << QString::fromUtf8("gr\xc3\xbc\xc3\x9f\n") << true << false
                              << QByteArray("gr\xc3\xbc\xc3\x9f\n");
        // These bytes are not valid UTF-8, so the form falls back to Latin-1 with utf8 false and
        // the save writes them back unchanged.
        QTest::newRow("latin1") << QByteArray("caf\xe9\r\n") << QString::fromLatin1("caf\xe9\n")
                                << false << true << QByteArray("caf\xe9\r\n");
        // The length 5 is passed because the literal begins with a NUL byte, and without it the
        // QByteArray would stop at length zero.
        QTest::newRow("binary") << QByteArray("\x00\xff\x80\x01\n", 5)
                                << QString::fromLatin1(QByteArray("\x00\xff\x80\x01\n", 5)) << false
                                << false << QByteArray("\x00\xff\x80\x01\n", 5);
        // The literal is split after \xa0 because a hex escape takes in every hex digit that
        // follows, so "\xa0b" would read as one escape swallowing the b.
        QTest::newRow("nbsp latin1") << QByteArray("a\xa0"
                                                   "b\n")
                                     << QString::fromLatin1("a\xa0"
                                                            "b\n")
                                     << false << false
                                     << QByteArray("a\xa0"
                                                   "b\n");
        // A byte order mark is text of the file: it is shown and saved back.
        QTest::newRow("utf8 with byte order mark")
            << QByteArray("\xef\xbb\xbfx\r\n") << QStringLiteral("\ufeffx\n") << true << true
            << QByteArray("\xef\xbb\xbfx\r\n");
    }
    void textForm()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        QFETCH(bool, crlf);
        QFETCH(QByteArray, saved);
        const DecodedText d = decodeText(file);
        QCOMPARE(d.text, text);
        QCOMPARE(d.form.utf8, utf8);
        QCOMPARE(d.form.lineEnd == LineEnd::CrLf, crlf);
        // The first save may differ from the file, for example by an added final line end, so the
        // unchanged round trip is checked on the saved bytes and not on the original.
        const QByteArray once = encodeTextForSave(d.text, d.form);
        QCOMPARE(once, saved);
        // Saving what was loaded again changes no byte.
        QCOMPARE(encodeTextForSave(decodeText(once).text, decodeText(once).form), once);
    }

    void latin1TextWithNewCharactersIsWrittenAsUtf8()
    {
        // The form says Latin-1 with Lf endings, yet the expected output is UTF-8 bytes followed
        // by the appended "\n".
        TextForm form{false, LineEnd::Lf};
        QCOMPARE(encodeTextForSave(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"), form),
                 QByteArray("caf\xc3\xa9 \xe2\x82\xac\n"));
    }

    void heldCharactersComeBack_data()
    {
        QTest::addColumn<QString>("text");
        // Rows cover the four characters hold must hide (carriage return, U+2029, U+FDD0, U+FDD1)
        // and private-use characters the text already contains, which hold must neither alter nor
        // reuse, or release could not restore them.
        const QChar pua(0xe000);
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b\n");
        QTest::newRow("lone carriage return") << QStringLiteral("a\rb\n\r");
        QTest::newRow("frame noncharacters") << QStringLiteral("\ufdd0x\ufdd1\n");
        QTest::newRow("all four") << QStringLiteral("\r\u2029\ufdd0\ufdd1");
        QTest::newRow("private use already there")
            << QString(pua) + QStringLiteral("\u2029") + QChar(0xe001) + QStringLiteral("\r");
        // U+2028 is not one of the four, so this text has nothing to hold.
        QTest::newRow("nothing to hold") << QStringLiteral("plain\ntext\u2028");
    }
    void heldCharactersComeBack()
    {
        QFETCH(QString, text);
        HeldCharacters held;
        const QString inEditor = held.hold(text);
        QCOMPARE(inEditor.size(), text.size()); // positions stay the same
        // None of the four characters may remain in the text handed to the editor.
        for (QChar c : {QChar(u'\r'), QChar(0x2029), QChar(0xfdd0), QChar(0xfdd1)})
            QVERIFY(!inEditor.contains(c));
        // Line ends and the text's own private-use characters are not touched.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n') ||
                (text.at(i) >= QChar(0xe000) && text.at(i) <= QChar(0xf8ff)))
                QCOMPARE(inEditor.at(i), text.at(i));
        }
        // release must undo hold exactly, including the private-use characters that were already
        // in the text.
        QCOMPARE(held.release(inEditor), text);
    }

    // After a hold that replaced nothing, a private-use character typed later must not be taken
    // for a held one and turned back into something else.
    void releaseLeavesTypedPrivateUseAlone()
    {
        // A document without held characters maps nothing back.
        HeldCharacters held;
        QCOMPARE(held.hold(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
        const QString typed = QStringLiteral("x") + QChar(0xe000);
        QCOMPARE(held.release(typed), typed);
    }

    void fileToOpen_data()
    {
        // kind chooses how fileToOpen builds the path: "fileN" makes a file of N bytes, a few
        // names make special entries, and anything else is used as the path itself. says is text
        // the refusal message must contain, and an empty one skips the message check.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("says");
        QTest::newRow("small") << "file0" << int(OpenRefusal::None) << "";
        QTest::newRow("at the limit") << "file65000" << int(OpenRefusal::None) << "";
        // The size limit is 65,000 bytes: a file exactly at it opens, one byte more is refused,
        // and the message writes both numbers with thousands separators.
        QTest::newRow("one byte over") << "file65001" << int(OpenRefusal::TooLarge)
                                       << "it is 65,001 bytes long, and the limit is 65,000 bytes.";
        QTest::newRow("missing") << "missing" << int(OpenRefusal::Missing) << "no such file";
        QTest::newRow("empty name") << "" << int(OpenRefusal::Missing) << "no such file";
        QTest::newRow("directory")
            << "dir" << int(OpenRefusal::NotARegularFile) << "not a regular file";
        QTest::newRow("fifo") << "fifo" << int(OpenRefusal::NotARegularFile)
                              << "not a regular file";
        // "/dev/zero" matches no branch in fileToOpen, so the path stays the kind string itself.
        QTest::newRow("device") << "/dev/zero" << int(OpenRefusal::NotARegularFile)
                                << "not a regular file";
        // A symbolic link to a regular file is accepted, so the check looks at the file the link
        // points to.
        QTest::newRow("link to a file") << "link" << int(OpenRefusal::None) << "";
    }
    void fileToOpen()
    {
        QFETCH(QString, kind);
        QFETCH(int, refusal);
        QFETCH(QString, says);
        QString path = kind;
        if (kind.startsWith(QLatin1String("file"))) {
            // kind.mid(4) drops "file" and leaves the byte count: "file65001" writes 65001 'x'
            // bytes. The QFile destructor closes the file before the check runs.
            path = m_dir.filePath(kind);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(kind.mid(4).toInt(), 'x'));
        } else if (kind == QLatin1String("missing")) {
            path = m_dir.filePath(QStringLiteral("no-such.java"));
        } else if (kind == QLatin1String("dir")) {
            path = m_dir.path();
        } else if (kind == QLatin1String("fifo")) {
            path = m_dir.filePath(QStringLiteral("pipe"));
            // The step passes when mkfifo succeeds or when the path already exists.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ||
                    QFile::exists(path));
        } else if (kind == QLatin1String("link")) {
            // The link target is created as an empty file, so the link leads to a regular file of
            // zero bytes.
            const QString target = m_dir.filePath(QStringLiteral("target.java"));
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            path = m_dir.filePath(QStringLiteral("link.java"));
            QVERIFY(QFile::link(target, path) || QFile::exists(path));
        }
        const OpenCheck check = checkFileToOpen(path);
        QCOMPARE(int(check.refusal), refusal);
        if (!says.isEmpty()) {
            const QString text = openRefusalText(path, check);
            // Every refusal message starts with "Cannot open <path>: " and then gives the reason.
            QVERIFY2(text.startsWith(QStringLiteral("Cannot open %1: ").arg(path)),
                     qPrintable(text));
            QVERIFY2(text.contains(says), qPrintable(text));
        }
    }

    void search_data()
    {
        // direction is 1 for down and 0 for up. fresh marks a new search, lastStart is where the
        // previous match began, caret is the cursor position, and found is the expected match
        // start or -1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("matchCase");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<qsizetype>("lastStart");
        QTest::addColumn<qsizetype>("caret");
        QTest::addColumn<qsizetype>("found");
        QTest::newRow("fresh down at start")
            << "abc abc"
            << "abc" << 0 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(0);
        // The caret still stands at the last match (0), so a continued search skips that match and
        // finds the next one at 4.
        QTest::newRow("continued down")
            << "abc abc"
            << "abc" << 0 << 1 << false << qsizetype(0) << qsizetype(0) << qsizetype(4);
        // Continuing from the match at 4 finds nothing further down, and the search does not wrap
        // to 0.
        QTest::newRow("continued past last")
            << "abc abc"
            << "abc" << 0 << 1 << false << qsizetype(4) << qsizetype(4) << qsizetype(-1);
        // The caret (4) is no longer at the last match (0), so the search starts at the caret
        // without skipping and finds the match right there.
        QTest::newRow("caret moved: no skip")
            << "abc abc"
            << "abc" << 0 << 1 << false << qsizetype(0) << qsizetype(4) << qsizetype(4);
        QTest::newRow("ignore case")
            << "xx hello"
            << "HELLO" << 0 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(3);
        QTest::newRow("match case")
            << "xx hello"
            << "HELLO" << 1 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(-1);
        QTest::newRow("up at start")
            << "abc abc"
            << "abc" << 0 << 0 << true << qsizetype(-1) << qsizetype(0) << qsizetype(-1);
        // Searching up from the end (7) finds the match nearest before the caret, at 4.
        QTest::newRow("up from end")
            << "abc abc"
            << "abc" << 0 << 0 << true << qsizetype(-1) << qsizetype(7) << qsizetype(4);
        QTest::newRow("up skips match before caret")
            << "xa"
            << "a" << 0 << 0 << true << qsizetype(-1) << qsizetype(2) << qsizetype(-1);
        // A continued upward search skips the match at 4 and finds the one at 0.
        QTest::newRow("up continued")
            << "abc abc"
            << "abc" << 0 << 0 << false << qsizetype(4) << qsizetype(4) << qsizetype(0);
        // The match lies at 70000, past the range of a 16-bit offset.
        QTest::newRow("beyond 16 bits")
            << QString(70000, QLatin1Char('x')) + QStringLiteral("needle") << "needle" << 0 << 1
            << true << qsizetype(-1) << qsizetype(0) << qsizetype(70000);
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, matchCase);
        QFETCH(int, direction);
        QFETCH(bool, fresh);
        QFETCH(qsizetype, lastStart);
        QFETCH(qsizetype, caret);
        QFETCH(qsizetype, found);
        SearchState s;
        s.FindText = needle;
        s.FindMatchCase = matchCase;
        s.FindDirection = direction;
        s.FindFresh = fresh;
        s.LastFindStart = lastStart;
        QCOMPARE(runSearch(s, text, caret), found);
        // After a search LastFindStart holds the match start, or the caret when nothing was found,
        // and FindFresh is cleared so the next call counts as a continued search.
        QCOMPARE(s.LastFindStart, found >= 0 ? found : caret);
        QVERIFY(!s.FindFresh);
    }

    void javaTokens_data()
    {
        // start is the state the line begins in, carried over from the line above. Span positions
        // count UTF-16 units within the line.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        const int code = int(JavaLineState::Code);
        const int comment = int(JavaLineState::BlockComment);
        const int textBlock = int(JavaLineState::TextBlock);
        // k keyword, s string, c char, n number, m comment, a annotation
        QTest::newRow("keywords, not identifiers")
            << "public class Interfaces extends X {" << code << "k0+6 k7+5 k24+7 | code";
        // Only the last "int", at 24, is a keyword: "classic", "newer", "_int" and "int$" are
        // whole identifiers, because underscore and dollar belong to names.
        QTest::newRow("keyword inside a word")
            << "classic newer _int int$ int" << code << "k24+3 | code";
        QTest::newRow("line comment") << "int a; // class" << code << "k0+3 m7+8 | code";
        QTest::newRow("block comment closed") << "x /* a */ return" << code << "m2+7 k10+6 | code";
        QTest::newRow("block comment opens") << "int /* open" << code << "k0+3 m4+7 | comment";
        QTest::newRow("block comment continues") << "still class" << comment << "m0+11 | comment";
        QTest::newRow("block comment ends") << "end */ int" << comment << "m0+6 k7+3 | code";
        QTest::newRow("empty line in comment") << "" << comment << " | comment";
        // A doc comment is one comment span, and the @param inside it is not an annotation.
        QTest::newRow("doc comment markers") << "/** @param x */" << code << "m0+15 | code";
        QTest::newRow("comment markers in string") << "s = \"/* no */\";" << code << "s4+10 | code";
        // The escaped quote does not end the string: "a\"b" is 6 characters, then the 1 follows at
        // 9.
        QTest::newRow("string with escapes") << "\"a\\\"b\" + 1" << code << "s0+6 n9+1 | code";
        QTest::newRow("unterminated string stops at line end")
            << "\"open class" << code << "s0+11 | code";
        // The escaped-quote char literal at 4 is 4 characters long and does not end early at the
        // inner quote.
        QTest::newRow("char literals") << "'a' '\\'' '\\n'" << code << "c0+3 c4+4 c9+4 | code";
        QTest::newRow("numbers") << "0x1F 1_000L 3.5e-3 .5f 2E+10" << code
                                 << "n0+4 n5+6 n12+6 n19+3 n23+5 | code";
        QTest::newRow("digits inside a name") << "x2 = a1;" << code << " | code";
        // A dotted annotation name is one span: "@java.lang.Deprecated" is 21 characters at 10,
        // and its argument "x" is a separate string span at 32.
        QTest::newRow("annotations")
            << "@Override @java.lang.Deprecated(\"x\")" << code << "a0+9 a10+21 s32+3 | code";
        QTest::newRow("@interface is a keyword")
            << "public @interface Tag" << code << "k0+6 k7+10 | code";
        QTest::newRow("lone at sign") << "a @ b" << code << " | code";
        // The opening triple quote alone is a 3-character string span, and the line ends inside
        // the text block.
        QTest::newRow("text block opens") << "s = \"\"\"" << code << "s4+3 | textblock";
        QTest::newRow("text block continues")
            << "  class \"quoted\"" << textBlock << "s0+16 | textblock";
        // The closing triple quote ends the block: "end\"\"\"" is 6 characters, then int at 8.
        QTest::newRow("text block ends") << "end\"\"\"; int" << textBlock << "s0+6 k8+3 | code";
        QTest::newRow("non-ASCII identifier")
            << "int \u00e9t\u00e9 = 'x';" << code << "k0+3 c10+3 | code";
    }

    void javaTokens()
    {
        QFETCH(QString, line);
        QFETCH(int, start);
        QFETCH(QString, expected);
        QCOMPARE(describe(tokenizeJavaLine(line, JavaLineState(start))), expected);
    }

    // A megabyte-long unterminated comment or string is one span, found in
    // one pass (a quadratic scan would not finish within the test's time).
    void javaTokensLongUnterminated_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("end");
        // The body is 2^20 characters, so any scan that restarts for each character would take far
        // too long.
        const QString body(1 << 20, QLatin1Char('*'));
        // The 2^19 backslashes plus one make an odd count, so the pairs escape each other, the
        // last backslash is left at the line end, and the string stays open.
        const QString escapes = QString(1 << 19, QLatin1Char('\\')) + QStringLiteral("\\");
        QTest::newRow("comment") << (QStringLiteral("/*") + body) << int(JavaTokenKind::Comment)
                                 << int(JavaLineState::BlockComment);
        // An unterminated string ends in the Code state, as at the row on unterminated strings
        // above, whereas comments and text blocks carry on into the next line.
        QTest::newRow("string") << (QStringLiteral("\"") + body) << int(JavaTokenKind::String)
                                << int(JavaLineState::Code);
        QTest::newRow("string of escapes")
            << (QStringLiteral("\"") + escapes) << int(JavaTokenKind::String)
            << int(JavaLineState::Code);
        QTest::newRow("text block") << (QStringLiteral("\"\"\"") + body)
                                    << int(JavaTokenKind::String) << int(JavaLineState::TextBlock);
    }

    void javaTokensLongUnterminated()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(int, end);
        // Every row starts in Code, so the single span must cover the whole line from 0.
        const JavaLine result = tokenizeJavaLine(line, JavaLineState::Code);
        QCOMPARE(result.spans.size(), 1);
        QCOMPARE(result.spans.first(), (JavaSpan{0, int(line.size()), JavaTokenKind(kind)}));
        QCOMPARE(int(result.end), end);
    }

    void recentListKeepsTenNewestFirst()
    {
        // A store on a file that does not exist yet shows an empty list.
        SettingsStore store(m_dir.filePath(QStringLiteral("recent.ini")));
        QVERIFY(recentfiles::entriesToShow(store).isEmpty());
        // Eleven pushes against a cap of ten: the newest, f11, comes first, and the oldest, f1, is
        // dropped.
        for (int i = 1; i <= 11; ++i)
            recentfiles::PushRecentFile(store, QStringLiteral("/w/f%1.java").arg(i));
        const QStringList shown = recentfiles::entriesToShow(store);
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.first(), QStringLiteral("/w/f11.java"));
        QCOMPARE(shown.last(), QStringLiteral("/w/f2.java"));
        QVERIFY(!shown.contains(QStringLiteral("/w/f1.java")));
    }

    // Two instances pushing at the same time, each with its own store on the
    // same file: every push is read, shifted and written under one lock, so
    // no entry overwrites another that was pushed in between.
    void recentPushesOfTwoInstancesAllSurvive()
    {
        constexpr int Rounds = 15;
        // Both instances together push at most MaxEntries paths, so nothing is evicted and every
        // pushed path has to show up; a lost update would leave fewer.
        constexpr int PushesEach = recentfiles::MaxEntries / 2;
        // Each of the 15 rounds uses a fresh file, giving the race several chances to occur.
        for (int round = 0; round < Rounds; ++round) {
            const QString file = m_dir.filePath(QStringLiteral("race%1.ini").arg(round));
            QStringList pushed;
            std::vector<std::thread> instances;
            for (int who = 0; who < 2; ++who) {
                QStringList own;
                for (int n = 0; n < PushesEach; ++n)
                    own << QStringLiteral("/w/i%1/f%2.java").arg(who).arg(n);
                pushed += own;
                // The lambda captures file and own by value, so each thread keeps its own copies
                // after the loop iteration ends.
                instances.emplace_back([file, own] {
                    SettingsStore store(file);
                    for (const QString &path : own)
                        recentfiles::PushRecentFile(store, path);
                });
            }
            for (std::thread &t : instances)
                t.join();
            QStringList shown = recentfiles::entriesToShow(SettingsStore(file));
            // Both lists are sorted because the order in which the two threads' pushes interleave
            // is not fixed.
            shown.sort();
            pushed.sort();
            QCOMPARE(shown, pushed);
        }
    }

    // Tiled windows share the area without a gap or an overlap, however the
    // width divides; the last one takes the remainder.
    void tilingFillsTheArea_data()
    {
        // All rows fit window edges at floor(i × size / count) from the area's origin: 100 split
        // three ways gives edges 0, 33, 66, 100, so widths 33, 33, 34; 50 gives edges 0, 16, 33,
        // 50, so heights 16, 17, 17.
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<QList<QRect>>("expected");
        QTest::newRow("none") << QRect(0, 0, 100, 50) << 0 << true << QList<QRect>{};
        QTest::newRow("one fills it")
            << QRect(0, 0, 100, 50) << 1 << true << QList<QRect>{{0, 0, 100, 50}};
        QTest::newRow("three columns of 100")
            << QRect(0, 0, 100, 50) << 3 << true
            << QList<QRect>{{0, 0, 33, 50}, {33, 0, 33, 50}, {66, 0, 34, 50}};
        QTest::newRow("three rows of 50")
            << QRect(0, 0, 100, 50) << 3 << false
            << QList<QRect>{{0, 0, 100, 16}, {0, 16, 100, 17}, {0, 33, 100, 17}};
        QTest::newRow("offset area")
            << QRect(10, 20, 7, 9) << 2 << true << QList<QRect>{{10, 20, 3, 9}, {13, 20, 4, 9}};
        // Three windows across 2 pixels give edges 0, 0, 1, 2, so the first window has width 0.
        QTest::newRow("more windows than pixels")
            << QRect(0, 0, 2, 10) << 3 << true
            << QList<QRect>{{0, 0, 0, 10}, {0, 0, 1, 10}, {1, 0, 1, 10}};
    }
    void tilingFillsTheArea()
    {
        QFETCH(QRect, area);
        QFETCH(int, count);
        QFETCH(bool, sideBySide);
        QFETCH(QList<QRect>, expected);
        QCOMPARE(
            tileRects(area, count, sideBySide ? TileDirection::SideBySide : TileDirection::Stacked),
            expected);
    }

    void iconsLineUpAlongTheBottom()
    {
        // Icons go left to right from x 0, each at the width of the ones before it, with their
        // bottoms on y 400: heights 30 and 24 give y 370 and 376, and widths 160 and 120 give x
        // 160 and 280.
        const QList<QSize> sizes = {{160, 30}, {120, 24}, {160, 30}};
        QCOMPARE(iconPositions(sizes, 400), (QList<QPoint>{{0, 370}, {160, 376}, {280, 370}}));
        QCOMPARE(iconPositions({}, 400), QList<QPoint>{});
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no GUI, and the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestEditorCore)
#include "tst_editorcore.moc"
