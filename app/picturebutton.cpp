// SPDX-License-Identifier: MIT
#include "app/picturebutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace corvane {

namespace {

// A label to Qt's accessibility; to a screen reader it is a push button.
class AccessiblePictureButton : public QAccessibleWidget
{
public:
    // The Button role is what makes a screen reader present this label as a push button.
    explicit AccessiblePictureButton(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        // The press action comes first, ahead of whatever actions the widget itself offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        // A press from assistive technology goes through click(), so it repaints and emits
        // clicked() just as a mouse click does; any other action name is left to the widget.
        if (name == pressAction())
            static_cast<PictureButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *accessiblePictureButton(const QString &className, QObject *object)
{
    // The factory answers only for objects whose meta-object class name is exactly PictureButton;
    // returning nullptr lets Qt try its other factories.
    if (className == QLatin1String(PictureButton::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessiblePictureButton(static_cast<PictureButton *>(object));
    return nullptr;
}

} // namespace

PictureButton::PictureButton(const QString &name, QLabel *released, QLabel *pressed,
                             QWidget *parent)
    : QLabel(parent), m_released(released), m_pressed(pressed)
{
    // The function-local static runs its initialiser once per process, so the factory is installed
    // by the first button built and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessiblePictureButton);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(name);
    // Every button starts out showing its released picture.
    showPicture(false);
}

void PictureButton::click()
{
    // repaint() paints at once rather than queueing an update, so the button is drawn before a
    // slot connected to clicked() runs.
    repaint();
    emit clicked();
}

void PictureButton::showPicture(bool pressed)
{
    m_pressedShown = pressed;
    // The pixmap is read from the label at this moment, so a later change to either label shows
    // only at the next press or release.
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
    // Only a drag with exactly the left button held updates the picture; left and right held
    // together leaves it as it was.
    if (event->buttons() == Qt::LeftButton)
        showPicture(inside(event->position().toPoint()));
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    showPicture(false);
    // The picture always returns to released, but a click needs the left button let go inside the
    // widget's rectangle.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

} // namespace corvane
