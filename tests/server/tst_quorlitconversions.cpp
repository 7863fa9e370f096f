// SPDX-License-Identifier: MIT
// The server's text conversions, without windows.

#include "conversions.h"
#include "transfer.h"

#include <QtTest>

using namespace quorlit;

// Qt Test case whose private slots run as test functions; each slot with a _data partner runs once
// per row that the partner adds, and reads that row's columns back with QFETCH.
class tst_QuorlitConversions : public QObject
{
    Q_OBJECT

private slots:
    void rmvHtml_data();
    void rmvHtml();
    void unxToDos_data();
    void unxToDos();
    void addToBeginning_data();
    void addToBeginning();
    void agreeWithCharacterByCharacterRules();
    void resultSizesAreKnownBeforeTheWork_data();
    void resultSizesAreKnownBeforeTheWork();
    void progressIsReportedInCoarseSteps();
};

namespace {

// The conversions as the rules state them, one character at a time.
QString rmvHtmlByRule(const QString &in)
{
    QString out;
    // On '<' the inner loop stops on the closing '>', and the for loop's own increment then steps
    // past it, so the bracket is dropped along with the tag; "<<a>b" skips indices 0 to 3 and
    // keeps only "b".
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != u'<') {
            out += in[i];
            continue;
        }
        // With no '>' left, i runs to the end and the rest of the text is dropped, so "a<b"
        // becomes "a".
        while (i < in.size() && in[i] != u'>')
            ++i;
    }
    return out;
}

QString unxToDosByRule(const QString &in)
{
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar ch = in[i];
        // A CR that starts a CR LF pair emits only itself, and the LF that follows emits its own
        // LF, so the pair passes through once; every other CR or LF becomes CR LF. Tracing
        // "\r\r\n": the first CR sees a CR next and gives "\r\n", the second CR gives "\r", and
        // the LF gives "\n", for "\r\n\r\n".
        if (ch == u'\r')
            out += (i + 1 < in.size() && in[i + 1] == u'\n') ? QString(QStringLiteral("\r"))
                                                             : QString(QStringLiteral("\r\n"));
        else if (ch == u'\n')
            out += (i > 0 && in[i - 1] == u'\r') ? QString(QStringLiteral("\n"))
                                                 : QString(QStringLiteral("\r\n"));
        else
            out += ch;
    }
    return out;
}

QString addToBeginningByRule(const QString &in, const QString &add)
{
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        out += in[i];
        // The insert goes after the LF of a CR LF pair only, never after a lone LF or a lone CR;
        // "\r\n\r\n" with "-" gives "\r\n-\r\n-".
        if (in[i] == u'\n' && i > 0 && in[i - 1] == u'\r')
            out += add;
    }
    return out;
}

} // namespace

void tst_QuorlitConversions::rmvHtml_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tags") << "a<b>c</b>d"
                          << "acd";
    QTest::newRow("lone closing bracket") << "x > y"
                                          << "x > y";
    QTest::newRow("unclosed tag") << "a<b"
                                  << "a";
    QTest::newRow("empty tag") << "a<>"
                               << "a";
    QTest::newRow("empty") << ""
                           << "";
    // The tag opened at index 0 ends at the first '>', so the second '<' lies inside it and is
    // dropped with it.
    QTest::newRow("tag runs to first closing bracket") << "<<a>b"
                                                       << "b";
    // The comment ends at its first '>', and the rest of its text stays as plain characters.
    QTest::newRow("comment gets no special treatment") << "<!-- a > b -->c"
                                                       << " b -->c";
    QTest::newRow("entities stay") << "&lt;p&gt;"
                                   << "&lt;p&gt;";
    QTest::newRow("line ends stay") << "<p>\r\nx</p>\n"
                                    << "\r\nx\n";
    QTest::newRow("only a tag") << "<html>"
                                << "";
}

void tst_QuorlitConversions::rmvHtml()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(RmvHtml(input), expected);
}

void tst_QuorlitConversions::unxToDos_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("LF") << "a\nb"
                        << "a\r\nb";
    QTest::newRow("CR") << "a\rb"
                        << "a\r\nb";
    QTest::newRow("CR LF kept") << "a\r\n"
                                << "a\r\n";
    QTest::newRow("lone LF") << "\n"
                             << "\r\n";
    QTest::newRow("lone CR at end") << "\r"
                                    << "\r\n";
    // LF followed by CR is not a pair, so each one becomes its own CR LF.
    QTest::newRow("LF CR") << "a\n\rb"
                           << "a\r\n\r\nb";
    QTest::newRow("CR CR LF") << "\r\r\n"
                              << "\r\n\r\n";
    QTest::newRow("two LF") << "\n\n"
                            << "\r\n\r\n";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no line ends") << "abc"
                                  << "abc";
}

void tst_QuorlitConversions::unxToDos()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The second compare feeds each expected result back in, which checks that text already in CR
    // LF form comes back unchanged.
    QCOMPARE(CTextUnxToDos(input), expected);
    // A text in CR LF form comes back unchanged.
    QCOMPARE(CTextUnxToDos(expected), expected);
}

void tst_QuorlitConversions::addToBeginning_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("expected");

    QTest::newRow("after CR LF") << "l1\r\nl2"
                                 << "xy"
                                 << "l1\r\nxyl2";
    QTest::newRow("no line ends") << "l1 l2"
                                  << "xy"
                                  << "l1 l2";
    QTest::newRow("LF only") << "l1\nl2\n"
                             << "xy"
                             << "l1\nl2\n";
    QTest::newRow("trailing CR LF") << "a\r\n"
                                    << "xy"
                                    << "a\r\nxy";
    // The text ends on CR LF, so the insert also lands at the very end.
    QTest::newRow("empty lines") << "\r\n\r\n"
                                 << "-"
                                 << "\r\n-\r\n-";
    // The leading lone LF gets no insert; only the LF that follows a CR does.
    QTest::newRow("LF before CR LF") << "\n\r\n"
                                     << "xy"
                                     << "\n\r\nxy";
    QTest::newRow("empty insert") << "a\r\nb"
                                  << ""
                                  << "a\r\nb";
    QTest::newRow("empty text") << ""
                                << "xy"
                                << "";
}

