// SPDX-License-Identifier: MIT
#include "app/picturebutton.h"

#include <QMouseEvent>

namespace corvane {

PictureButton::PictureButton(const QString &name, QLabel *released, QLabel *pressed,
                             QWidget *parent)
    : QLabel(parent), m_released(released), m_pressed(pressed)
{
    setObjectName(name);
    showPicture(false);
}

void PictureButton::showPicture(bool pressed)
{
    m_pressedShown = pressed;
    setPixmap((pressed ? m_pressed : m_released)->pixmap());
}

bool PictureButton::inside(const QPoint &pos) const
{
    return pos.x() > 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
}

void PictureButton::mousePressEvent(QMouseEvent *)
{
    showPicture(true);
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton)
        showPicture(inside(event->position().toPoint()));
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    showPicture(false);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        repaint();
        emit clicked();
    }
}

} // namespace corvane
