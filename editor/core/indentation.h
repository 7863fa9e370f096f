// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/javasyntax.h"

#include <QString>
#include <QStringView>

namespace corvane {

class SettingsStore;

// How the editor indents: one level is width columns, written as spaces or
// as tabs (a tab stop every width columns).
struct IndentSettings
{
    int width = 4;
    bool useTabs = false;

    friend bool operator==(const IndentSettings &, const IndentSettings &) = default;
};

inline constexpr int MinIndentWidth = 1;
inline constexpr int MaxIndentWidth = 16;

// The settings store keeps them in the section "Indentation": "IndentWidth"
// (decimal text, 1 to 16; anything else reads as 4) and "IndentTabs" ("True"
// for tabs; anything else, or nothing, reads as spaces).
IndentSettings readIndentSettings(const SettingsStore &store);
QString saveIndentSettings(SettingsStore &store, const IndentSettings &settings);

// One level of indentation: a tab, or width spaces.
QString indentUnit(const IndentSettings &settings);

// The blanks (spaces and tabs) at the start of line.
QStringView leadingBlanks(QStringView line);

// The columns that text takes, a tab reaching the next tab stop.
int visualWidth(QStringView text, int tabWidth);

// A change inside one line: remove characters at column, then insert text
// there (columns count characters from 0).
struct LineEdit
{
    int column = 0;
    int remove = 0;
    QString insert;

    bool isEmpty() const { return remove == 0 && insert.isEmpty(); }
    friend bool operator==(const LineEdit &, const LineEdit &) = default;
};

// What Enter does at the caret of a line split into before and after: the
// blanks at the start of after are removed (removeAfter of them) and text
// is inserted; the caret then stands caretOffset characters into text.
struct EnterEdit
{
    int removeAfter = 0;
    QString text;
    int caretOffset = 0;

    friend bool operator==(const EnterEdit &, const EnterEdit &) = default;
};

// The new line keeps the indentation of before and takes one level more
// when the last code character before the caret is an opening brace (one
// in a string, character literal or comment does not count). When the
// rest of the line then starts with the closing brace, that brace goes on a
// line of its own at the old indentation and the caret lands on the
// indented line between. lineStart is the scanner state the line starts in
// (inside a block comment or text block, or in code).
EnterEdit enterEdit(QStringView before, QStringView after, const IndentSettings &settings,
                    JavaLineState lineStart = JavaLineState::Code);

// Typing '}' on a line that holds only blanks, with the caret after them,
// first takes the line one level back; an empty edit when the rule does not
// apply.
LineEdit closingBraceEdit(QStringView before, QStringView after, const IndentSettings &settings);

// Tab on selected lines: one level more at the start of each line that is
// not empty (an empty edit for an empty line).
LineEdit indentLineEdit(QStringView line, const IndentSettings &settings);

// Shift+Tab: one level less, taking back a tab or the spaces down to the
// previous tab stop at the end of the line's indentation; an empty edit
// when the line has none.
LineEdit unindentLineEdit(QStringView line, const IndentSettings &settings);

// Tab at a caret with before to its left in its line: a tab, or the spaces
// to the next tab stop.
QString tabInsertion(QStringView before, const IndentSettings &settings);

// The lines Tab and Shift+Tab act on for a selection from startLine to
// endLine (endColumn is the selection's end in its line): a selection that
// ends at the very start of a line leaves that line out.
struct LineSpan
{
    int first = 0;
    int last = 0;

    friend bool operator==(const LineSpan &, const LineSpan &) = default;
};
LineSpan selectedLines(int startLine, int endLine, int endColumn);

} // namespace corvane
