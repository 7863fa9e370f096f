// SPDX-License-Identifier: MIT
#include "editor/core/indentation.h"

#include "platform/settingsstore.h"

namespace corvane {

namespace {

// The section and key names that readIndentSettings and saveIndentSettings must share, or saved
// settings would not be read back.
const QString Section = QStringLiteral("Indentation");
const QString WidthKey = QStringLiteral("IndentWidth");
const QString TabsKey = QStringLiteral("IndentTabs");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Whether the last code character of before, past blanks and comments, is
// an opening brace outside any literal.
bool endsWithOpeningBrace(QStringView before, JavaLineState lineStart)
{
    // Scanning from lineStart keeps a brace inside a comment or text block opened on an earlier
    // line from counting; a line that ends inside one of them never ends in a code brace.
    const JavaLine line = tokenizeJavaLine(before, lineStart);
    if (line.end != JavaLineState::Code)
        return false;
    qsizetype span = line.spans.size() - 1;
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        // Walking backwards, span drops to the last span starting at or before i, so inSpan tells
        // whether i lies within it.
        while (span >= 0 && line.spans[span].start > i)
            --span;
        const bool inSpan = span >= 0 && i < line.spans[span].start + line.spans[span].length;
        if (inSpan && line.spans[span].kind == JavaTokenKind::Comment) {
            // A comment is skipped whole: i jumps to its start, and the loop's decrement then
            // moves before it.
            i = line.spans[span].start;
            continue;
        }
        if (isBlank(before[i]))
            continue;
        // The first blank-free character outside comments decides; a brace inside a string or char
        // span is not an opening brace.
        return before[i] == u'{' && !inSpan;
    }
    return false;
}

} // namespace

IndentSettings readIndentSettings(const SettingsStore &store)
{
    const QStringList values = store.readAll({{Section, WidthKey}, {Section, TabsKey}});
    IndentSettings s;
    bool ok = false;
    // Text that is no number, or a width outside 1 to 16, leaves the default width of 4.
    const int width = values.value(0).trimmed().toInt(&ok);
    if (ok && width >= MinIndentWidth && width <= MaxIndentWidth)
        s.width = width;
    // Only the exact text "True" selects tabs.
    s.useTabs = values.value(1) == QLatin1String("True");
    return s;
}

QString saveIndentSettings(SettingsStore &store, const IndentSettings &settings)
{
    return store.saveAll(
        {{Section, WidthKey, QString::number(settings.width)},
         {Section, TabsKey, settings.useTabs ? QStringLiteral("True") : QStringLiteral("False")}});
}

QString indentUnit(const IndentSettings &settings)
{
    return settings.useTabs ? QStringLiteral("\t") : QString(settings.width, u' ');
}

QStringView leadingBlanks(QStringView line)
{
    qsizetype n = 0;
    while (n < line.size() && isBlank(line[n]))
        ++n;
    return line.first(n);
}

int visualWidth(QStringView text, int tabWidth)
{
    tabWidth = std::max(tabWidth, 1);
    int columns = 0;
    for (QChar c : text)
        columns = c == u'\t' ? (columns / tabWidth + 1) * tabWidth : columns + 1;
    return columns;
}

EnterEdit enterEdit(QStringView before, QStringView after, const IndentSettings &settings,
                    JavaLineState lineStart)
{
    const QString indent = leadingBlanks(before).toString();
    EnterEdit edit;
    // The blanks at the start of after are dropped in every case, so the rest of the line starts
    // at the new indentation.
    edit.removeAfter = int(leadingBlanks(after).size());
    if (!endsWithOpeningBrace(before, lineStart)) {
        edit.text = u'\n' + indent;
        edit.caretOffset = int(edit.text.size());
        return edit;
    }
    const QString inner = u'\n' + indent + indentUnit(settings);
    // The caret offset is taken before the closing-brace line is appended: with indent "  ", width
    // 4 and after "}", text is "\n      \n  " and the caret stands at 7, on the inner line.
    edit.caretOffset = int(inner.size());
    edit.text = inner;
    if (after.sliced(edit.removeAfter).startsWith(u'}'))
        edit.text += u'\n' + indent;
    return edit;
}

LineEdit closingBraceEdit(QStringView before, QStringView after, const IndentSettings &settings)
{
    // Applies only when before is non-empty and all blanks and after is all blanks; any other
    // character on the line keeps its indentation.
    if (before.isEmpty() || leadingBlanks(before).size() != before.size() ||
        leadingBlanks(after).size() != after.size())
        return {};
    return unindentLineEdit(before, settings);
}

LineEdit indentLineEdit(QStringView line, const IndentSettings &settings)
{
    if (line.isEmpty())
        return {};
    return {0, 0, indentUnit(settings)};
}

LineEdit unindentLineEdit(QStringView line, const IndentSettings &settings)
{
    const QStringView blanks = leadingBlanks(line);
    if (blanks.isEmpty())
        return {};
    const int end = int(blanks.size());
    // A trailing tab is taken back alone, as one level.
    if (blanks.back() == u'\t')
        return {end - 1, 1, QString()};
    const int width = std::max(settings.width, 1);
    const int columns = visualWidth(blanks, width);
    int spaces = 0;
    while (spaces < end && blanks[end - 1 - spaces] == u' ')
        ++spaces;
    // Spaces go back to the previous tab stop, only from the trailing run of spaces: with width 4,
    // "\t  " takes 6 columns, so 2 spaces are removed; eight columns of spaces remove 4.
    const int toStop = columns % width == 0 ? width : columns % width;
    const int remove = std::min(toStop, spaces);
    return {end - remove, remove, QString()};
}

QString tabInsertion(QStringView before, const IndentSettings &settings)
{
    if (settings.useTabs)
        return QStringLiteral("\t");
    const int width = std::max(settings.width, 1);
    // Spaces fill up to the next stop: after "ab" with width 4 that is two spaces, and at a stop
    // it is a full width.
    return QString(width - visualWidth(before, width) % width, u' ');
}

LineSpan selectedLines(int startLine, int endLine, int endColumn)
{
    if (endLine > startLine && endColumn == 0)
        --endLine;
    return {startLine, endLine};
}

} // namespace corvane