void tst_QuorlitConversions::addToBeginning()
{
    QFETCH(QString, input);
    QFETCH(QString, add);
    QFETCH(QString, expected);
    QCOMPARE(CLAddtoBbgn(input, add), expected);
}

void tst_QuorlitConversions::agreeWithCharacterByCharacterRules()
{
    // Random texts of the characters that matter, long enough to cross the
    // progress marks.
    QRandomGenerator random(20211796);
    // Only brackets, CR, LF and two plain letters are drawn, so the random texts are dense with
    // tags, pairs, lone line ends and unclosed tags.
    const QString alphabet = QStringLiteral("ab<>\r\n");
    for (int round = 0; round < 20; ++round) {
        // The fixed seed makes every run draw the same texts; the first ten rounds stay under 40
        // characters for edge cases, and the last ten go up to 199,999 characters.
        const qsizetype length = round < 10 ? random.bounded(40) : random.bounded(200000);
        QString text;
        text.reserve(length);
        for (qsizetype i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        // These calls pass no progress function.
        QCOMPARE(RmvHtml(text), rmvHtmlByRule(text));
        QCOMPARE(CTextUnxToDos(text), unxToDosByRule(text));
        QCOMPARE(CLAddtoBbgn(text, QStringLiteral("+>")),
                 addToBeginningByRule(text, QStringLiteral("+>")));
    }
}

void tst_QuorlitConversions::progressIsReportedInCoarseSteps()
{
    // The line is 17 characters, so 200,000 copies give n = 3,400,000, and every line holds tags
    // and an LF for all three conversions to act on.
    const QString line = QStringLiteral("<b>word</b> word\n");
    const QString text = line.repeated(200000);
    const qsizetype n = text.size();
    using Conversion = std::function<QString(const ProgressFn &)>;
    const QList<Conversion> conversions = {
        [&](const ProgressFn &p) { return RmvHtml(text, p); },
        [&](const ProgressFn &p) { return CTextUnxToDos(text, p); },
        [&](const ProgressFn &p) { return CLAddtoBbgn(text, QStringLiteral("x"), p); },
    };
    for (const Conversion &convert : conversions) {
        QList<qsizetype> reports;
        // The callback records each progress value that the conversion reports.
        convert([&](qsizetype done) { reports.append(done); });
        // Between 8 and 40 reports means progress comes in coarse steps rather than once per
        // character.
        QVERIFY(reports.size() >= 8);
        QVERIFY(reports.size() <= 40);
        QVERIFY(std::is_sorted(reports.cbegin(), reports.cend()));
        QVERIFY(reports.first() > 0);
        QVERIFY(reports.last() <= n);
        // The last report may fall short of n by at most one progress step plus one line's length.
        QVERIFY(reports.last() >= n - progressStep(n) - line.size());
    }

    int smallReports = 0;
    // Ten lines, 170 characters in all, are too short to reach a single report.
    CTextUnxToDos(line.repeated(10), [&](qsizetype) { ++smallReports; });
    QCOMPARE(smallReports, 0);
}

void tst_QuorlitConversions::resultSizesAreKnownBeforeTheWork_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("addText");

    QTest::newRow("empty") << ""
                           << "xy";
    QTest::newRow("lone line ends at both ends") << "\nabc\r"
                                                 << "xy";
    QTest::newRow("pairs and lone ends") << "a\r\nb\nc\rd\n\re\r\n"
                                         << "> ";
    QTest::newRow("LF CR") << "\n\r\n\r"
                           << "xy";
    QTest::newRow("two-byte and three-byte characters") << "caf\u00e9\r\n\u20ac\n"
                                                        << "\u00e9\u20ac";
    // The row name calls these characters beyond the BMP; UTF-16 stores each such character as two
    // QChars while UTF-8 takes four bytes, so counting QChars would not give the byte count.
    QTest::newRow("characters beyond the BMP")
        << QString::fromUtf8("\xf0\x9f\x98\x80\r\n\xf0\x9f\x98\x80")
        << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("empty insert") << "a\r\nb\r\n"
                                  << "";
    // The tags hold multibyte characters, the lone '>' stays, and the unclosed tag runs to the
    // end, so the dropped bytes include non-ASCII ones.
    QTest::newRow("tags") << "a<b>\u00e9</b> > c<unclosed \u20ac"
                          << "";
    QTest::newRow("tag at the start, text at the end") << "<\u20ac>x\u00e9"
                                                       << "";
}

void tst_QuorlitConversions::resultSizesAreKnownBeforeTheWork()
{
    QFETCH(QString, text);
    QFETCH(QString, addText);

    // Each size function is checked, row by row, against the UTF-8 byte length of the real
    // conversion's result.
    QCOMPARE(utf8Size(text), text.toUtf8().size());
    QCOMPARE(RmvHtmlSize(text), RmvHtml(text).toUtf8().size());
    QCOMPARE(CTextUnxToDosSize(text), CTextUnxToDos(text).toUtf8().size());
    QCOMPARE(CLAddtoBbgnSize(text, addText), CLAddtoBbgn(text, addText).toUtf8().size());
}

// QTEST_APPLESS_MAIN builds a main that runs the tests without creating an application object, so
// no windowing is needed.
QTEST_APPLESS_MAIN(tst_QuorlitConversions)
#include "tst_quorlitconversions.moc"
