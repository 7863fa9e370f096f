// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/javasyntax.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// A document as the bracket search reads it: its lines (without line ends)
// and the scanner state each line starts in. The window reads them from its
// text blocks and the states the highlighter keeps for them.
class JavaLineSource
{
public:
    virtual ~JavaLineSource() = default;
    virtual int lineCount() const = 0;
    virtual QString line(int index) const = 0;
    virtual JavaLineState startState(int index) const = 0;
};

// A whole text held as lines, with the start states worked out once.
class JavaTextLines : public JavaLineSource
{
public:
    explicit JavaTextLines(const QString &text);
    int lineCount() const override { return int(m_lines.size()); }
    QString line(int index) const override { return m_lines.at(index); }
    JavaLineState startState(int index) const override { return m_states.at(index); }

private:
    QStringList m_lines;
    QList<JavaLineState> m_states;
};

// A place in a document: line and column count from 0.
struct TextPlace
{
    int line = 0;
    int column = 0;

    friend bool operator==(const TextPlace &, const TextPlace &) = default;
};

// A bracket of code, one of ( ) [ ] { }, and the bracket that closes or
// opens it; partner is empty when the text has none (unbalanced).
struct BracketMatch
{
    TextPlace bracket;
    std::optional<TextPlace> partner;

    friend bool operator==(const BracketMatch &, const BracketMatch &) = default;
};

// The columns of the brackets of code in a line that starts in state start:
// brackets inside strings, character literals, text blocks and comments are
// left out. end, when given, receives the state the line ends in.
QList<int> codeBracketColumns(QStringView line, JavaLineState start, JavaLineState *end = nullptr);

// The bracket just before the caret, or else the one at the caret, with its
// partner: brackets of the same kind are counted, those of other kinds and
// those in strings, character literals and comments are passed over.
// Nothing when neither character next to the caret is a bracket of code.
std::optional<BracketMatch> findMatchingBracket(const JavaLineSource &text, TextPlace caret);

} // namespace corvane
