// SPDX-License-Identifier: MIT
#include "tools/resultsview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace corvane {

namespace {

// Pixels left blank on each side of a row; columns() subtracts it twice.
constexpr int Margin = 4;
// Decoded lines kept for repaints; the screen holds far fewer.
constexpr qsizetype DecodedLinesKept = 512;

// The view's text to a screen reader: the whole output by character
// offsets, its caret and selection, and the text of a line at an offset.
class AccessibleResultsView : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // Uses the EditableText role with readOnly set in state(), so readers offer caret and text
    // navigation but no editing.
    explicit AccessibleResultsView(ResultsView *view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is the only one added to what the widget base provides.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // There is at most one selection, at index 0; any other index, or no selection, reports 0
        // to 0.
        if (index != 0 || !view()->hasSelection())
            return;
        *start = int(view()->offsetOf(view()->selectionStart()));
        *end = int(view()->offsetOf(view()->selectionEnd()));
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Setting the caret without extend moves the anchor onto it, which clears the selection and
    // keeps the caret where it is.
    void removeSelection(int) override { view()->setCaret(view()->caret()); }
    void setSelection(int, int start, int end) override
    {
        // The first call puts both caret and anchor at start; the second extends, leaving the
        // anchor at start and moving the caret to end.
        view()->setCaret(view()->positionOf(start));
        view()->setCaret(view()->positionOf(end), true);
    }
    int cursorPosition() const override { return int(view()->offsetOf(view()->caret())); }
    void setCursorPosition(int position) override
    {
        view()->setCaret(view()->positionOf(position));
    }
    QString text(int startOffset, int endOffset) const override
    {
        // An empty or reversed range gives empty text.
        if (endOffset <= startOffset)
            return {};
        return view()->textBetween(view()->positionOf(startOffset), view()->positionOf(endOffset));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override
    {
        int s = 0;
        int e = 0;
        // Finds the unit containing offset, then returns the unit containing s-1, the character
        // just before that unit begins; when the unit starts at 0, there is none.
        textAtOffset(offset, type, &s, &e);
        if (s <= 0) {
            *start = *end = 0;
            return {};
        }
        return textAtOffset(s - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override
    {
        int s = 0;
        int e = 0;
        textAtOffset(offset, type, &s, &e);
        // When the unit already reaches the end of the text, nothing follows it.
        if (e >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        // A line's text ends before its line end: step over it.
        const bool inLine = type == QAccessible::CharBoundary || type == QAccessible::WordBoundary;
        // A line's end offset e sits on its '\n', so e+1 is the next line's start. For characters
        // and words, e already starts the next unit. The max with offset+1 ensures progress.
        // Example: on an empty line at offset 5, e is 5 and the next lookup uses 6.
        return textAtOffset(std::max(inLine ? e : e + 1, offset + 1), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override
    {
        const int count = characterCount();
        // Out-of-range offsets are clamped to 0 to count.
        offset = std::clamp(offset, 0, count);
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = count;
            return text(0, count);
        }
        const ResultsView::Position at = view()->positionOf(offset);
        // The line's own start offset turns in-line columns back into whole-text offsets.
        const int lineStart = int(view()->offsetOf({at.line, 0}));
        const QString line = view()->lineText(at.line);
        if (type == QAccessible::CharBoundary) {
            *start = offset;
            *end = std::min(offset + 1, count);
            return text(*start, *end);
        }
        if (type == QAccessible::WordBoundary) {
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
            words.setPosition(int(at.column));
            // A column on a word boundary starts there; otherwise the word starts at the previous
            // boundary. A -1 from the finder becomes 0 or the line's length.
            int from = words.isAtBoundary() ? int(at.column) : int(words.toPreviousBoundary());
            words.setPosition(int(at.column));
            int to = int(words.toNextBoundary());
            if (from < 0)
                from = 0;
            if (to < 0)
                to = int(line.size());
            *start = lineStart + from;
            *end = lineStart + to;
            return line.mid(from, to - from);
        }
        // Sentences and paragraphs are lines in tool output.
        *start = lineStart;
        *end = lineStart + int(line.size());
        return line;
    }
    int characterCount() const override { return int(view()->characterCount()); }
    QRect characterRect(int offset) const override
    {
        // positionRect is empty when that row is off screen; the result is then an empty rect.
        // Otherwise the viewport coordinates are mapped to global ones.
        const QRect r = view()->positionRect(view()->positionOf(offset));
        if (r.isEmpty())
            return {};
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return int(view()->offsetOf(view()->positionAt(view()->viewport()->mapFromGlobal(point))));
    }
    void scrollToSubstring(int startIndex, int) override
    {
        // The caret is moved only so that ensureCaretVisible scrolls to the offset; it is then put
        // back at keep.
        const ResultsView::Position keep = view()->caret();
        view()->setCaret(view()->positionOf(startIndex));
        view()->ensureCaretVisible();
        view()->setCaret(keep);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    ResultsView *view() const { return static_cast<ResultsView *>(widget()); }
};

QAccessibleInterface *accessibleResultsView(const QString &className, QObject *object)
{
    // Qt asks each installed factory by class name. Returning null for every other class lets the
    // other factories or Qt's defaults answer.
    if (className == QLatin1String(ResultsView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessibleResultsView(static_cast<ResultsView *>(object));
    return nullptr;
}

} // namespace

ResultsView::ResultsView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // A function-local static is initialised once per process, so the factory is installed once
    // however many views are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleResultsView);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    // Lines wrap at the view's width, so there is never anything to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The link colour is taken from the palette at construction time.
    m_linkFormat.setForeground(palette().color(QPalette::Link));
    m_linkFormat.setFontUnderline(true);
    m_linkFormat.setAnchor(true);
    // One scroll step moves one row in row mode, or one line in line mode.
    verticalScrollBar()->setSingleStep(1);
}

void ResultsView::setContent(QByteArray bytes)
{
    // Every cache is keyed by line number or offset of the old content, so all are emptied
    // together; the view and caret go back to the start.
    m_lines = LineIndex(std::move(bytes));
    m_decoded.clear();
    m_lengths.clear();
    m_rowStarts.clear();
    m_offsets.clear();
    m_isLink = nullptr;
    m_drawnLinks.clear();
    m_top = {};
    m_caret = m_anchor = {};
    updateScrollBar();
    viewport()->update();
    emit caretMoved();
}

QString ResultsView::lineText(qsizetype line) const
{
    // Out-of-range lines read as empty.
    if (line < 0 || line >= lineCount())
        return {};
    const auto known = m_decoded.constFind(line);
    if (known != m_decoded.constEnd())
        return *known;
    // The cache is emptied whole when it reaches 512 entries, which bounds its memory without
    // tracking use.
    if (m_decoded.size() >= DecodedLinesKept)
        m_decoded.clear();
    // insert returns an iterator to the stored copy, which is returned.
    return *m_decoded.insert(line, m_lines.lineText(line));
}

QString ResultsView::text() const
{
    QString all;
    // Lines are joined with '\n', with no newline after the last. Decoding goes straight through
    // m_lines, so a full copy does not churn the line cache.
    for (qsizetype line = 0; line < lineCount(); ++line) {
        if (line > 0)
            all += QLatin1Char('\n');
        all += m_lines.lineText(line);
    }
    return all;
}

void ResultsView::setLinkTest(std::function<bool(qsizetype)> isLink)
{
    // Forgets which lines were drawn as links; the next paint records them again under the new
    // test.
    m_isLink = std::move(isLink);
    m_drawnLinks.clear();
    viewport()->update();
}

QList<QTextLayout::FormatRange> ResultsView::lineFormats(qsizetype line) const
{
    // Only lines that paint has drawn as links report a format. A line never painted yields none,
    // even if the link test holds for it.
    if (!m_drawnLinks.contains(line))
        return {};
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = int(lineLength(line));
    range.format = m_linkFormat;
    return {range};
}

bool ResultsView::atEnd() const
{
    // The end is the last line at a column equal to its length.
    return m_caret.line == lineCount() - 1 && m_caret.column == lineLength(m_caret.line);
}

void ResultsView::setCaret(Position at, bool extend)
{
    // Both parts are clamped. Example: column 99 on a 5-character line becomes 5.
    at.line = std::clamp<qsizetype>(at.line, 0, lineCount() - 1);
    at.column = std::clamp<qsizetype>(at.column, 0, lineLength(at.line));
    // Nothing happens when the caret stays put and either the call extends or there is no
    // selection. A plain set to the same spot with a selection still runs, to collapse it.
    if (at == m_caret && (extend || m_anchor == m_caret))
        return;
    m_caret = at;
    if (!extend)
        m_anchor = at;
    viewport()->update();
    emit caretMoved();
    // Screen readers hear of the caret offset only while accessibility is active, which avoids
    // building the offset table otherwise.
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(offsetOf(m_caret)));
        QAccessible::updateAccessibility(&moved);
    }
}

void ResultsView::moveCaretToEnd()
{
    const qsizetype last = lineCount() - 1;
    setCaret({last, lineLength(last)});
    ensureCaretVisible();
}

QString ResultsView::selectedText() const
{
    if (!hasSelection())
        return {};
    return textBetween(selectionStart(), selectionEnd());
}

QString ResultsView::textBetween(Position from, Position to) const
{
    QString text;
    for (qsizetype line = from.line; line <= to.line; ++line) {
        const QString whole = lineText(line);
        const qsizetype start = line == from.line ? from.column : 0;
        const qsizetype end = line == to.line ? to.column : whole.size();
        text += whole.mid(start, end - start);
        if (line != to.line)
            text += QLatin1Char('\n');
    }
    return text;
}

void ResultsView::selectAll()
{
    // Puts the anchor at the very start and the caret after the last character of the last line.
    m_anchor = {};
    const qsizetype last = lineCount() - 1;
    m_caret = {last, lineLength(last)};
    viewport()->update();
    emit caretMoved();
}

void ResultsView::copy() const
{
    // Without a selection the clipboard keeps its contents.
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

int ResultsView::columns() const
{
    // The advance as drawn, not rounded: a fraction of a pixel under it, once
    // per character, adds up to characters beyond the right edge.
    const qreal advance =
        std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x')));
    // Example: a 500 px viewport less 8 px of margin, at 7.2 px per character, gives 492 / 7.2 =
    // 68.3, so 68 columns.
    return std::max(1, int((viewport()->width() - 2 * Margin) / advance));
}

int ResultsView::rowHeight() const
{
    // At least 1, so the divisions and row steps that use it never see zero.
    return std::max(1, fontMetrics().lineSpacing());
}

int ResultsView::visibleRows() const
{
    // Counts only rows that fit whole, and never fewer than one.
    return std::max(1, viewport()->height() / rowHeight());
}

namespace {
// Only lines of plain ASCII have as many characters as bytes; the rest are
// decoded to be counted.
qsizetype lengthOf(QByteArrayView bytes)
{
    const bool plain =
        std::none_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    // A multi-byte character counts as one character once decoded, so a line with any byte of 0x80
    // or above is decoded and its length counted.
    return plain ? bytes.size() : LineIndex::decodeLine(bytes).size();
}
} // namespace

qsizetype ResultsView::lineLength(qsizetype line) const
{
    const auto known = m_lengths.constFind(line);
    if (known != m_lengths.constEnd())
        return *known;
    // Same rule as the text cache, with room for 4096 lengths; when full it is emptied whole.
    if (m_lengths.size() >= DecodedLinesKept * 8)
        m_lengths.clear();
    const QByteArrayView bytes = m_lines.lineBytes(line);
    const qsizetype length = lengthOf(bytes);
    m_lengths.insert(line, length);
    return length;
}

namespace {
// Every byte a printable ASCII character: one character is one column.
bool isPlainRow(QByteArrayView bytes)
{
    // Tabs and other control bytes fail this test, so such lines go through the measured row
    // breaks.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}
constexpr int TabColumns = 8;
} // namespace

int ResultsView::cellsOf(char32_t c) const
{
    const auto known = m_cells.constFind(c);
    if (known != m_cells.constEnd())
        return *known;
    // A character of a fallback font (a CJK ideograph, a symbol) may be
    // wider than a column: it takes as many as it covers.
    const QFontMetricsF metrics(font());
    const qreal column = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('x')));
    const qreal advance = metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    // Example: a 7.2 px column and a 14 px glyph give 1.94 − 0.01, which rounds up to 2 cells. The
    // 0.01 keeps a glyph a hair wider than a column (7.25 px) at 1 cell. A zero-width glyph takes
    // 0 cells.
    const int cells = std::max(0, int(std::ceil(advance / column - 0.01)));
    m_cells.insert(c, cells);
    return cells;
}

const std::optional<std::vector<qsizetype>> &ResultsView::measuredRows(qsizetype line) const
{
    const int cols = columns();
    // The breaks depend on the column count, so a change of width empties the cache before any
    // lookup.
    if (m_rowStartsColumns != cols) {
        m_rowStarts.clear();
        m_rowStartsColumns = cols;
    }
    const auto known = m_rowStarts.constFind(line);
    if (known != m_rowStarts.constEnd())
        return *known;
    if (m_rowStarts.size() >= DecodedLinesKept * 8)
        m_rowStarts.clear();
    // Plain lines are cached as nullopt: they wrap at every cols characters, which rowsOf,
    // rowStart and rowOfColumn work out arithmetically.
    if (isPlainRow(m_lines.lineBytes(line)))
        return *m_rowStarts.insert(line, std::nullopt);
    // Tabs stop every eight columns from the start of their row, as the row
    // is drawn; a character is never split from the one it pairs with.
    const QString text = m_lines.lineText(line);
    // Holds the UTF-16 index where each row after the first begins; an empty vector means the line
    // fits in one row.
    std::vector<qsizetype> starts;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        // A surrogate pair is measured as one character of two units, and a break never falls
        // between its halves.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const auto width = [&] {
            // A tab reaches the next multiple of 8 within its row. Example: with 5 columns used it
            // takes 3.
            return c == U'\t' ? TabColumns - used % TabColumns : cellsOf(c);
        };
        // Breaks before a character that would overflow. The used > 0 test lets a character wider
        // than the whole row still take a row of its own, instead of breaking endlessly.
        if (used > 0 && used + width() > cols) {
            starts.push_back(i);
            used = 0;
        }
        used += width();
        i += units;
    }
    return *m_rowStarts.insert(line, std::move(starts));
}

qsizetype ResultsView::rowsOf(qsizetype line) const
{
    if (const auto &measured = measuredRows(line))
        return qsizetype(measured->size()) + 1;
    const qsizetype length = lineLength(line);
    // Rounds up; an empty line still takes one row. Example: 150 characters at 68 columns give 3
    // rows.
    return std::max<qsizetype>(1, (length + columns() - 1) / columns());
}

qsizetype ResultsView::rowOfColumn(qsizetype line, qsizetype column) const
{
    if (const auto &measured = measuredRows(line))
        return qsizetype(std::upper_bound(measured->begin(), measured->end(), column) -
                         measured->begin());
    // The clamp keeps a caret after the last character on the last row. Example: 136 characters at
    // 68 columns is 2 rows, and column 136 gives 2, which is clamped to 1.
    return std::min(column / columns(), rowsOf(line) - 1);
}

qsizetype ResultsView::rowStart(qsizetype line, qsizetype row) const
{
    if (row <= 0)
        return 0;
    if (const auto &measured = measuredRows(line)) {
        const qsizetype later = qsizetype(measured->size());
        // A row past the last one maps to the last break.
        return later == 0 ? 0 : (*measured)[size_t(std::min(row, later) - 1)];
    }
    // Plain line: row times columns, capped at the line's length.
    return std::min(row * columns(), lineLength(line));
}

qsizetype ResultsView::rowEnd(qsizetype line, qsizetype row) const
{
    // The last row always runs to the line's end.
    if (row + 1 >= rowsOf(line))
        return lineLength(line);
    return rowStart(line, row + 1);
}

bool ResultsView::nextRow(Row *row) const
{
    // Steps to the next row of the same line, else to row 0 of the next line. At the very last row
    // it returns false and leaves row unchanged.
    if (row->row + 1 < rowsOf(row->line)) {
        ++row->row;
        return true;
    }
    if (row->line + 1 >= lineCount())
        return false;
    *row = {row->line + 1, 0};
    return true;
}

bool ResultsView::previousRow(Row *row) const
{
    if (row->row > 0) {
        --row->row;
        return true;
    }
    if (row->line == 0)
        return false;
    row->line -= 1;
    row->row = rowsOf(row->line) - 1;
    return true;
}

// The top row that shows the last row at the bottom of the view.
ResultsView::Row ResultsView::endTop() const
{
    // Starts at the last row and steps back visibleRows−1 rows, stopping early when the content is
    // shorter than a page.
    Row top{lineCount() - 1, rowsOf(lineCount() - 1) - 1};
    for (int i = 1; i < visibleRows(); ++i) {
        if (!previousRow(&top))
            break;
    }
    return top;
}

void ResultsView::scrollToRow(Row top)
{
    // Caps the top so the view never scrolls past the point where the last row sits at the bottom.
    top = std::min(top, endTop());
    if (top == m_top)
        return;
    m_top = top;
    // The flag makes scrollContentsBy ignore the value change. Otherwise it would recompute m_top
    // from the value, which in line mode drops the row.
    m_settingScrollBar = true;
    verticalScrollBar()->setValue(scrollValueOf(m_top));
    m_settingScrollBar = false;
    viewport()->update();
}

void ResultsView::scrollRows(qsizetype rows)
{
    Row top = m_top;
    // These empty loops step one row at a time until the count runs out or an end is reached.
    for (; rows > 0 && nextRow(&top); --rows) {
    }
    for (; rows < 0 && previousRow(&top); ++rows) {
    }
    scrollToRow(top);
}

// A few thousand lines are counted in rows, so that the scroll bar also
// moves through a wrapped line of millions of characters; beyond that it
// counts lines, which costs nothing to find.
bool ResultsView::scrollsByRows() const
{
    // Up to 4096 lines are scrolled by rows; longer output is scrolled by whole lines.
    return lineCount() <= DecodedLinesKept * 8;
}

int ResultsView::scrollValueOf(Row row) const
{
    qsizetype value = row.line;
    if (scrollsByRows()) {
        // In row mode the value is the rows of all earlier lines plus row. Example: lines of 1, 3
        // and 1 rows give Row{2,0} the value 4.
        value = row.row;
        for (qsizetype line = 0; line < row.line; ++line)
            value += rowsOf(line);
    }
    // The scroll bar takes an int, so very long output is capped at INT_MAX.
    return int(std::min<qsizetype>(value, INT_MAX));
}

ResultsView::Row ResultsView::rowOfScrollValue(int value) const
{
    if (!scrollsByRows())
        return {value, 0};
    qsizetype left = value;
    for (qsizetype line = 0; line < lineCount(); ++line) {
        const qsizetype rows = rowsOf(line);
        if (left < rows)
            return {line, left};
        left -= rows;
    }
    return endTop();
}

void ResultsView::updateScrollBar()
{
    const Row end = endTop();
    m_settingScrollBar = true;
    // The maximum is endTop's value, so the last page is a full view and not a single row.
    verticalScrollBar()->setRange(0, scrollValueOf(end));
    verticalScrollBar()->setPageStep(visibleRows());
    // Pulls the top back into range after the content or the size changes.
    m_top = std::min(m_top, end);
    verticalScrollBar()->setValue(scrollValueOf(m_top));
    m_settingScrollBar = false;
}

void ResultsView::scrollContentsBy(int, int)
{
    // Ignored while this view sets the bar itself; the user's drags recompute the top row.
    if (m_settingScrollBar)
        return;
    m_top = std::min(rowOfScrollValue(verticalScrollBar()->value()), endTop());
    viewport()->update();
}

void ResultsView::wheelEvent(QWheelEvent *event)
{
    // angleDelta is in eighths of a degree; a standard 120 notch gives 3 rows. Deltas under 40
    // (fine touchpad motion) go to the base class.
    const int steps = event->angleDelta().y() / 40;
    if (steps == 0)
        return QAbstractScrollArea::wheelEvent(event);
    // A positive y (wheel turned away from the user) scrolls up, towards earlier rows.
    scrollRows(-steps);
    event->accept();
}

void ResultsView::layOutRow(QTextLayout *layout, const QString &segment) const
{
    layout->setText(segment);
    layout->setFont(font());
    QTextOption option;
    // NoWrap makes each layout exactly one row; splitting is already done by rowStart and rowEnd.
    option.setWrapMode(QTextOption::NoWrap);
    // Tab stops every 8 spaces from the row's start match the 8 columns measuredRows counts, so
    // drawn and counted widths agree.
    option.setTabStopDistance(8.0 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine row = layout->createLine();
    if (row.isValid())
        row.setPosition(QPointF(0, 0));
    layout->endLayout();
}

void ResultsView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const Position from = selectionStart();
    const Position to = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    Row row = m_top;
    // Draws one row per rowHeight from m_top until the viewport is full or no row is left.
    for (int y = 0; y < viewport()->height(); y += height) {
        const QString line = lineText(row.line);
        const qsizetype begin = rowStart(row.line, row.row);
        const QString segment = line.mid(begin, rowEnd(row.line, row.row) - begin);
        QTextLayout layout;
        layOutRow(&layout, segment);
        QList<QTextLayout::FormatRange> formats;
        // The test is asked per line. Each line drawn as a link is recorded so that lineFormats
        // can report it.
        if (m_isLink && m_isLink(row.line)) {
            formats.append({0, int(segment.size()), m_linkFormat});
            m_drawnLinks.insert(row.line);
        }
        if (hasSelection() && from.line <= row.line && row.line <= to.line) {
            const qsizetype start = row.line == from.line ? from.column - begin : 0;
            // A row before the selection's last line selects to its end; the +1 beyond the segment
            // is clamped below. A start earlier than this row becomes negative and is clamped to
            // 0.
            qsizetype end = row.line == to.line ? to.column - begin : segment.size() + 1;
            const qsizetype s = std::max<qsizetype>(0, start);
            end = std::min<qsizetype>(end, segment.size());
            if (end > s)
                formats.append({int(s), int(end - s), selected});
            // A selected line end shows as a little space after the text.
            if (row.line < to.line && begin + segment.size() >= line.size() &&
                start <= segment.size())
                painter.fillRect(QRectF(Margin + layout.lineAt(0).naturalTextWidth(), y,
                                        fontMetrics().horizontalAdvance(QLatin1Char(' ')), height),
                                 palette().brush(QPalette::Highlight));
        }
        layout.draw(&painter, QPointF(Margin, y), QList<QTextLayout::FormatRange>(formats));
        // The caret is drawn only with focus, and only on the row that rowOfColumn assigns its
        // column to; the focus events repaint to show or hide it.
        if (hasFocus() && m_caret.line == row.line &&
            rowOfColumn(row.line, m_caret.column) == row.row)
            layout.drawCursor(&painter, QPointF(Margin, y), int(m_caret.column - begin), 1);
        if (!nextRow(&row))
            break;
    }
}

QRect ResultsView::positionRect(Position at) const
{
    const int height = rowHeight();
    Row row = m_top;
    // A position past the content searches for row 0.
    const qsizetype wanted = at.line < lineCount() ? rowOfColumn(at.line, at.column) : 0;
    for (int y = 0; y < viewport()->height(); y += height) {
        if (row.line == at.line && row.row == wanted) {
            const qsizetype begin = rowStart(row.line, row.row);
            QTextLayout layout;
            layOutRow(&layout, lineText(row.line).mid(begin, rowEnd(row.line, row.row) - begin));
            const int x = Margin + int(layout.lineAt(0).cursorToX(int(at.column - begin)));
            return QRect(x, y, std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('x'))),
                         height);
        }
        // Stops once the line is passed or the rows run out; an empty rect then means the position
        // is off screen.
        if (row.line > at.line || !nextRow(&row))
            break;
    }
    return {};
}

ResultsView::Position ResultsView::positionAt(QPoint point) const
{
    const int height = rowHeight();
    Row row = m_top;
    // Counts the whole rows above point.y. Example: with 16 px rows, y 40 passes rows ending at 16
    // and 32, so it lands on the third visible row. Points below the content land on its last row.
    for (int y = height; y <= point.y() && nextRow(&row); y += height) {
    }
    const qsizetype begin = rowStart(row.line, row.row);
    QTextLayout layout;
    layOutRow(&layout, lineText(row.line).mid(begin, rowEnd(row.line, row.row) - begin));
    // The column comes from the row's own layout, so it is relative to the row's start.
    const int column = layout.lineAt(0).xToCursor(point.x() - Margin);
    return {row.line, begin + column};
}

void ResultsView::ensureCaretVisible(bool centred)
{
    // Finds the caret's row and the last row fully visible.
    const Row caretRow{m_caret.line, rowOfColumn(m_caret.line, m_caret.column)};
    Row bottom = m_top;
    for (int i = 1; i < visibleRows(); ++i) {
        if (!nextRow(&bottom))
            break;
    }
    if (!centred && m_top <= caretRow && caretRow <= bottom)
        return;
    Row top = caretRow;
    // When not centred, a caret above the view ends at the top and one below ends at the bottom,
    // with visibleRows−1 rows above it. When centred, half a page sits above it.
    const int above = centred ? visibleRows() / 2 : (caretRow < m_top ? 0 : visibleRows() - 1);
    for (int i = 0; i < above; ++i) {
        if (!previousRow(&top))
            break;
    }
    scrollToRow(top);
}

void ResultsView::moveVertically(qsizetype rows, bool extend)
{
    Position at = m_caret;
    Row row{at.line, rowOfColumn(at.line, at.column)};
    // Keeps the caret's offset within its row, so up and down hold the column; it is clamped to
    // the target row's end.
    const qsizetype inRow = at.column - rowStart(row.line, row.row);
    for (; rows > 0 && nextRow(&row); --rows) {
    }
    for (; rows < 0 && previousRow(&row); ++rows) {
    }
    at = {row.line, std::min(rowStart(row.line, row.row) + inRow, rowEnd(row.line, row.row))};
    setCaret(at, extend);
}

void ResultsView::keyPressEvent(QKeyEvent *event)
{
    // Comparing with QKeySequence matches the platform's standard keys for copy and select all.
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    Position at = m_caret;
    const qsizetype row = rowOfColumn(at.line, at.column);
    const qsizetype rowBegin = rowStart(at.line, row);
    switch (event->key()) {
    case Qt::Key_Left:
        // Left at column 0 goes to the end of the previous line; Right at a line's end goes to the
        // start of the next.
        if (at.column > 0)
            --at.column;
        else if (at.line > 0)
            at = {at.line - 1, lineLength(at.line - 1)};
        setCaret(at, extend);
        break;
    case Qt::Key_Right:
        if (at.column < lineLength(at.line))
            ++at.column;
        else if (at.line + 1 < lineCount())
            at = {at.line + 1, 0};
        setCaret(at, extend);
        break;
    case Qt::Key_Up:
        moveVertically(-1, extend);
        break;
    case Qt::Key_Down:
        moveVertically(1, extend);
        break;
    case Qt::Key_PageUp:
        // Scrolls a page, then moves the caret the same number of rows, so it keeps its place on
        // screen.
        scrollRows(-visibleRows());
        moveVertically(-visibleRows(), extend);
        break;
    case Qt::Key_PageDown:
        scrollRows(visibleRows());
        moveVertically(visibleRows(), extend);
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to the start of the text; Home goes to the start of the current row, not
        // of the line.
        setCaret(control ? Position{} : Position{at.line, rowBegin}, extend);
        break;
    case Qt::Key_End:
        if (control)
            setCaret({lineCount() - 1, lineLength(lineCount() - 1)}, extend);
        else
            setCaret({at.line, rowEnd(at.line, row)}, extend);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Each key handled here ends by scrolling the caret into view; unhandled keys returned
    // earlier.
    ensureCaretVisible();
}

void ResultsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // A shift-click extends the selection from the anchor.
    setCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ResultsView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    // Dragging above or below the viewport scrolls one row per move event while the selection
    // follows.
    if (at.y() < 0)
        scrollRows(-1);
    else if (at.y() > viewport()->height())
        scrollRows(1);
    setCaret(positionAt(at), true);
}

void ResultsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const Position at = positionAt(event->position().toPoint());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, lineText(at.line));
    words.setPosition(int(at.column));
    // Same word rule as the accessible interface: a boundary starts the word, otherwise the
    // previous boundary does. A -1 end means the line's end.
    const qsizetype start = words.isAtBoundary() ? at.column : words.toPreviousBoundary();
    words.setPosition(int(at.column));
    const qsizetype end = words.toNextBoundary();
    setCaret({at.line, std::max<qsizetype>(0, start)});
    setCaret({at.line, end < 0 ? lineLength(at.line) : end}, true);
}

