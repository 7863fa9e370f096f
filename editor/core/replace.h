// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

namespace corvane {

// What the Replace dialog searches for and puts in its place.
//
// Plain mode: Find what and Replace with are taken literally; '\' and '$'
// are ordinary characters in both.
//
// Regular expression mode: Find what is a Perl-style expression
// (QRegularExpression); '^' and '$' match at every line's start and end, '.'
// does not match a line end, \w and \b know Unicode letters. In Replace with:
//   \0        the whole match        \1 ... \9   a group (empty when it took no part)
//   \n        a line end             \t          a tab
//   \\        one backslash
// A backslash before any other character, and a lone backslash at the end,
// stand for themselves; '$' is always an ordinary character, so Java
// names such as this$0 need no escaping.
//
// Whole word: a match may not begin in the middle of a word nor end in the
// middle of one (word characters: letters, digits and '_').
struct ReplaceOptions
{
    QString findWhat;
    QString replaceWith;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
};

// One change of a text: length characters at start become text.
struct TextEdit
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;

    friend bool operator==(const TextEdit &, const TextEdit &) = default;
};

// The text with edits applied; edits are in ascending order, do not overlap,
// and give positions in the original text.
QString applyEdits(QStringView text, const QList<TextEdit> &edits);

// The same edits as one replacement, from the first edit's start to the last
// one's end: the window applies that as one change (one undo step), and the
// text before and after it stays untouched. No edits give an empty edit at 0.
TextEdit joinEdits(QStringView text, const QList<TextEdit> &edits);

enum class SearchStatus
{
    Found,
    NotFound,
    Invalid, // the options cannot be used: see ReplaceEngine::errorText()
    GaveUp   // the expression needed too much work on this text
};

struct FindResult
{
    SearchStatus status = SearchStatus::NotFound;
    qsizetype start = -1;
    qsizetype length = 0;
    bool wrapped = false; // found only after continuing from the top
};

struct ReplaceAllResult
{
    SearchStatus status = SearchStatus::NotFound; // Found when count > 0
    int count = 0;
    QList<TextEdit> edits = {}; // empty unless Found: nothing is half replaced
};

// Find Next, Replace and Replace All of the Replace dialog, on the whole
// text of a document (positions from 0, a line end is one '\n').
//
// Giving up: the expression engine's match limit stops runaway backtracking
// (nested repeats such as (a+)+b, overlapping alternatives) within a fraction
// of a second even on a megabyte, and Replace All also stops when its time
// budget is spent; both give GaveUp and change nothing. One search with an
// expression that is only slow, not runaway (a*a*! over a megabyte-long
// line), is not cut short.
class ReplaceEngine
{
public:
    explicit ReplaceEngine(const ReplaceOptions &options);

    // False when Find what is empty, the expression does not compile, or the
    // replacement names a group the expression does not have.
    bool isValid() const { return m_error.isEmpty(); }
    // Why the options cannot be used, as a sentence for the dialog.
    QString errorText() const { return m_error; }

    // How long Replace All may work before it gives up (default 2 s).
    void setTimeBudget(std::chrono::milliseconds budget) { m_budget = budget; }

    // The first match at or after the end of the current selection. A match
    // that is the current selection itself (an empty match at the caret) is
    // passed over, so repeated Find Next always moves on. With wrap, when
    // there is none up to the end the search continues from the top.
    FindResult findNext(const QString &text, qsizetype selectionStart, qsizetype selectionLength,
                        bool wrap = true) const;

    // Replace: the edit that replaces the selection when the selection is
    // exactly the match found at its start; nothing otherwise (the dialog
    // then only looks for the next match). After applying the edit the
    // dialog looks on with findNext(newText, edit.start, edit.text.size()).
    std::optional<TextEdit> replaceSelection(const QString &text, qsizetype selectionStart,
                                             qsizetype selectionLength) const;

    // Replace All: every match of the text, from the top, each replaced
    // once; empty matches (x*, ^) are replaced once each and never loop.
    ReplaceAllResult replaceAll(const QString &text) const;

    // What the dialog says: "Cannot find \"foo\"", "Replaced 3 occurrences.",
    // the gave-up sentence, or the error.
    QString messageFor(SearchStatus status) const;
    static QString replacedText(int count);
    static QString wrappedNote();
    static QString gaveUpText();

private:
    struct Piece
    {
        QString literal;
        int group = -1; // >= 0: a group's text instead of the literal
    };

    QRegularExpressionMatch matchAt(const QString &subject, qsizetype from,
                                    QRegularExpression::MatchOptions options = {}) const;
    // The replacement for a match of text, its groups taken from text.
    QString expand(const QString &text, const QRegularExpressionMatch &match) const;

    ReplaceOptions m_options;
    QRegularExpression m_expression;
    QList<Piece> m_pieces;
    bool m_literalReplacement = true; // no group in the replacement
    QString m_literal;                // the replacement when it is literal
    QString m_error;
    std::chrono::milliseconds m_budget{2000};
};

} // namespace corvane
