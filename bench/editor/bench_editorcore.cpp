// SPDX-License-Identifier: MIT
// Editing rules benchmark, without windows: Replace All of 10,000 matches in
// a 1 MB document, Find Next through them, how soon a runaway expression is
// given up, the bracket search across a whole 1 MB document, and a compile's
// 1,000 diagnostics turned into messages and marks.
//
// Run: build/bench/editor/bench_editorcore
#include "editor/core/brackets.h"
#include "editor/core/diagnosticmarks.h"
#include "editor/core/replace.h"
#include "tools/core/diagnosticmessage.h"
#include "tools/core/diagnostics.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The median time of runs calls of work, in milliseconds.
double medianOf(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(ms(t));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 10,000 lines of 105 characters, one "foo(" in each, and names that only
// hold the word.
QString megabyteSource()
{
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += u"    foo(x); int fooBar = foo_1 + foo2;"_s + QString(66, u' ') + u'\n';
    return text;
}

ReplaceOptions replaceOptions(const QString &find, const QString &replace, bool wholeWord,
                              bool regex, bool matchCase)
{
    ReplaceOptions o;
    o.findWhat = find;
    o.replaceWith = replace;
    o.wholeWord = wholeWord;
    o.regularExpression = regex;
    o.matchCase = matchCase;
    return o;
}

} // namespace

int main()
{
    const QString text = megabyteSource();
    std::printf("document: %lld characters, 10,000 lines\n", qlonglong(text.size()));

    struct Case
    {
        const char *name;
        ReplaceOptions options;
    };
    const Case cases[] = {
        {"plain \"foo(\", match case  ", replaceOptions(u"foo("_s, u"bar("_s, false, false, true)},
        {"plain \"FOO(\", ignore case ", replaceOptions(u"FOO("_s, u"bar("_s, false, false, false)},
        {"whole word \"foo\"          ", replaceOptions(u"foo"_s, u"bar"_s, true, false, true)},
        {"regex \"foo\\((\\w)\\)\" -> \\1 ",
         replaceOptions(u"foo\\((\\w)\\)"_s, u"bar(\\1)"_s, false, true, true)},
    };
    std::printf("Replace All of 10,000 matches in 1 MB, median of 15 (goal < 200 ms):\n");
    for (const Case &c : cases) {
        const ReplaceEngine engine(c.options);
        int count = 0;
        const double find = medianOf(15, [&] { count = engine.replaceAll(text).count; });
        const ReplaceAllResult all = engine.replaceAll(text);
        const double apply = medianOf(15, [&] { (void)applyEdits(text, all.edits); });
        const double join = medianOf(15, [&] { (void)joinEdits(text, all.edits); });
        std::printf("  %s %6d matches: %7.2f ms to find and expand, %6.2f ms to apply, "
                    "%6.2f ms as one edit\n",
                    c.name, count, find, apply, join);
    }

    {
        // Each press looks at the whole text once (for broken surrogate
        // pairs) before the expression looks from the selection on.
        const ReplaceEngine engine(replaceOptions(u"foo"_s, QString(), true, false, true));
        constexpr int Presses = 500;
        const double all = medianOf(5, [&] {
            qsizetype start = 0;
            qsizetype length = 0;
            for (int i = 0; i < Presses; ++i) {
                const FindResult r = engine.findNext(text, start, length);
                start = r.start;
                length = r.length;
            }
        });
        std::printf("Find Next, whole word, in 1 MB: %.3f ms a press (median of 5 runs of %d)\n",
                    all / Presses, Presses);
    }

    {
        const QString as(1024 * 1024, u'a');
        const ReplaceEngine engine(replaceOptions(u"(a+)+b"_s, u"x"_s, false, true, true));
        SearchStatus status = SearchStatus::Found;
        const double t = medianOf(3, [&] { status = engine.replaceAll(as).status; });
        std::printf("runaway expression (a+)+b on 1 MB: %s after %.2f ms\n",
                    status == SearchStatus::GaveUp ? "gave up" : "did NOT give up", t);
    }

    {
        // An opening brace at the top that nothing closes: the search reads
        // every line of the document. Once over lines without braces, once
        // over methods full of braces, strings and comments.
        QString methods = u"class Big {\n"_s;
        for (int i = 0; methods.size() < 1024 * 1024; ++i)
            methods += u"    public void method%1(int x) {\n"
                       "        System.out.println(\"value {\" + x); // a } in a comment\n"
                       "        if (x > 0) { run('}'); }\n"
                       "    }\n"_s.arg(i);
        const QString sources[] = {u"class Big {\n"_s + text, methods};
        const char *names[] = {"lines without braces", "methods with braces"};
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer t;
            t.start();
            const JavaTextLines lines(sources[i]);
            const double prepare = ms(t);
            std::optional<BracketMatch> m;
            const double search = medianOf(9, [&] { m = findMatchingBracket(lines, {0, 11}); });
            std::printf("bracket search over 1 MB of %s, no partner: %.2f ms (%s); the lines "
                        "and their states: %.2f ms\n",
                        names[i], search, m && !m->partner ? "none, as expected" : "UNEXPECTED",
                        prepare);
        }
    }

    {
        // javac's output for 1,000 diagnostics in Big.java, each with its
        // source line, caret line and two detail lines.
        QString output;
        for (int i = 0; i < 1000; ++i)
            output += u"Big.java:%1: error: cannot find symbol\n"
                      "    foo(x); int fooBar = foo_1 + foo2;\n"
                      "        ^\n"
                      "  symbol:   variable x\n"
                      "  location: class Big\n"_s.arg(i * 10 + 1);
        output += u"1000 errors\n"_s;
        const JavaTextLines lines(text);
        QList<DiagnosticAt> found;
        QStringList texts;
        QList<DiagnosticMark> marks;
        const auto any = [](const QString &) {
            return true;
        };
        const double parse = medianOf(9, [&] { found = findDiagnostics(output, u"/w"_s, any); });
        const double read = medianOf(9, [&] { texts = diagnosticMessages(output, found); });
        QList<SourceMessage> messages;
        for (qsizetype i = 0; i < found.size(); ++i) {
            const Diagnostic &d = found[i].diagnostic;
            messages.append({d.file, d.line, d.column, MarkSeverity::Error, texts[i]});
        }
        const double map = medianOf(9, [&] {
            const auto byFile = groupMessagesByFile(messages);
            marks = marksForText(byFile.value(markFileKey(u"/w/Big.java"_s)), lines);
        });
        std::printf("1,000 diagnostics: %.2f ms to find, %.2f ms to read their messages, "
                    "%.2f ms to group and place %lld marks (goal < 50 ms)\n",
                    parse, read, map, qlonglong(marks.size()));
    }
    return 0;
}