void ResultsView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &ResultsView::copy);
    // Copy stays in the menu but is disabled without a selection.
    copyAction->setEnabled(hasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &ResultsView::selectAll);
    menu.exec(event->globalPos());
}

void ResultsView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so that the caret, drawn only with focus, appears or disappears.
    viewport()->update();
}

void ResultsView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ResultsView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Another font wraps the lines at another column.
    if (event->type() == QEvent::FontChange) {
        // Glyph widths and row breaks depend on the font, so both caches are emptied. The top
        // keeps its line but restarts at row 0, since its rows change.
        m_cells.clear();
        m_rowStarts.clear();
        m_top.row = 0;
        updateScrollBar();
        viewport()->update();
    }
}

void ResultsView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The wrap width changed: keep the top line, start at its first row.
    m_top.row = 0;
    // m_rowStarts is not emptied here; measuredRows drops it itself once the column count differs.
    updateScrollBar();
}

qsizetype ResultsView::characterCount() const
{
    // Builds the offset table on first use.
    if (m_offsets.empty())
        (void)offsetOf({lineCount() - 1, 0});
    // The count is the start of the last line plus its length. Each line break counts as one
    // character, and there is none after the last line.
    return m_offsets.back() + lineLength(lineCount() - 1);
}

qsizetype ResultsView::offsetOf(Position at) const
{
    if (m_offsets.empty()) {
        m_offsets.reserve(size_t(lineCount()));
        qsizetype offset = 0;
        for (qsizetype line = 0; line < lineCount(); ++line) {
            m_offsets.push_back(offset);
            // Each line starts one past the previous line's end, for its '\n'. Example: lines
            // "ab", "" and "cde" start at 0, 3 and 4, for 7 characters. lengthOf is called
            // directly, so building the table does not flood the length cache.
            offset += lengthOf(m_lines.lineBytes(line)) + 1;
        }
    }
    const qsizetype line = std::clamp<qsizetype>(at.line, 0, lineCount() - 1);
    // Both line and column are clamped, so any position maps to a valid offset.
    return m_offsets[size_t(line)] + std::clamp<qsizetype>(at.column, 0, lineLength(line));
}

ResultsView::Position ResultsView::positionOf(qsizetype offset) const
{
    (void)offsetOf({});
    offset = std::clamp<qsizetype>(offset, 0, characterCount());
    const auto next = std::upper_bound(m_offsets.begin(), m_offsets.end(), offset);
    const qsizetype line = qsizetype(next - m_offsets.begin()) - 1;
    return {line, std::min(offset - m_offsets[size_t(line)], lineLength(line))};
}

} // namespace corvane
