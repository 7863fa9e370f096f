// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace corvane {

// A toolbar picture button: shows its pressed picture while a mouse button is
// down on it (and, dragging with exactly the left button, while the pointer is
// inside it), its released picture otherwise; a press and release over it is
// a click. Assistive technology sees a push button, named by its accessible
// name, that it can press.
class PictureButton : public QLabel
{
    Q_OBJECT
public:
    PictureButton(const QString &name, QLabel *released, QLabel *pressed, QWidget *parent);

    bool showsPressed() const { return m_pressedShown; }
    // What a click does: the button repaints, then its command runs.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showPicture(bool pressed);
    bool inside(const QPoint &pos) const;

    QLabel *m_released;
    QLabel *m_pressed;
    bool m_pressedShown = false;
};

} // namespace corvane
