// SPDX-License-Identifier: MIT
#include "platform/inidocument.h"

#include "platform/textdecode.h"

#include <QHash>
#include <QSet>

namespace corvane {

namespace {

// Which part of a line a text is written into; only values may hold '=', '[', ']', ';' and '#'
// unescaped.
enum class Field
{
    Section,
    Key,
    Value
};

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

void appendHex(QString &out, char16_t c, int digits)
{
    out += QLatin1Char('\\');
    out += QLatin1Char(digits == 2 ? 'x' : 'u');
    out += QString::number(c, 16).rightJustified(digits, QLatin1Char('0'));
}

// Backslash escapes keep every line of the file one line, keep blanks at
// either end of a text from being trimmed, and keep names from being taken
// for headers, comments or the '=' of a key line.
QByteArray escape(const QString &text, Field field)
{
    // first and last bound the text without its leading and trailing blanks. For "  a b ", first
    // is 2 and last is 5, so spaces 0, 1 and 5 are escaped and the inner one is not.
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && isBlank(text[first].unicode()))
        ++first;
    qsizetype last = n;
    while (last > first && isBlank(text[last - 1].unicode()))
        --last;

    QString out;
    out.reserve(n + n / 8 + 8);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // The backslash and common control characters get short escapes that unescape maps back.
        switch (c) {
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        case u'\0':
            out += QLatin1String("\\0");
            continue;
        default:
            break;
        }
        // Other control characters, DEL and spaces outside first..last become \xHH, so a reader
        // that trims the field cannot lose them.
        if (c < 0x20 || c == 0x7f || (c == u' ' && (i < first || i >= last))) {
            appendHex(out, c, 2);
        } else if (field != Field::Value &&
                   (c == u'=' || c == u'[' || c == u']' || c == u';' || c == u'#')) {
            // In sections and keys these characters could pass for a header, a comment or the
            // split point, because parse splits a key line at its first '='. A value may keep '='
            // since it follows that split.
            appendHex(out, c, 2);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A valid surrogate pair is copied whole; the second ++i steps over its low half.
            out += text[i];
            out += text[++i];
        } else if (c >= 0xdc80 && c <= 0xdcff) {
            // A byte that was read from the file without being UTF-8: it
            // goes back as that byte.
            out += text[i];
        } else if (QChar::isSurrogate(c) || c == 0xfeff) {
            // A lone surrogate has no UTF-8 form; a byte order mark is
            // invisible and taken away by UTF-8 readers.
            appendHex(out, c, 4);
        } else {
            out += text[i];
        }
    }
    return encodeUtf8KeepingBytes(out);
}

