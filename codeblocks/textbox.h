// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace corvane {

// The text of a box exactly as it holds it, a line end as one '\n'.
// toPlainText() would turn non-breaking spaces into blanks, and a block
// written back from it would lose them.
inline QString boxText(const QPlainTextEdit *box)
{
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Replaces the whole text of the box as one edit that Undo takes back.
inline void replaceBoxText(QPlainTextEdit *box, const QString &text)
{
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace corvane
