// SPDX-License-Identifier: MIT
#include "tools/core/diagnostics.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <limits>

namespace corvane {

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isBlank(QChar c)
{
    return c.unicode() == ' ' || c.unicode() == '\t';
}

bool isCodeChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

QStringView withoutCarriageReturn(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

// Reads a run of decimal digits at *pos as a number >= 1 that fits an int.
// *pos ends after the whole run even when the number is refused, so that
// every digit of a line is read at most once per place that may start a
// diagnostic.
bool readNumber(QStringView text, qsizetype *pos, int *value)
{
    qsizetype i = *pos;
    qint64 number = 0;
    bool fits = true;
    while (i < text.size() && isDigit(text[i])) {
        if (fits) {
            number = number * 10 + (text[i].unicode() - '0');
            fits = number <= std::numeric_limits<int>::max();
        }
        ++i;
    }
    const bool any = i > *pos;
    *pos = i;
    if (!any || !fits || number < 1)
        return false;
    *value = int(number);
    return true;
}

bool startsWithAt(QStringView text, qsizetype pos, QStringView word)
{
    return text.size() - pos >= word.size() && text.sliced(pos, word.size()) == word;
}

bool isUsablePath(QStringView path)
{
    return !path.trimmed().isEmpty();
}

// javac: at colon, ":LINE: error:" or ":LINE: warning:".
bool matchJavacAt(QStringView line, qsizetype colon, Diagnostic *out)
{
    qsizetype i = colon + 1;
    int number = 0;
    if (!readNumber(line, &i, &number))
        return false;
    Diagnostic::Kind kind;
    if (startsWithAt(line, i, u": error:"))
        kind = Diagnostic::Kind::Error;
    else if (startsWithAt(line, i, u": warning:"))
        kind = Diagnostic::Kind::Warning;
    else
        return false;
    out->file = line.first(colon).toString();
    out->line = number;
    out->column = 0;
    out->kind = kind;
    return true;
}

// jvc: at the parenthesis, "(LINE,COL)", blanks, ':', blanks, then
// "error", "fatal error" or "warning", a blank and a code ending in ':'.
bool matchJvcAt(QStringView line, qsizetype paren, Diagnostic *out)
{
    qsizetype i = paren + 1;
    int number = 0;
    if (!readNumber(line, &i, &number))
        return false;
    if (i >= line.size() || line[i] != u',')
        return false;
    ++i;
    int column = 0;
    if (!readNumber(line, &i, &column))
        return false;
    if (i >= line.size() || line[i] != u')')
        return false;
    ++i;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != u':')
        return false;
    ++i;
    const qsizetype afterColon = i;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == afterColon)
        return false;
    Diagnostic::Kind kind;
    if (startsWithAt(line, i, u"error ")) {
        kind = Diagnostic::Kind::Error;
        i += 6;
    } else if (startsWithAt(line, i, u"fatal error ")) {
        kind = Diagnostic::Kind::Error;
        i += 12;
    } else if (startsWithAt(line, i, u"warning ")) {
        kind = Diagnostic::Kind::Warning;
        i += 8;
    } else {
        return false;
    }
    const qsizetype codeStart = i;
    while (i < line.size() && isCodeChar(line[i]))
        ++i;
    if (i == codeStart || i >= line.size() || line[i] != u':')
        return false;
    out->file = line.first(paren).toString();
    out->line = number;
    out->column = column;
    out->kind = kind;
    return true;
}

// The column a javac caret line points at ("   ^"), or 0.
int caretColumn(QStringView line)
{
    line = withoutCarriageReturn(line);
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != u'^')
        return 0;
    if (!line.sliced(i + 1).trimmed().isEmpty())
        return 0;
    if (i >= std::numeric_limits<int>::max())
        return 0;
    return int(i) + 1;
}

bool isWindowsDrivePath(const QString &file)
{
    if (file.size() < 3)
        return false;
    const char16_t letter = file[0].unicode();
    const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    return isLetter && file[1] == u':' && (file[2] == u'\\' || file[2] == u'/');
}

} // namespace

bool parseDiagnosticLine(QStringView line, Diagnostic *diagnostic)
{
    line = withoutCarriageReturn(line);
    // Both compilers write the kind in lower case; most lines hold neither
    // word and are passed over without a scan for places.
    if (!line.contains(u"error") && !line.contains(u"warning"))
        return false;
    Diagnostic found;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != u':' && c != u'(')
            continue;
        if (!isUsablePath(line.first(i)))
            continue;
        const bool matched =
            c == u':' ? matchJavacAt(line, i, &found) : matchJvcAt(line, i, &found);
        if (matched) {
            if (diagnostic)
                *diagnostic = found;
            return true;
        }
    }
    return false;
}

QString resolveDiagnosticPath(const QString &file, const QString &runDirectory)
{
    if (isWindowsDrivePath(file))
        return file;
    if (file.startsWith(u'/'))
        return QDir::cleanPath(file);
    // Without a run directory a relative name stays relative: joining it to
    // "" would make it name a file in the root directory.
    if (runDirectory.isEmpty())
        return QDir::cleanPath(file);
    return QDir::cleanPath(runDirectory + u'/' + file);
}

QList<DiagnosticAt> findDiagnostics(QStringView output, const QString &runDirectory,
                                    const std::function<bool(const QString &)> &fileExists)
{
    QList<QStringView> lines;
    for (qsizetype start = 0; start <= output.size();) {
        qsizetype end = output.indexOf(u'\n', start);
        if (end < 0)
            end = output.size();
        lines.append(output.sliced(start, end - start));
        start = end + 1;
    }
    return findDiagnosticsInLines(
        lines.size(),
        [&lines](qsizetype i) { return QString::fromRawData(lines[i].data(), lines[i].size()); },
        {}, runDirectory, fileExists);
}

QList<DiagnosticAt> findDiagnosticsInLines(qsizetype lineCount,
                                           const std::function<QString(qsizetype)> &lineAt,
                                           const std::function<bool(qsizetype)> &mayHold,
                                           const QString &runDirectory,
                                           const std::function<bool(const QString &)> &fileExists)
{
    QList<DiagnosticAt> result;
    QHash<QString, bool> exists;
    for (qsizetype index = 0; index < lineCount; ++index) {
        if (mayHold && !mayHold(index))
            continue;
        Diagnostic diagnostic;
        if (!parseDiagnosticLine(lineAt(index), &diagnostic))
            continue;
        const qsizetype at = index;
        if (diagnostic.column == 0 && index + 2 < lineCount) {
            if (const int column = caretColumn(lineAt(index + 2))) {
                diagnostic.column = column;
                // The line between is source text, whatever it looks like.
                index += 2;
            }
        }
        diagnostic.file = resolveDiagnosticPath(diagnostic.file, runDirectory);
        auto known = exists.constFind(diagnostic.file);
        if (known == exists.constEnd())
            known = exists.insert(diagnostic.file, fileExists && fileExists(diagnostic.file));
        if (!known.value())
            continue;
        if (at > std::numeric_limits<int>::max())
            break;
        // One text per file, shared by all its diagnostics: an output of
        // a hundred thousand diagnostics keeps a few paths, not a copy each.
        diagnostic.file = known.key();
        result.append({int(at), diagnostic});
    }
    return result;
}

bool isExistingRegularFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace corvane
