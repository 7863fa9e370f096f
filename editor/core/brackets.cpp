// SPDX-License-Identifier: MIT
#include "editor/core/brackets.h"

namespace corvane {

namespace {

bool isBracket(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
        return true;
    default:
        return false;
    }
}

// Only ever called with one of the six brackets. '}' reaches the default branch and so also gives
// '{'.
QChar partnerOf(QChar c)
{
    switch (c.unicode()) {
    case u'(':
        return u')';
    case u')':
        return u'(';
    case u'[':
        return u']';
    case u']':
        return u'[';
    case u'{':
        return u'}';
    default:
        return u'{';
    }
}

bool opens(QChar c)
{
    return c == u'(' || c == u'[' || c == u'{';
}

} // namespace

// The text is split on '\n' only, so a text that ends in '\n' has a last empty line and an empty
// text has one empty line. Each line's start state is the end state of the line before it; the
// first line starts in code.
JavaTextLines::JavaTextLines(const QString &text)
{
    m_lines = text.split(u'\n');
    m_states.reserve(m_lines.size());
    JavaLineState state = JavaLineState::Code;
    for (const QString &line : std::as_const(m_lines)) {
        m_states.append(state);
        state = tokenizeJavaLine(line, state).end;
    }
}

namespace {

// The columns of code brackets of line that are kind (one of a pair), or of
// any kind when kind is null. A line that starts in code and holds no such
// bracket, no '/' and no '"' can neither hold one nor change the state, and
// is passed over without the scanner: most lines, for a pair of braces.
QList<int> bracketColumns(QStringView line, JavaLineState start, JavaLineState *end, QChar kind)
{
    QList<int> columns;
    // The shortcut is taken only when a bracket kind is given; codeBracketColumns passes a null
    // kind and so always runs the scanner.
    if (start == JavaLineState::Code && !kind.isNull()) {
        const QChar other = partnerOf(kind);
        bool plain = true;
        for (QChar c : line) {
            if (c == kind || c == other || c == u'/' || c == u'"') {
                plain = false;
                break;
            }
        }
        if (plain) {
            if (end)
                *end = JavaLineState::Code;
            return columns;
        }
    }
    const JavaLine scanned = tokenizeJavaLine(line, start);
    if (end)
        *end = scanned.end;
    qsizetype span = 0;
    // The span index only moves forward, which requires the scanner's spans to be ordered by
    // start. Spans that end at or before column i are stepped past.
    for (qsizetype i = 0; i < line.size(); ++i) {
        while (span < scanned.spans.size() &&
               scanned.spans[span].start + scanned.spans[span].length <= i)
            ++span;
        if (span < scanned.spans.size() && scanned.spans[span].start <= i) {
            const JavaTokenKind k = scanned.spans[span].kind;
            if (k == JavaTokenKind::String || k == JavaTokenKind::Char ||
                k == JavaTokenKind::Comment) {
                // i jumps to the last column of the string, character literal or comment, so the
                // loop's ++i carries on just after it. In f("(", x) the string spans columns 2 to
                // 4, so the '(' at column 3 is skipped and columns 1 and 8 are found.
                i = scanned.spans[span].start + scanned.spans[span].length - 1;
                continue;
            }
        }
        if (kind.isNull() ? isBracket(line[i]) : (line[i] == kind || line[i] == partnerOf(kind)))
            columns.append(int(i));
    }
    return columns;
}

} // namespace

QList<int> codeBracketColumns(QStringView line, JavaLineState start, JavaLineState *end)
{
    return bracketColumns(line, start, end, QChar());
}

std::optional<BracketMatch> findMatchingBracket(const JavaLineSource &text, TextPlace caret)
{
    // A caret line outside the text has no bracket and gives nothing.
    if (caret.line < 0 || caret.line >= text.lineCount())
        return std::nullopt;
    const QString line = text.line(caret.line);
    const JavaLineState lineStart = text.startState(caret.line);
    JavaLineState state = lineStart;
    const QList<int> columns = codeBracketColumns(line, lineStart, &state);
    int at = -1;
    // The caret stands between two characters, and column - 1 is the character to its left. In
    // "a()" with the caret at column 2, the '(' at column 1 wins over the ')' at column 2.
    if (columns.contains(caret.column - 1))
        at = caret.column - 1;
    else if (columns.contains(caret.column))
        at = caret.column;
    if (at < 0)
        return std::nullopt;

    const QChar bracket = line.at(at);
    const QChar partner = partnerOf(bracket);
    // partner stays empty when the search runs off either end of the text.
    BracketMatch match{{caret.line, at}, std::nullopt};
    int depth = 0;
    // Counts one bracket; true when it closes the one at the caret.
    auto step = [&](const QString &lineText, int column) {
        const QChar c = lineText.at(column);
        if (c == bracket)
            ++depth;
        else if (c == partner)
            --depth;
        return depth == 0;
    };

    if (opens(bracket)) {
        // Each later line starts in the state the one before it ended in.
        for (int l = caret.line; l < text.lineCount(); ++l) {
            const QString current = l == caret.line ? line : text.line(l);
            const QList<int> found =
                l == caret.line ? columns : bracketColumns(current, state, &state, bracket);
            for (int column : found) {
                // Columns before the caret's bracket are skipped, so counting begins with that
                // bracket itself.
                if (l == caret.line && column < at)
                    continue;
                if (step(current, column)) {
                    match.partner = TextPlace{l, column};
                    return match;
                }
            }
        }
    } else {
        for (int l = caret.line; l >= 0; --l) {
            const QString current = l == caret.line ? line : text.line(l);
            const QList<int> found =
                l == caret.line ? columns
                                : bracketColumns(current, text.startState(l), nullptr, bracket);
            // Within a line the brackets are visited right to left, toward the start of the text.
            for (qsizetype i = found.size() - 1; i >= 0; --i) {
                if (l == caret.line && found[i] > at)
                    continue;
                if (step(current, found[i])) {
                    match.partner = TextPlace{l, found[i]};
                    return match;
                }
            }
        }
    }
    return match;
}

} // namespace corvane
