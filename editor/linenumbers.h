// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

namespace corvane {

class LineNumberMargin;

// A plain text box with the numbers of its lines in a margin on the left.
class NumberedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NumberedTextEdit(QWidget *parent = nullptr);

    QWidget *lineNumberMargin() const;
    // The width the margin needs for the highest line number.
    int lineNumberWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class LineNumberMargin;
    void paintMargin(QPaintEvent *event);
    void updateMarginWidth();
    void updateMargin(const QRect &rect, int dy);

    LineNumberMargin *m_margin;
};

} // namespace corvane
