// SPDX-License-Identifier: MIT
#include "app/core/statusline.h"

#include <algorithm>

namespace corvane {

int caretColumn(const QString &lineText, int positionInLine)
{
    // A negative position counts as the line's start, giving column 1.
    const qsizetype end = std::clamp<qsizetype>(positionInLine, 0, lineText.size());
    int column = 1;
    for (qsizetype i = 0; i < end; ++i) {
        // The low half of a pair belongs to the character already counted.
        if (i > 0 && lineText.at(i).isLowSurrogate() && lineText.at(i - 1).isHighSurrogate())
            continue;
        ++column;
    }
    // For "a", a surrogate pair, then "b", position 4 gives column 4: the pair's low half at index
    // 2 is skipped, so the caret follows three characters.
    return column;
}

QString statusLineText(int line, int column, const TextForm &form)
{
    return QStringLiteral("Ln %1, Col %2  %3  %4")
        .arg(line)
        .arg(column)
        .arg(form.lineEnd == LineEnd::CrLf ? QStringLiteral("CR LF") : QStringLiteral("LF"),
             form.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Latin-1"));
}

} // namespace corvane
