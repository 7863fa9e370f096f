// SPDX-License-Identifier: MIT
#include "editor/core/replace.h"

#include <QElapsedTimer>

#include <algorithm>

namespace corvane {

namespace {

// Holds at a match's start and at its end unless a word character lies on
// both sides of that place.
const QLatin1StringView WordEdge("(?:(?<!\\w)|(?!\\w))");

QString groupCountText(int count)
{
    if (count == 0)
        return QStringLiteral("has no groups");
    if (count == 1)
        return QStringLiteral("has only 1 group");
    return QStringLiteral("has only %1 groups").arg(count);
}

// The position one character after at, a surrogate pair counting as one
// character: a search may not start between its halves.
qsizetype nextPosition(const QString &text, qsizetype at)
{
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate())
        return at + 2;
    return at + 1;
}

// Whether every surrogate of text is half of a whole pair, so that the
// expression may skip its own check of the text. Most texts hold no
// surrogate at all: a loop without early exits finds that fastest.
bool hasWholeSurrogatePairs(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    unsigned any = 0;
    for (qsizetype i = 0; i < n; ++i)
        any |= unsigned((p[i] & 0xf800) == 0xd800);
    if (!any)
        return true;
    for (qsizetype i = 0; i < n; ++i) {
        if ((p[i] & 0xf800) != 0xd800)
            continue;
        if (p[i] >= 0xdc00 || i + 1 == n || (p[i + 1] & 0xfc00) != 0xdc00)
            return false;
        ++i;
    }
    return true;
}

// The text as the expression reads it. A surrogate that is not half of a
// whole pair stops every match with an error, so in a copy it stands as
// U+FFFD: one character for one, every position stays, and the replacement
// takes its groups from the text itself.
QString matchableText(const QString &text)
{
    if (hasWholeSurrogatePairs(text))
        return text;
    QString copy = text;
    QChar *p = copy.data();
    for (qsizetype i = 0; i < copy.size(); ++i) {
        if (!p[i].isSurrogate())
            continue;
        if (p[i].isHighSurrogate() && i + 1 < copy.size() && p[i + 1].isLowSurrogate())
            ++i;
        else
            p[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

// The subject is whole UTF-16 by now: no match needs to check it again.
constexpr QRegularExpression::MatchOptions Checked =
    QRegularExpression::DontCheckSubjectStringMatchOption;

} // namespace

QString applyEdits(QStringView text, const QList<TextEdit> &edits)
{
    qsizetype size = text.size();
    for (const TextEdit &e : edits)
        size += e.text.size() - e.length;
    QString out;
    out.reserve(size);
    qsizetype done = 0;
    for (const TextEdit &e : edits) {
        out.append(text.sliced(done, e.start - done));
        out.append(e.text);
        done = e.start + e.length;
    }
    out.append(text.sliced(done));
    return out;
}

TextEdit joinEdits(QStringView text, const QList<TextEdit> &edits)
{
    if (edits.isEmpty())
        return {};
    const qsizetype start = edits.first().start;
    const qsizetype end = edits.last().start + edits.last().length;
    QList<TextEdit> shifted = edits;
    for (TextEdit &e : shifted)
        e.start -= start;
    return {start, end - start, applyEdits(text.sliced(start, end - start), shifted)};
}

ReplaceEngine::ReplaceEngine(const ReplaceOptions &options) : m_options(options)
{
    if (options.findWhat.isEmpty()) {
        m_error = QStringLiteral("Type the text to find.");
        return;
    }
    QRegularExpression::PatternOptions patternOptions =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;

    const QString pattern =
        options.regularExpression ? options.findWhat : QRegularExpression::escape(options.findWhat);
    // The expression on its own first, so that its errors are reported at
    // its own offsets, and a stray ')' cannot pair with the whole-word frame.
    m_expression = QRegularExpression(pattern, patternOptions);
    if (!m_expression.isValid()) {
        m_error = QStringLiteral("The regular expression is not valid: %1 (at character %2).")
                      .arg(m_expression.errorString())
                      .arg(m_expression.patternErrorOffset() + 1);
        return;
    }
    if (options.wholeWord) {
        // \E ends a \Q quote left open at the end. An expression that ends in
        // an extended-mode comment would swallow the frame's closing
        // parenthesis: a line end closes such a comment.
        QRegularExpression framed(WordEdge + QStringLiteral("(?:") + pattern +
                                      QStringLiteral("\\E)") + WordEdge,
                                  patternOptions);
        if (!framed.isValid())
            framed = QRegularExpression(WordEdge + QStringLiteral("(?:") + pattern +
                                            QStringLiteral("\n)") + WordEdge,
                                        patternOptions);
        if (!framed.isValid()) {
            m_error = QStringLiteral("This regular expression cannot be searched for as a whole "
                                     "word: %1.")
                          .arg(framed.errorString());
            return;
        }
        m_expression = framed;
    }
    m_expression.optimize();

    const QString &r = options.replaceWith;
    if (!options.regularExpression) {
        m_literal = r;
        return;
    }
    QString literal;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (c != u'\\' || i + 1 == r.size()) {
            literal.append(c);
            continue;
        }
        const QChar next = r.at(i + 1);
        if (next >= u'0' && next <= u'9') {
            const int group = next.unicode() - '0';
            if (group > m_expression.captureCount()) {
                m_error = QStringLiteral("The replacement uses \\%1, but the expression %2.")
                              .arg(group)
                              .arg(groupCountText(m_expression.captureCount()));
                return;
            }
            if (!literal.isEmpty())
                m_pieces.append({literal, -1});
            literal.clear();
            m_pieces.append({QString(), group});
        } else if (next == u'n') {
            literal.append(u'\n');
        } else if (next == u't') {
            literal.append(u'\t');
        } else if (next == u'\\') {
            literal.append(u'\\');
        } else {
            literal.append(c);
            literal.append(next);
        }
        ++i;
    }
    m_literalReplacement = m_pieces.isEmpty();
    if (m_literalReplacement)
        m_literal = literal;
    else if (!literal.isEmpty())
        m_pieces.append({literal, -1});
}

QRegularExpressionMatch ReplaceEngine::matchAt(const QString &subject, qsizetype from,
                                               QRegularExpression::MatchOptions options) const
{
    return m_expression.match(subject, from, QRegularExpression::NormalMatch, options | Checked);
}

QString ReplaceEngine::expand(const QString &text, const QRegularExpressionMatch &match) const
{
    if (m_literalReplacement)
        return m_literal;
    QString out;
    for (const Piece &p : m_pieces) {
        if (p.group < 0)
            out.append(p.literal);
        else if (match.capturedStart(p.group) >= 0)
            out.append(QStringView(text).sliced(match.capturedStart(p.group),
                                                match.capturedLength(p.group)));
    }
    return out;
}

FindResult ReplaceEngine::findNext(const QString &text, qsizetype selectionStart,
                                   qsizetype selectionLength, bool wrap) const
{
    if (!isValid())
        return {SearchStatus::Invalid};
    const QString subject = matchableText(text);
    const qsizetype from = std::clamp(selectionStart + selectionLength, qsizetype(0), text.size());

    // The first match from 'from' that is not the current (empty) selection.
    for (qsizetype at = from; at <= text.size();) {
        const QRegularExpressionMatch m = matchAt(subject, at);
        if (!m.isValid())
            return {SearchStatus::GaveUp};
        if (!m.hasMatch())
            break;
        if (m.capturedLength() == 0 && m.capturedStart() == selectionStart &&
            selectionLength == 0) {
            at = nextPosition(subject, m.capturedStart());
            continue;
        }
        return {SearchStatus::Found, m.capturedStart(), m.capturedLength(), false};
    }
    if (!wrap)
        return {SearchStatus::NotFound};
    // From the top; when the only match is the current selection, it is
    // found again.
    const QRegularExpressionMatch m = matchAt(subject, 0);
    if (!m.isValid())
        return {SearchStatus::GaveUp};
    if (!m.hasMatch())
        return {SearchStatus::NotFound};
    return {SearchStatus::Found, m.capturedStart(), m.capturedLength(), true};
}

std::optional<TextEdit> ReplaceEngine::replaceSelection(const QString &text,
                                                        qsizetype selectionStart,
                                                        qsizetype selectionLength) const
{
    if (!isValid() || selectionStart < 0 || selectionLength < 0 ||
        selectionStart + selectionLength > text.size())
        return std::nullopt;
    const QRegularExpressionMatch m =
        matchAt(matchableText(text), selectionStart, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || m.capturedLength() != selectionLength)
        return std::nullopt;
    return TextEdit{selectionStart, selectionLength, expand(text, m)};
}

ReplaceAllResult ReplaceEngine::replaceAll(const QString &text) const
{
    if (!isValid())
        return {SearchStatus::Invalid};
    const QString subject = matchableText(text);
    QElapsedTimer clock;
    clock.start();
    ReplaceAllResult result;
    QRegularExpressionMatchIterator it =
        m_expression.globalMatch(subject, 0, QRegularExpression::NormalMatch, Checked);
    bool emptyAtEnd = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result.edits.append({m.capturedStart(), m.capturedLength(), expand(text, m)});
        emptyAtEnd = m.capturedLength() == 0 && m.capturedEnd() == text.size();
        if (clock.elapsed() > m_budget.count())
            return {SearchStatus::GaveUp};
    }
    // The iteration also ends when the expression failed on the text (its
    // match limit): then the next match is not valid. After an empty match at
    // the very end the next one is not valid either, as it would have to
    // start past the end.
    if (!it.isValid() && !emptyAtEnd)
        return {SearchStatus::GaveUp};
    result.count = int(result.edits.size());
    result.status = result.count > 0 ? SearchStatus::Found : SearchStatus::NotFound;
    return result;
}

QString ReplaceEngine::messageFor(SearchStatus status) const
{
    switch (status) {
    case SearchStatus::Found:
        return QString();
    case SearchStatus::NotFound:
        return QStringLiteral("Cannot find \"%1\"").arg(m_options.findWhat);
    case SearchStatus::Invalid:
        return m_error;
    case SearchStatus::GaveUp:
        return gaveUpText();
    }
    return QString();
}

QString ReplaceEngine::replacedText(int count)
{
    if (count == 1)
        return QStringLiteral("Replaced 1 occurrence.");
    return QStringLiteral("Replaced %1 occurrences.").arg(count);
}

QString ReplaceEngine::wrappedNote()
{
    return QStringLiteral("Passed the end of the document; continued from the top.");
}

QString ReplaceEngine::gaveUpText()
{
    return QStringLiteral("Gave up: the regular expression needs too much work on this text. "
                          "Nothing was changed; try a more specific expression.");
}

} // namespace corvane
