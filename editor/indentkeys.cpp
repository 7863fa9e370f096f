// SPDX-License-Identifier: MIT
#include "editor/indentkeys.h"

#include "editor/core/documentlines.h"
#include "editor/core/indentation.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace corvane {

namespace {

// Positions are relative to the block, so it must describe the line as it is now. Example: column
// 0, remove 4 and insert "\t" replace four leading characters with a tab, and the cursor ends
// after the inserted text.
void applyLineEdit(QTextCursor &cursor, const QTextBlock &block, const LineEdit &edit)
{
    cursor.setPosition(block.position() + edit.column);
    cursor.setPosition(block.position() + edit.column + edit.remove, QTextCursor::KeepAnchor);
    cursor.insertText(edit.insert);
}

bool enter(QPlainTextEdit *box, const IndentSettings &settings)
{
    QTextCursor cursor = box->textCursor();
    // One edit block, so removing the selection and inserting the new line are undone together.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int column = cursor.positionInBlock();
    // The start state tells enterEdit whether the line begins inside a block comment or a text
    // block, which a single line's text cannot show.
    const JavaLineState start = TextDocumentLines(box->document()).startState(block.blockNumber());
    const EnterEdit edit = enterEdit(QStringView(line).first(column),
                                     QStringView(line).sliced(column), settings, start);
    // The selection is stretched over edit.removeAfter characters after the caret, so insertText
    // replaces them along with inserting; at records where the new text begins.
    cursor.setPosition(cursor.position() + edit.removeAfter, QTextCursor::KeepAnchor);
    const int at = cursor.selectionStart();
    cursor.insertText(edit.text);
    // The caret goes caretOffset characters into the inserted text, which need not be its end.
    cursor.setPosition(at + edit.caretOffset);
    cursor.endEditBlock();
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
    return true;
}

bool closingBrace(QPlainTextEdit *box, const IndentSettings &settings)
{
    QTextCursor cursor = box->textCursor();
    // With a selection the brace is left to the box, which replaces the selection as usual.
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int column = cursor.positionInBlock();
    const LineEdit edit = closingBraceEdit(QStringView(line).first(column),
                                           QStringView(line).sliced(column), settings);
    // When no edit is needed, returning false lets the box type the '}' itself.
    if (edit.isEmpty())
        return false;
    cursor.beginEditBlock();
    applyLineEdit(cursor, block, edit);
    // The caret column is moved by the edit before the brace goes in. Example: caret at column 8,
    // with 4 removed and nothing inserted, takes the '}' at column 4.
    cursor.setPosition(block.position() + column - edit.remove + int(edit.insert.size()));
    cursor.insertText(QStringLiteral("}"));
    cursor.endEditBlock();
    box->setTextCursor(cursor);
    return true;
}

// Tab and Shift+Tab on every selected line; the selection then covers the
// whole of those lines, so that the key can be pressed again.
void shiftLines(QPlainTextEdit *box, const IndentSettings &settings, bool indent)
{
    QTextCursor cursor = box->textCursor();
    QTextDocument *document = box->document();
    const QTextBlock startBlock = document->findBlock(cursor.selectionStart());
    const QTextBlock endBlock = document->findBlock(cursor.selectionEnd());
    // The span comes from selectedLines, given the first and last block numbers and the column of
    // the selection's end within its block.
    const LineSpan span = selectedLines(startBlock.blockNumber(), endBlock.blockNumber(),
                                        cursor.selectionEnd() - endBlock.position());
    // A separate cursor does the edits, so the box's own cursor is reset only below, and one edit
    // block makes the whole shift one Undo step.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (int n = span.first; n <= span.last; ++n) {
        // Each block is looked up by number on each pass; the edits only change text inside lines,
        // so the numbers stay valid.
        const QTextBlock block = document->findBlockByNumber(n);
        const LineEdit change = indent ? indentLineEdit(block.text(), settings)
                                       : unindentLineEdit(block.text(), settings);
        if (!change.isEmpty())
            applyLineEdit(edit, block, change);
    }
    edit.endEditBlock();
    // A bare caret on one line is left where the edit put it; only a selection or several lines
    // get the whole-line selection.
    if (cursor.hasSelection() || span.first != span.last) {
        const QTextBlock last = document->findBlockByNumber(span.last);
        cursor.setPosition(document->findBlockByNumber(span.first).position());
        // length() counts the block separator, so minus 1 ends the selection at the last character
        // of the last line.
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
}

bool tab(QPlainTextEdit *box, const IndentSettings &settings)
{
    QTextCursor cursor = box->textCursor();
    QTextDocument *document = box->document();
    // A selection across two or more lines shifts them; within one line, Tab replaces the
    // selection with an insertion worked out from the text before the caret.
    if (document->findBlock(cursor.selectionStart()) !=
        document->findBlock(cursor.selectionEnd())) {
        shiftLines(box, settings, true);
        return true;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QString line = cursor.block().text();
    cursor.insertText(tabInsertion(QStringView(line).first(cursor.positionInBlock()), settings));
    cursor.endEditBlock();
    box->setTextCursor(cursor);
    return true;
}

} // namespace

bool handleIndentingKey(QPlainTextEdit *box, QKeyEvent *event, const IndentSettings &settings)
{
    if (box->isReadOnly())
        return false;
    // The keypad flag is dropped, so the keypad's Enter acts like Return.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter and the others keep the box's own meaning.
        return mods == Qt::NoModifier && enter(box, settings);
    case Qt::Key_Tab:
        if (mods == Qt::NoModifier)
            return tab(box, settings);
        // Ctrl+Tab and other combinations stay with the box.
        if (mods != Qt::ShiftModifier)
            return false;
        shiftLines(box, settings, false);
        return true;
    // Qt can report Shift+Tab as Backtab, so Backtab unindents with or without Shift.
    case Qt::Key_Backtab:
        if (mods != Qt::ShiftModifier && mods != Qt::NoModifier)
            return false;
        shiftLines(box, settings, false);
        return true;
    default:
        break;
    }
    // Matched on the typed text rather than the key code, so '}' counts on any keyboard layout;
    // Shift is allowed, Ctrl and Alt are not.
    if (event->text() == QLatin1String("}") && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        return closingBrace(box, settings);
    return false;
}

} // namespace corvane
