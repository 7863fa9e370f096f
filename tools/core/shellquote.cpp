// SPDX-License-Identifier: MIT
#include "tools/core/shellquote.h"

namespace corvane {

namespace {

// Compares UTF-16 code units against ASCII ranges, so any non-ASCII character, such as an accented
// letter, forces quoting.
bool isPlain(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '_':
    case '.':
    case '/':
    case '+':
    case ',':
    case ':':
    case '=':
    case '@':
    case '%':
    case '-':
        return true;
    default:
        return false;
    }
}

} // namespace

// The "./" goes on before quoting, so "-o" gives "./-o" unquoted, while "-a b" gives "'./-a b'".
QString shellQuote(const QString &part)
{
    if (part.startsWith(QLatin1Char('-')) || part.startsWith(QLatin1Char('@')))
        return shellQuoteText(QStringLiteral("./") + part);
    return shellQuoteText(part);
}

QString shellQuoteText(const QString &text)
{
    bool plain = true;
    for (const QChar c : text) {
        if (!isPlain(c)) {
            plain = false;
            break;
        }
    }
    // Empty text leaves the loop unrun and comes back empty.
    if (plain)
        return text;
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        // Each quote ends the quoted run, adds an escaped quote and reopens: it's becomes
        // 'it'\''s'.
        if (c == QLatin1Char('\''))
            quoted += QStringLiteral("'\\''");
        else
            quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

// Plain text is copied up to stopAt with no unescaping. Inside a quoted piece, stopAt is jumped
// over. For "'it'\''s' x" with stopAt ' ', the word is it's and consumed is 9. A trailing lone
// backslash is kept as it is.
bool readShellWord(const QString &text, QChar stopAt, QString *word, qsizetype *consumed)
{
    QString out;
    qsizetype i = 0;
    if (!text.startsWith(QLatin1Char('\''))) {
        while (i < text.size() && text.at(i) != stopAt)
            ++i;
        *word = text.left(i);
        *consumed = i;
        return true;
    }
    // Quoted pieces, possibly joined by \' escapes, up to stopAt or the end.
    while (i < text.size() && text.at(i) != stopAt) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
            // On an unclosed quote, *word and *consumed are left untouched.
            if (close < 0)
                return false;
            out += text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            out += text.at(i + 1);
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    *word = out;
    *consumed = i;
    return true;
}

} // namespace corvane
