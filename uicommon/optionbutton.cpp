// SPDX-License-Identifier: MIT
#include "uicommon/optionbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace corvane {

namespace {

// Qt names a checkable button that is not auto-exclusive a check box; an
// option button is a radio button all the same.
class AccessibleOptionButton : public QAccessibleWidget
{
public:
    // Reports the RadioButton role whether or not the button is auto-exclusive.
    explicit AccessibleOptionButton(OptionButton *button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // With no accessible name set, the caption becomes the name with every '&' removed, so
        // "&Large" reads "Large".
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
            const QString caption = button()->text();
            if (!caption.isEmpty())
                return QString(caption).remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Marked checkable in every state, with checked following the button.
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // Press is offered only while the button is enabled, and it is listed before the base
        // class's actions.
        if (button()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction()) {
            // Enabled is checked again here, as a press may arrive for a button disabled since its
            // action list was read.
            if (button()->isEnabled())
                button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    // The static_cast holds because accessibleOptionButton creates this interface only for an
    // OptionButton.
    OptionButton *button() const { return static_cast<OptionButton *>(widget()); }
};

QAccessibleInterface *accessibleOptionButton(const QString &className, QObject *object)
{
    // The class has no meta-object of its own: Qt asks by QRadioButton's name.
    if (className != QLatin1String("QRadioButton") || !object || !object->isWidgetType())
        return nullptr;
    // For any other QRadioButton, returning nullptr leaves Qt to supply its own interface.
    if (auto *button = dynamic_cast<OptionButton *>(object))
        return new AccessibleOptionButton(button);
    return nullptr;
}

} // namespace

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    // A function-local static, so the factory is installed on the first OptionButton built and not
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleOptionButton);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void OptionButton::nextCheckState()
{
    // Only ever sets the check, so a click on a selected button leaves it selected instead of
    // clearing it.
    if (!isChecked())
        setChecked(true);
}

void OptionButton::paintEvent(QPaintEvent *event)
{
    QRadioButton::paintEvent(event);
    // A button with a caption keeps the style's own focus marking; only a focused, captionless one
    // gets the frame.
    if (!hasFocus() || !text().isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // The -1 adjustment keeps the 1-pixel pen inside the widget: on a 20×20 button the frame runs
    // from (0,0) to (19,19).
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace corvane
