// SPDX-License-Identifier: MIT
#include "editor/core/javasyntax.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// Sorted, for the binary search. The literals true, false and null count as
// keywords, as in most editors.
constexpr std::array<QStringView, 53> keywords = {
    u"abstract",   u"assert",       u"boolean",    u"break",    u"byte",      u"case",
    u"catch",      u"char",         u"class",      u"const",    u"continue",  u"default",
    u"do",         u"double",       u"else",       u"enum",     u"extends",   u"false",
    u"final",      u"finally",      u"float",      u"for",      u"goto",      u"if",
    u"implements", u"import",       u"instanceof", u"int",      u"interface", u"long",
    u"native",     u"new",          u"null",       u"package",  u"private",   u"protected",
    u"public",     u"return",       u"short",      u"static",   u"strictfp",  u"super",
    u"switch",     u"synchronized", u"this",       u"throw",    u"throws",    u"transient",
    u"true",       u"try",          u"void",       u"volatile", u"while",
};

// The binary search needs the array sorted by QStringView::compare; a new keyword must go in its
// sorted place and the array's size must grow with it.
bool isKeyword(QStringView word)
{
    return std::binary_search(keywords.begin(), keywords.end(), word,
                              [](QStringView a, QStringView b) { return a.compare(b) < 0; });
}

