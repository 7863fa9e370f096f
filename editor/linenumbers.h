// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/diagnosticmarks.h"

#include <QPlainTextEdit>

#include <optional>

class QHelpEvent;
class QPainter;
class QTextBlock;

namespace corvane {

class LineNumberMargin;

// A plain text box with the numbers of its lines in a margin on the left,
// and beside them the compiler's mark of a line that has one.
class NumberedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NumberedTextEdit(QWidget *parent = nullptr);

    QWidget *lineNumberMargin() const;
    // The width the margin needs for the highest line number and a mark.
    int lineNumberWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The mark the margin shows beside a line, and its tool tip; none here.
    virtual std::optional<MarkSeverity> lineMark(const QTextBlock &block) const;
    virtual QString lineMarkMessage(const QTextBlock &block) const;

private:
    friend class LineNumberMargin;
    void paintMargin(QPaintEvent *event);
    void drawMark(QPainter &painter, MarkSeverity severity, int top, int lineHeight) const;
    bool showMarginToolTip(QHelpEvent *event);
    int markColumnWidth() const;
    void updateMarginWidth();
    void updateMargin(const QRect &rect, int dy);

    LineNumberMargin *m_margin;
};

} // namespace corvane
