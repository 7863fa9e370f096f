// SPDX-License-Identifier: MIT
#include "tools/core/diagnosticmessage.h"

namespace corvane {

namespace {

// One trailing '\r' is dropped so that CRLF output compares like LF output.
QStringView withoutCarriageReturn(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

bool isBlank(QChar c)
{
    // Only a space and a tab count as blanks here.
    return c == u' ' || c == u'\t';
}

bool isCaretLine(QStringView line)
{
    // A caret line holds nothing but "^" once blanks are trimmed.
    const QStringView t = withoutCarriageReturn(line).trimmed();
    return t == u"^";
}

// The text after the first "KIND: " that follows ":LINE" (javac) or after
// the kind word that follows "(LINE,COLUMN)" and its colon (jvc).
QStringView messageOf(QStringView line, const Diagnostic &d)
{
    static constexpr QStringView javacKinds[] = {u": error: ", u": warning: "};
    const QString number = QString::number(d.line);
    const QString javacPlace = u':' + number;
    // Every occurrence is tried because ":12" can also match inside ":123". There the rest begins
    // "3: error", which fails the kind test, and the search moves on.
    for (qsizetype at = line.indexOf(javacPlace); at >= 0; at = line.indexOf(javacPlace, at + 1)) {
        const QStringView rest = line.sliced(at + javacPlace.size());
        for (QStringView kind : javacKinds) {
            if (rest.startsWith(kind))
                return rest.sliced(kind.size()).trimmed();
        }
    }
    // jvc reads "(12,5)", optional blanks, a ':', blanks, then a kind word: "X.java(12,5) :
    // warning unused x" gives "unused x".
    const QString jvcPlace = u'(' + number + u',' + QString::number(d.column) + u')';
    static constexpr QStringView jvcKinds[] = {u"fatal error ", u"error ", u"warning "};
    for (qsizetype at = line.indexOf(jvcPlace); at >= 0; at = line.indexOf(jvcPlace, at + 1)) {
        QStringView rest = line.sliced(at + jvcPlace.size()).trimmed();
        if (!rest.startsWith(u':'))
            continue;
        rest = rest.sliced(1).trimmed();
        for (QStringView kind : jvcKinds) {
            if (rest.startsWith(kind))
                return rest.sliced(kind.size()).trimmed();
        }
    }
    // When neither form matches, the whole trimmed line is the message.
    return line.trimmed();
}

} // namespace

QStringList diagnosticMessages(QStringView output, const QList<DiagnosticAt> &diagnostics)
{
    QList<QStringView> lines;
    // Using <= keeps a final empty line after a trailing '\n'. Empty output therefore gives one
    // empty line, and line indices count every '\n'.
    for (qsizetype start = 0; start <= output.size();) {
        qsizetype end = output.indexOf(u'\n', start);
        if (end < 0)
            end = output.size();
        lines.append(withoutCarriageReturn(output.sliced(start, end - start)));
        start = end + 1;
    }
    QStringList messages;
    messages.reserve(diagnostics.size());
    for (const DiagnosticAt &found : diagnostics) {
        // An out-of-range index yields an empty message, so messages still line up one-to-one with
        // diagnostics.
        if (found.lineIndex < 0 || found.lineIndex >= lines.size()) {
            messages.append(QString());
            continue;
        }
        QString message = messageOf(lines[found.lineIndex], found.diagnostic).toString();
        // javac: the source line, the caret line, then indented details.
        qsizetype i = found.lineIndex + 2;
        if (i < lines.size() && isCaretLine(lines[i])) {
            for (++i; i < lines.size(); ++i) {
                const QStringView detail = lines[i];
                // Details stop at an empty or blank-only line, at a line not starting with a
                // blank, or at a line that is itself a diagnostic.
                if (detail.isEmpty() || !isBlank(detail.front()) || detail.trimmed().isEmpty() ||
                    parseDiagnosticLine(detail, nullptr))
                    break;
                message += u'\n' + detail.trimmed();
            }
        }
        messages.append(message);
    }
    return messages;
}

CompileReport compileReport(const QString &source, QStringView output, const QString &runDirectory,
                            const std::function<bool(const QString &)> &fileExists)
{
    CompileReport report;
    report.source = source;
    // messages and diagnostics are both built in the order of found, so index i in each refers to
    // the same diagnostic.
    const QList<DiagnosticAt> found = findDiagnostics(output, runDirectory, fileExists);
    report.messages = diagnosticMessages(output, found);
    report.diagnostics.reserve(found.size());
    for (const DiagnosticAt &at : found)
        report.diagnostics.append(at.diagnostic);
    return report;
}

} // namespace corvane
