// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace corvane {

// A place in a document, both counted from 1.
struct LineColumn
{
    int line = 1;
    int column = 1;

    friend bool operator==(const LineColumn &, const LineColumn &) = default;
};

// What Go to Line makes of its input: the place, or why there is none.
struct GoToLineTarget
{
    std::optional<LineColumn> place;
    QString error; // a sentence for the dialog when place is empty
};

// Reads "LINE", "LINE:COLUMN" or "LINE,COLUMN" (blanks around the numbers
// are allowed; a separator with nothing after it gives no column) against a document of lineCount
// lines (at least 1), whose line n holds lineLength(n) characters without its line end. The line
// must lie within the document. The column is 1 when none is given; a column past the line's end
// puts the caret at that end, as the caret cannot stand beyond it.
GoToLineTarget parseGoToLine(QStringView input, int lineCount,
                             const std::function<int(int)> &lineLength);

} // namespace corvane
