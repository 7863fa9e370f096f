// SPDX-License-Identifier: MIT
#include "editor/linenumbers.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QToolTip>

namespace corvane {

// The margin widget holds no state of its own: it sits over the text box's left viewport margin
// and hands its size, painting and tool tips back to the edit, which makes it a friend for that.
class LineNumberMargin : public QWidget
{
public:
    explicit LineNumberMargin(NumberedTextEdit *edit) : QWidget(edit), m_edit(edit)
    {
        setObjectName(QStringLiteral("LineNumbers"));
    }

    QSize sizeHint() const override { return {m_edit->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintMargin(event); }
    // A tool tip event is taken only when the line under the pointer has a message; otherwise it
    // goes on to QWidget, which lets Qt handle it as usual.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip &&
            m_edit->showMarginToolTip(static_cast<QHelpEvent *>(event)))
            return true;
        return QWidget::event(event);
    }

private:
    NumberedTextEdit *m_edit;
};

NumberedTextEdit::NumberedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), m_margin(new LineNumberMargin(this))
{
    // A new line count can add or remove a digit, so the width is worked out again; updateRequest
    // comes on scrolling and on repaints of the text.
    connect(this, &QPlainTextEdit::blockCountChanged, this, &NumberedTextEdit::updateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &NumberedTextEdit::updateMargin);
    // Run once here so that the viewport margin is reserved before the first paint.
    updateMarginWidth();
}

QWidget *NumberedTextEdit::lineNumberMargin() const
{
    return m_margin;
}

std::optional<MarkSeverity> NumberedTextEdit::lineMark(const QTextBlock &) const
{
    return std::nullopt;
}

QString NumberedTextEdit::lineMarkMessage(const QTextBlock &) const
{
    return QString();
}

int NumberedTextEdit::markColumnWidth() const
{
    // Always kept, so that the text does not jump when a compile marks it.
    return fontMetrics().ascent() + 2;
}

int NumberedTextEdit::lineNumberWidth() const
{
    int digits = 1;
    // Counts the digits of the highest line number: with 1234 blocks max goes 1234, 123, 12, 1 and
    // stops, giving 4; an empty document still counts as one line of one digit.
    for (int max = qMax(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    // The mark column, 6 pixels of padding, and one advance of '9' per digit.
    return markColumnWidth() + 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void NumberedTextEdit::updateMarginWidth()
{
    // The viewport margin moves the text right; the margin widget then fills that strip of the
    // contents rect at its full height.
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    m_margin->setGeometry(QRect(cr.left(), cr.top(), lineNumberWidth(), cr.height()));
}

void NumberedTextEdit::updateMargin(const QRect &rect, int dy)
{
    // On a scroll the margin's pixels move by the same dy; otherwise only the changed band of rows
    // is repainted.
    if (dy)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    // A request covering the whole viewport may follow a new font or line count, so the width is
    // checked again.
    if (rect.contains(viewport()->rect()))
        updateMarginWidth();
}

void NumberedTextEdit::resizeEvent(QResizeEvent *event)
{
    // The base class runs first so that contentsRect has the new size.
    QPlainTextEdit::resizeEvent(event);
    updateMarginWidth();
}

void NumberedTextEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // A new font from the Font menu changes the digits' width.
    if (event->type() == QEvent::FontChange)
        updateMarginWidth();
}

void NumberedTextEdit::drawMark(QPainter &painter, MarkSeverity severity, int top,
                                int lineHeight) const
{
    // Told apart by shape as well as colour: a round error, a triangular
    // warning.
    const int size = fontMetrics().ascent() - 2;
    // The mark is 2 pixels in from the left and centred in its row; at the ascent less 2 it fits
    // in the column of ascent plus 2.
    const QRectF box(2, top + (lineHeight - size) / 2.0, size, size);
    // Saved and restored so that the numbers' pen is still set for the next line.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (severity == MarkSeverity::Error) {
        painter.setBrush(QColor(0xc8, 0x10, 0x1e));
        painter.drawEllipse(box);
    } else {
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top());
        triangle.lineTo(box.right(), box.bottom());
        triangle.lineTo(box.left(), box.bottom());
        triangle.closeSubpath();
        painter.setBrush(QColor(0xd8, 0x8a, 0x00));
        painter.drawPath(triangle);
    }
    painter.restore();
}

void NumberedTextEdit::paintMargin(QPaintEvent *event)
{
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());

    // Walks down from the first visible block until a block's top passes the bottom of the exposed
    // area; top and bottom are the block's rows in viewport pixels after the scroll offset.
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int lineHeight = fontMetrics().height();
    // 3 pixels are left between the right-aligned numbers and the text.
    const int width = m_margin->width() - 3;
    while (block.isValid() && top <= event->rect().bottom()) {
        // A hidden block, or one ending above the exposed area, is not drawn, but the count still
        // goes up, so each line shows its block number plus one.
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(0, top, width, lineHeight, Qt::AlignRight,
                             QString::number(number + 1));
            if (const std::optional<MarkSeverity> mark = lineMark(block))
                drawMark(painter, *mark, top, lineHeight);
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
        ++number;
    }
}

bool NumberedTextEdit::showMarginToolTip(QHelpEvent *event)
{
    // The margin's rows are the text's rows.
    const QTextBlock block = cursorForPosition(QPoint(0, event->pos().y())).block();
    // A point past the last block gives an invalid block; with no message the tip is hidden and
    // false lets the margin pass the event on.
    const QString message = block.isValid() ? lineMarkMessage(block) : QString();
    if (message.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), message, m_margin);
    return true;
}

} // namespace corvane
