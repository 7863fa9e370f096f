// SPDX-License-Identifier: MIT
#include "editor/linenumbers.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace corvane {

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

private:
    NumberedTextEdit *m_edit;
};

NumberedTextEdit::NumberedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), m_margin(new LineNumberMargin(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &NumberedTextEdit::updateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &NumberedTextEdit::updateMargin);
    updateMarginWidth();
}

QWidget *NumberedTextEdit::lineNumberMargin() const
{
    return m_margin;
}

int NumberedTextEdit::lineNumberWidth() const
{
    int digits = 1;
    for (int max = qMax(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    return 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void NumberedTextEdit::updateMarginWidth()
{
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    m_margin->setGeometry(QRect(cr.left(), cr.top(), lineNumberWidth(), cr.height()));
}

void NumberedTextEdit::updateMargin(const QRect &rect, int dy)
{
    if (dy)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateMarginWidth();
}

void NumberedTextEdit::resizeEvent(QResizeEvent *event)
{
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

void NumberedTextEdit::paintMargin(QPaintEvent *event)
{
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int lineHeight = fontMetrics().height();
    const int width = m_margin->width() - 3;
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, width, lineHeight, Qt::AlignRight,
                             QString::number(number + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
        ++number;
    }
}

} // namespace corvane