bool isIdentStart(QChar c)
{
    // QChar::isLetter accepts any Unicode letter, so non-ASCII names are recognised; digits are
    // allowed only after the first character.
    return c.isLetter() || c == u'_' || c == u'$';
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Writes spans into m_out while moving left to right; each helper returns the index just past its
// token, so spans come in order and never overlap, and m_out.end changes only where a comment or
// text block is left open.
class Scanner
{
public:
    Scanner(QStringView line, JavaLine &out) : m_line(line), m_out(out) {}

    void add(int start, int end, JavaTokenKind kind)
    {
        // Empty stretches are dropped, such as an empty line inside a block comment or text block.
        if (end > start)
            m_out.spans.append({start, end - start, kind});
    }

    // Past the "*/" at or after from, or the line's end (still open).
    int blockCommentEnd(int from, bool &closed) const
    {
        const qsizetype at = m_line.indexOf(u"*/", from);
        closed = at >= 0;
        return closed ? int(at) + 2 : int(m_line.size());
    }

    // Past the closing """ at or after from, or the line's end (still open).
    int textBlockEnd(int from, bool &closed) const
    {
        const int n = int(m_line.size());
        for (int i = from; i < n; ++i) {
            // A backslash skips the next character, so an escaped quote cannot begin the closing
            // delimiter.
            if (m_line[i] == u'\\') {
                ++i;
                continue;
            }
            // The bound keeps all three quotes inside the line.
            if (m_line[i] == u'"' && i + 2 < n && m_line[i + 1] == u'"' && m_line[i + 2] == u'"') {
                closed = true;
                return i + 3;
            }
        }
        closed = false;
        return n;
    }

    // Past the closing quote of a string or char literal opened at from, or
    // the line's end: such literals never span lines.
    int quotedEnd(int from, QChar quote) const
    {
        const int n = int(m_line.size());
        for (int i = from + 1; i < n; ++i) {
            // An escaped character is skipped, so an escaped quote does not end the literal; an
            // unclosed literal runs to the line's end while the state stays code.
            if (m_line[i] == u'\\')
                ++i;
            else if (m_line[i] == quote)
                return i + 1;
        }
        return n;
    }

    int numberEnd(int from) const
    {
        const int n = int(m_line.size());
        int i = from;
        // The prefix picks the exponent letter: p for hexadecimal, where e is a digit, so "0x1p-3"
        // and "1e+5" keep their signs.
        const bool hex =
            i + 1 < n && m_line[i] == u'0' && (m_line[i + 1] == u'x' || m_line[i + 1] == u'X');
        while (i < n) {
            const QChar c = m_line[i];
            if (c.isLetterOrNumber() || c == u'_' || c == u'.') {
                ++i;
                continue;
            }
            // A sign belongs to the number right after an exponent marker.
            const QChar prev = m_line[i - 1];
            const bool exponent =
                hex ? (prev == u'p' || prev == u'P') : (prev == u'e' || prev == u'E');
            if ((c == u'+' || c == u'-') && exponent) {
                ++i;
                continue;
            }
            break;
        }
        return i;
    }

    int identEnd(int from) const
    {
        int i = from;
        while (i < m_line.size() && isIdentPart(m_line[i]))
            ++i;
        return i;
    }

    void run(JavaLineState state)
    {
        const int n = int(m_line.size());
        int i = 0;
        bool closed = false;
        // A line that starts inside a block comment or text block first finishes it; when it does
        // not close there, the whole line is one span and the state carries on to the next line.
        if (state == JavaLineState::BlockComment) {
            i = blockCommentEnd(0, closed);
            add(0, i, JavaTokenKind::Comment);
            if (!closed) {
                m_out.end = JavaLineState::BlockComment;
                return;
            }
        } else if (state == JavaLineState::TextBlock) {
            i = textBlockEnd(0, closed);
            add(0, i, JavaTokenKind::String);
            if (!closed) {
                m_out.end = JavaLineState::TextBlock;
                return;
            }
        }
        while (i < n) {
            const QChar c = m_line[i];
            const QChar next = i + 1 < n ? m_line[i + 1] : QChar();
            // A line comment takes the rest of the line, and the state stays code.
            if (c == u'/' && next == u'/') {
                add(i, n, JavaTokenKind::Comment);
                return;
            }
            if (c == u'/' && next == u'*') {
                const int end = blockCommentEnd(i + 2, closed);
                add(i, end, JavaTokenKind::Comment);
                if (!closed) {
                    m_out.end = JavaLineState::BlockComment;
                    return;
                }
                i = end;
            } else if (c == u'"' && m_line.mid(i).startsWith(u"\"\"\"")) {
                const int end = textBlockEnd(i + 3, closed);
                add(i, end, JavaTokenKind::String);
                if (!closed) {
                    m_out.end = JavaLineState::TextBlock;
                    return;
                }
                i = end;
            } else if (c == u'"' || c == u'\'') {
                const int end = quotedEnd(i, c);
                add(i, end, c == u'"' ? JavaTokenKind::String : JavaTokenKind::Char);
                i = end;
            } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
                const int end = numberEnd(i);
                add(i, end, JavaTokenKind::Number);
                i = end;
            } else if (c == u'@' && isIdentStart(next)) {
                int end = identEnd(i + 1);
                // Only "@interface" is a keyword; any other "@name" is an annotation, taking in
                // dotted parts while a letter follows each dot.
                if (m_line.mid(i + 1, end - i - 1) == u"interface") {
                    add(i, end, JavaTokenKind::Keyword);
                } else {
                    // A qualified name: @java.lang.Override
                    while (end + 1 < n && m_line[end] == u'.' && isIdentStart(m_line[end + 1]))
                        end = identEnd(end + 1);
                    add(i, end, JavaTokenKind::Annotation);
                }
                i = end;
            } else if (isIdentStart(c)) {
                const int end = identEnd(i);
                // Names that are not keywords get no span, but the whole name is passed over, so
                // the digits in a name such as x2 never read as a number.
                if (isKeyword(m_line.mid(i, end - i)))
                    add(i, end, JavaTokenKind::Keyword);
                i = end;
            } else {
                // Any other character (operators, blanks, brackets) is left without a span.
                ++i;
            }
        }
    }

private:
    QStringView m_line;
    JavaLine &m_out;
};

} // namespace

JavaLine tokenizeJavaLine(QStringView line, JavaLineState start)
{
    JavaLine out;
    // The scanner fills out through its reference; out.end stays code unless run leaves a comment
    // or text block open.
    Scanner(line, out).run(start);
    return out;
}

} // namespace corvane