// Accepts either case; -1 for any byte that is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `digits` hex digits at `pos`, or -1.
int hexAt(const QByteArray &s, qsizetype pos, int digits)
{
    // Too few bytes left makes the escape incomplete, and the caller keeps it as written.
    if (pos + digits > s.size())
        return -1;
    int v = 0;
    for (int k = 0; k < digits; ++k) {
        const int d = hexValue(s[pos + k]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// UTF-8 that keeps a byte order mark at its start as text, and every byte
// that is not UTF-8 (a name written by another program, say) as a kept byte,
// so that saving the text again writes the same bytes.
QString fromUtf8(const QByteArray &bytes)
{
    return decodeUtf8KeepingBytes(bytes);
}

QByteArray trimmedBlanks(const QByteArray &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.mid(b, e - b);
}

} // namespace

QByteArray IniDocument::escapeSection(const QString &text)
{
    return escape(text, Field::Section);
}

QByteArray IniDocument::escapeKey(const QString &text)
{
    return escape(text, Field::Key);
}

QByteArray IniDocument::escapeValue(const QString &text)
{
    return escape(text, Field::Value);
}

// Unknown or incomplete escapes (a hand-edited file) are kept as written.
QString IniDocument::unescape(const QByteArray &field)
{
    // Without a backslash there is nothing to unescape, and the field only needs decoding.
    if (!field.contains('\\'))
        return fromUtf8(field);
    QString out;
    out.reserve(field.size());
    QByteArray run; // plain bytes, decoded together so UTF-8 sequences stay whole
    const auto flush = [&] {
        out += fromUtf8(run);
        run.clear();
    };
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = field[i];
        // A backslash as the last byte has nothing after it and is kept as a plain byte.
        if (c != '\\' || i + 1 == n) {
            run += c;
            continue;
        }
        const char e = field[i + 1];
        char16_t decoded = 0;
        int consumed = 1;
        bool known = true;
        switch (e) {
        case '\\':
            decoded = u'\\';
            break;
        case 'n':
            decoded = u'\n';
            break;
        case 'r':
            decoded = u'\r';
            break;
        case 't':
            decoded = u'\t';
            break;
        case '0':
            decoded = u'\0';
            break;
        // escape never writes \s, but it is still read as a space.
        case 's':
            decoded = u' ';
            break;
        case 'x':
        case 'u': {
            const int digits = e == 'x' ? 2 : 4;
            const int v = hexAt(field, i + 2, digits);
            known = v >= 0;
            // When the hex read fails, known is false and this cast of -1 is never used.
            decoded = char16_t(v);
            consumed += digits;
            break;
        }
        default:
            known = false;
        }
        if (!known) {
            // Only the backslash is kept here; the next byte goes through the loop again as
            // ordinary input, so "\q" stays "\q".
            run += c;
            continue;
        }
        // Pending plain bytes are decoded before the escaped character is added, so the text keeps
        // its order.
        flush();
        out += QChar(decoded);
        // Skips the escape letter and any hex digits, and the loop's ++i skips the backslash:
        // "\x3d" moves i by 4 in all.
        i += consumed;
    }
    flush();
    return out;
}

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument doc;
    // The first block has no header and holds the lines before any section, so the text at the top
    // of the file is kept.
    doc.m_blocks.append(Block());
    if (bytes.isEmpty())
        return doc;
    QList<QByteArray> lines = bytes.split('\n');
    // A final newline would leave an empty last element. Dropping it lets serialize, which ends
    // every line with '\n', give back the same bytes.
    if (bytes.endsWith('\n'))
        lines.removeLast();
    bool firstLine = true;
    for (const QByteArray &raw : std::as_const(lines)) {
        // raw keeps the line exactly as read; the trimmed copy is only used to classify it.
        // Trimming '\r' also handles CRLF line ends.
        QByteArray text = trimmedBlanks(raw);
        // A UTF-8 byte order mark is skipped on the first line only, and only for classifying; raw
        // still holds it.
        if (firstLine && text.startsWith("\xEF\xBB\xBF"))
            text = trimmedBlanks(text.mid(3));
        firstLine = false;

        // Any line starting with '[' opens a new block. Without a closing ']' the block stays
        // unreachable: its lines are kept and written back, but its keys are never found or set.
        if (text.startsWith('[')) {
            Block block;
            block.header = raw;
            if (text.size() >= 2 && text.endsWith(']')) {
                block.reachable = true;
                block.name = unescape(trimmedBlanks(text.mid(1, text.size() - 2)));
            }
            doc.m_blocks.append(block);
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = text.indexOf('=');
        // Comment lines and lines without '=' are kept as plain lines. "a = b=c" gives key "a" and
        // value "b=c".
        if (!text.startsWith(';') && !text.startsWith('#') && eq >= 0) {
            line.isKey = true;
            line.key = unescape(trimmedBlanks(text.left(eq)));
            line.value = unescape(trimmedBlanks(text.mid(eq + 1)));
        }
        doc.m_blocks.last().lines.append(line);
    }
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QByteArray out;
    // Each header and line is counted with its newline so the buffer is reserved once.
    qsizetype size = 0;
    for (const Block &block : m_blocks) {
        size += block.header.size() + 1;
        for (const Line &line : block.lines)
            size += line.raw.size() + 1;
    }
    out.reserve(size);
    bool first = true;
    for (const Block &block : m_blocks) {
        // The first block's header is never written, since that block has none.
        if (!first) {
            out += block.header;
            out += '\n';
        }
        first = false;
        for (const Line &line : block.lines) {
            out += line.raw;
            out += '\n';
        }
    }
    return out;
}

// Searches every reachable block with this name in file order. The first match wins, so a repeated
// section or key reads as its first occurrence.
const IniDocument::Line *IniDocument::find(const QString &section, const QString &key) const
{
    for (const Block &block : m_blocks) {
        if (!block.reachable || block.name != section)
            continue;
        for (const Line &line : block.lines) {
            if (line.isKey && line.key == key)
                return &line;
        }
    }
    return nullptr;
}

IniDocument::Line *IniDocument::find(const QString &section, const QString &key)
{
    // The const search is reused; casting back is allowed because this object is not const here.
    return const_cast<Line *>(std::as_const(*this).find(section, key));
}

bool IniDocument::value(const QString &section, const QString &key, QString *out) const
{
    const Line *line = find(section, key);
    // out is left untouched when the key is missing.
    if (!line)
        return false;
    *out = line->value;
    return true;
}

QList<std::pair<QString, QString>> IniDocument::section(const QString &section) const
{
    QList<std::pair<QString, QString>> result;
    // For a key that appears more than once, seen keeps only its first value, as find does.
    QSet<QString> seen;
    for (const Block &block : m_blocks) {
        if (!block.reachable || block.name != section)
            continue;
        for (const Line &line : block.lines) {
            if (!line.isKey || seen.contains(line.key))
                continue;
            seen.insert(line.key);
            result.append({line.key, line.value});
        }
    }
    return result;
}

QByteArray IniDocument::keyLine(const QString &key, const QString &value)
{
    return escapeKey(key) + '=' + escapeValue(value);
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    // Returns whether the document changed; an equal value changes nothing.
    if (Line *line = find(section, key)) {
        if (line->value == value)
            return false;
        // The line is rebuilt from key and value, so its former spacing and escapes are lost; all
        // other lines keep their bytes.
        line->raw = keyLine(key, value);
        line->value = value;
        return true;
    }
    Line line;
    line.isKey = true;
    line.key = key;
    line.value = value;
    line.raw = keyLine(key, value);

    for (Block &block : m_blocks) {
        if (!block.reachable || block.name != section)
            continue;
        // After the section's last key, so comments and blank lines that
        // lead into the next section stay in front of it.
        qsizetype at = 0;
        // at stays 0 in a section without keys, which puts the key right under the header. For the
        // lines key, blank, comment, at is 1.
        for (qsizetype i = 0; i < block.lines.size(); ++i) {
            if (block.lines[i].isKey)
                at = i + 1;
        }
        block.lines.insert(at, line);
        return true;
    }

    // A new section goes last, set off from the text before it by a blank line.
    const Block &last = m_blocks.last();
    // empty means a fresh document, with only the headerless block and no lines. A blank separator
    // is added unless the document is empty or its last line is already blank.
    const bool empty = m_blocks.size() == 1 && last.lines.isEmpty();
    if (!empty && !(!last.lines.isEmpty() && trimmedBlanks(last.lines.last().raw).isEmpty()))
        m_blocks.last().lines.append(Line());
    Block block;
    block.reachable = true;
    block.name = section;
    block.header = '[' + escapeSection(section) + ']';
    block.lines.append(line);
    m_blocks.append(block);
    return true;
}

} // namespace corvane
