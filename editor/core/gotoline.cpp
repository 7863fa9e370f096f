// SPDX-License-Identifier: MIT
#include "editor/core/gotoline.h"

#include <limits>

namespace corvane {

namespace {

// How readNumber classed its text; Negative is kept apart so the dialog can say that numbers start
// at 1 rather than that the text is no number.
enum class NumberKind
{
    Number,
    Negative,
    NotANumber
};

// A run of decimal digits, perhaps after a '-'; values too large for an int
// read as the largest int (they are past any end anyway).
NumberKind readNumber(QStringView text, int *value)
{
    // Blanks may stand around the sign and between it and the digits, so " - 12 " reads as
    // negative.
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.sliced(1).trimmed();
    }
    if (text.isEmpty())
        return NumberKind::NotANumber;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return NumberKind::NotANumber;
        // Clamping at each digit keeps n bounded, and n * 10 of an int always fits in qint64:
        // "3000000000" reads as 2147483647.
        n = std::min<qint64>(n * 10 + (c.unicode() - '0'), std::numeric_limits<int>::max());
    }
    // "-0" has n equal to 0 and so reads as the number 0, which the caller then turns away as
    // below 1.
    if (negative && n > 0)
        return NumberKind::Negative;
    *value = int(n);
    return NumberKind::Number;
}

QString linesText(int count)
{
    // The count arrives already raised to at least 1 and picks between the singular and plural
    // sentence.
    return count == 1 ? QStringLiteral("The document has only 1 line.")
                      : QStringLiteral("The document has only %1 lines.").arg(count);
}

} // namespace

GoToLineTarget parseGoToLine(QStringView input, int lineCount,
                             const std::function<int(int)> &lineLength)
{
    input = input.trimmed();
    if (input.isEmpty())
        return {std::nullopt, QStringLiteral("Type a line number.")};
    // A colon is looked for first: in "3,4:5" the line text is "3,4", which is then not a number.
    qsizetype separator = input.indexOf(u':');
    if (separator < 0)
        separator = input.indexOf(u',');
    const QStringView lineText = separator < 0 ? input : input.first(separator);
    int line = 0;
    switch (readNumber(lineText, &line)) {
    case NumberKind::NotANumber:
        return {std::nullopt,
                QStringLiteral("\"%1\" is not a line number.").arg(lineText.trimmed())};
    case NumberKind::Negative:
        return {std::nullopt, QStringLiteral("Line numbers start at 1.")};
    case NumberKind::Number:
        break;
    }
    if (line < 1)
        return {std::nullopt, QStringLiteral("Line numbers start at 1.")};
    // An empty line count still names one line in the message, and since line is at least 1 here,
    // every line is refused then.
    if (line > lineCount)
        return {std::nullopt, linesText(std::max(lineCount, 1))};

    int column = 1;
    // "12:" is line 12: a separator with nothing after it asks for no column.
    if (separator >= 0 && !input.sliced(separator + 1).trimmed().isEmpty()) {
        const QStringView columnText = input.sliced(separator + 1);
        switch (readNumber(columnText, &column)) {
        case NumberKind::NotANumber:
            return {std::nullopt,
                    QStringLiteral("\"%1\" is not a column number.").arg(columnText.trimmed())};
        case NumberKind::Negative:
            return {std::nullopt, QStringLiteral("Column numbers start at 1.")};
        case NumberKind::Number:
            break;
        }
        if (column < 1)
            return {std::nullopt, QStringLiteral("Column numbers start at 1.")};
        // Worked clamp: for a line of 5 characters end is 6, so column 9 becomes 6, just after the
        // last character; without lineLength every column becomes 1, and a negative length counts
        // as 0.
        const int end = (lineLength ? std::max(lineLength(line), 0) : 0) + 1;
        column = std::min(column, end);
    }
    // Only this return sets place, and it leaves error empty.
    return {LineColumn{line, column}, QString()};
}

} // namespace corvane
