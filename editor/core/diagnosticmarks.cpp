// SPDX-License-Identifier: MIT
#include "editor/core/diagnosticmarks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace corvane {

namespace {

// Letters, digits, '_' and '$' are the characters a Java name is made of.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The line's text without the blanks around it, as columns.
std::pair<int, int> textColumns(const QString &line)
{
    int start = 0;
    int end = int(line.size());
    while (start < end && isBlank(line[start]))
        ++start;
    while (end > start && isBlank(line[end - 1]))
        --end;
    // A line that is empty or only blanks gives the empty range (0, 0). "  int x; " gives (2, 8).
    return start < end ? std::pair{start, end} : std::pair{0, 0};
}

// The end of the token that starts at column (or contains it).
int tokenEnd(const QString &line, JavaLineState start, int column)
{
    const JavaLine scanned = tokenizeJavaLine(line, start);
    // Spans are in column order, so the search stops at the first span starting after column. A
    // span that contains column supplies its own end.
    for (const JavaSpan &span : scanned.spans) {
        if (span.start > column)
            break;
        if (column < span.start + span.length)
            return span.start + span.length;
    }
    // Outside every span, a character that is not part of a name is marked alone; otherwise the
    // run of name characters from column is marked. In "foo bar" at column 4 this gives 7. column
    // must lie inside the line.
    if (!isNamePart(line[column]))
        return column + 1;
    int end = column;
    while (end < line.size() && isNamePart(line[end]))
        ++end;
    return end;
}

bool before(const DiagnosticMark &mark, TextPlace place)
{
    // Order is by line, then by start column. A mark exactly at the caret is neither before nor
    // after it, so stepping always moves off the mark the caret is on.
    return mark.line < place.line || (mark.line == place.line && mark.startColumn < place.column);
}

bool after(const DiagnosticMark &mark, TextPlace place)
{
    return mark.line > place.line || (mark.line == place.line && mark.startColumn > place.column);
}

} // namespace

QString markFileKey(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, and the cleaned path is used
    // instead so such messages still share a key.
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

QString compileDirectoryKey(const QString &compiledSource)
{
    QString directory = QFileInfo(markFileKey(compiledSource)).path();
    // For "/a/b/C.java" path() gives "/a/b", which becomes "/a/b/". The check avoids a doubled
    // slash when the path is already "/".
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}

QHash<QString, QList<SourceMessage>> groupMessagesByFile(const QList<SourceMessage> &messages)
{
    QHash<QString, QList<SourceMessage>> byFile;
    // Every message of a file names it the same way: look each name up once.
    QHash<QString, QString> keys;
    for (const SourceMessage &m : messages) {
        auto key = keys.constFind(m.file);
        if (key == keys.constEnd())
            key = keys.insert(m.file, markFileKey(m.file));
        byFile[key.value()].append(m);
    }
    return byFile;
}

QList<DiagnosticMark> marksForText(const QList<SourceMessage> &messages, const JavaLineSource &text)
{
    QList<DiagnosticMark> marks;
    const int lines = text.lineCount();
    // A source with no lines gives no marks, since there is no line to clamp to.
    if (lines <= 0)
        return marks;
    marks.reserve(messages.size());
    for (const SourceMessage &m : messages) {
        DiagnosticMark mark;
        mark.severity = m.severity;
        mark.message = m.message;
        const bool pastEnd = m.line > lines;
        mark.line = std::clamp(m.line, 1, lines) - 1;
        const QString line = text.line(mark.line);
        // With no usable column, or for a line past the end where the column no longer applies,
        // the whole text of the line between its blanks is marked.
        if (pastEnd || m.column <= 0) {
            std::tie(mark.startColumn, mark.endColumn) = textColumns(line);
        } else if (m.column > line.size()) {
            // A column past the end marks the last character: for a line of length 5 and column 9
            // this gives (4, 5), and an empty line gives (0, 0).
            mark.startColumn = std::max(int(line.size()) - 1, 0);
            mark.endColumn = int(line.size());
        } else {
            // Message columns count from 1, so column 1 is index 0. A column equal to the line
            // length marks the last character.
            mark.startColumn = m.column - 1;
            mark.endColumn = tokenEnd(line, text.startState(mark.line), mark.startColumn);
        }
        marks.append(mark);
    }
    // The sort is stable, so marks at the same place keep the order of their messages.
    std::stable_sort(
        marks.begin(), marks.end(), [](const DiagnosticMark &a, const DiagnosticMark &b) {
            return a.line < b.line || (a.line == b.line && a.startColumn < b.startColumn);
        });
    return marks;
}

MarkStep nextMark(const QList<DiagnosticMark> &marks, TextPlace caret)
{
    if (marks.isEmpty())
        return {};
    // The result is the first mark that starts after the caret; when there is none, it wraps to
    // mark 0 with the wrapped flag set. An empty list gives a default MarkStep.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (after(marks[i], caret))
            return {int(i), false};
    }
    return {0, true};
}

MarkStep previousMark(const QList<DiagnosticMark> &marks, TextPlace caret)
{
    if (marks.isEmpty())
        return {};
    // This mirrors nextMark: the result is the last mark that starts before the caret, or the last
    // mark with the wrapped flag set.
    for (qsizetype i = marks.size() - 1; i >= 0; --i) {
        if (before(marks[i], caret))
            return {int(i), false};
    }
    return {int(marks.size()) - 1, true};
}

QList<DiagnosticMark> marksOnLine(const QList<DiagnosticMark> &marks, int line)
{
    // lower_bound requires the marks to be sorted by line, as marksForText leaves them; the run of
    // marks on line is then copied out.
    const auto first = std::lower_bound(marks.begin(), marks.end(), line,
                                        [](const DiagnosticMark &m, int l) { return m.line < l; });
    QList<DiagnosticMark> out;
    for (auto it = first; it != marks.end() && it->line == line; ++it)
        out.append(*it);
    return out;
}

} // namespace corvane
