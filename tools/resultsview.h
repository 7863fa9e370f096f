// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/lineindex.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QSet>
#include <QTextCharFormat>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace corvane {

// A read-only view of a tool's output that pays only for what is on the
// screen: the bytes are kept as read, their lines found once (LineIndex), and
// a line is decoded and laid out only when it comes into view. Lines wrap at
// the view's width; in the fixed-pitch font a wrapped row of a line of
// printable ASCII is a run of as many characters as the view has columns,
// so a line of millions of characters costs no more than the rows shown of
// it. A line holding tabs, control or other characters is broken into rows
// by the width each character takes, so none is drawn beyond the right
// edge. The vertical scroll bar counts lines.
// Positions are a line and a character offset in that line.
class ResultsView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    struct Position
    {
        qsizetype line = 0;
        qsizetype column = 0;
        auto operator<=>(const Position &) const = default;
    };

    explicit ResultsView(QWidget *parent = nullptr);

    // Replaces what is shown; the caret goes to the start.
    void setContent(QByteArray bytes);
    const LineIndex &lines() const { return m_lines; }
    qsizetype lineCount() const { return m_lines.lineCount(); }
    QString lineText(qsizetype line) const;
    // The whole text, lines joined by '\n'.
    QString text() const;

    // Which lines are drawn as links (underlined, in the link colour); asked
    // only for the lines shown.
    void setLinkTest(std::function<bool(qsizetype)> isLink);
    // The formats line was drawn with: its link format once it has been
    // shown, otherwise none.
    QList<QTextLayout::FormatRange> lineFormats(qsizetype line) const;

    // Plain text, selectable by mouse and keyboard, never edited.
    bool isReadOnly() const { return true; }
    Qt::TextInteractionFlags textInteractionFlags() const
    {
        return Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    }

    Position caret() const { return m_caret; }
    bool atEnd() const;
    // Moves the caret (clamped), dropping the selection unless extend.
    void setCaret(Position at, bool extend = false);
    void moveCaretToEnd();
    bool hasSelection() const { return m_anchor != m_caret; }
    Position selectionStart() const { return std::min(m_anchor, m_caret); }
    Position selectionEnd() const { return std::max(m_anchor, m_caret); }
    QString selectedText() const;
    // The text from one position to another, lines joined by '\n'.
    QString textBetween(Position from, Position to) const;
    void selectAll();
    void copy() const;

    // Scrolls so that the caret is in view; centred puts its line in the
    // middle.
    void ensureCaretVisible(bool centred = false);
    // Where the character at position is drawn, in viewport coordinates (an
    // empty rect when it is not on the screen).
    QRect positionRect(Position at) const;
    Position positionAt(QPoint point) const;

    // Character offsets over the whole text (lines joined by one character),
    // for assistive technology; counted on first use.
    qsizetype characterCount() const;
    qsizetype offsetOf(Position at) const;
    Position positionOf(qsizetype offset) const;

signals:
    void caretMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Row
    {
        qsizetype line = 0;
        qsizetype row = 0;
        auto operator<=>(const Row &) const = default;
    };
    int columns() const;
    int rowHeight() const;
    int visibleRows() const;
    qsizetype lineLength(qsizetype line) const;
    qsizetype rowsOf(qsizetype line) const;
    qsizetype rowOfColumn(qsizetype line, qsizetype column) const;
    // Where row of line starts, and where it ends (the next row's start, or
    // the line's length), as character offsets.
    qsizetype rowStart(qsizetype line, qsizetype row) const;
    qsizetype rowEnd(qsizetype line, qsizetype row) const;
    // The starts of the rows after the first of a line that is not plain
    // printable ASCII; none for a plain line, whose rows are columns wide.
    const std::optional<std::vector<qsizetype>> &measuredRows(qsizetype line) const;
    int cellsOf(char32_t c) const;
    Row endTop() const;
    void scrollToRow(Row top);
    void scrollRows(qsizetype rows);
    bool nextRow(Row *row) const;
    bool previousRow(Row *row) const;
    void layOutRow(QTextLayout *layout, const QString &segment) const;
    void updateScrollBar();
    bool scrollsByRows() const;
    int scrollValueOf(Row row) const;
    Row rowOfScrollValue(int value) const;
    void moveVertically(qsizetype rows, bool extend);

    LineIndex m_lines;
    mutable QHash<qsizetype, QString> m_decoded;
    mutable QHash<qsizetype, qsizetype> m_lengths;
    mutable std::vector<qsizetype> m_offsets;
    mutable QHash<qsizetype, std::optional<std::vector<qsizetype>>> m_rowStarts;
    mutable int m_rowStartsColumns = 0; // the columns m_rowStarts was measured for
    mutable QHash<char32_t, int> m_cells;
    std::function<bool(qsizetype)> m_isLink;
    mutable QSet<qsizetype> m_drawnLinks;
    QTextCharFormat m_linkFormat;
    Row m_top;
    Position m_caret;
    Position m_anchor;
    bool m_settingScrollBar = false;
};

} // namespace corvane
