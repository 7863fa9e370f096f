// SPDX-License-Identifier: MIT
#pragma once

class QKeyEvent;
class QPlainTextEdit;

namespace corvane {

struct IndentSettings;

// The keys that follow the indentation rules in a text box: Enter keeps the
// line's indentation (one level more after an opening brace), '}' typed on
// a blank line takes it one level back, Tab indents the selected lines (or
// inserts one level at the caret) and Shift+Tab unindents them. Each is one
// step that Undo takes back. Returns false for any other key, which the box
// then handles as usual.
bool handleIndentingKey(QPlainTextEdit *box, QKeyEvent *event, const IndentSettings &settings);

} // namespace corvane
