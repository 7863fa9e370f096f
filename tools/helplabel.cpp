// SPDX-License-Identifier: MIT
#include "tools/helplabel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace corvane {

// The label is the helper's Qt parent, so the helper and its event filter are deleted along with
// the label.
HelpLabel::HelpLabel(QLabel *label) : QObject(label), m_label(label) {}

void HelpLabel::watch(QWidget *widget)
{
    // Mouse tracking makes MouseMove arrive without a button held; without it the help text would
    // change only while dragging.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void HelpLabel::setHelp(QWidget *control, const QString &text)
{
    m_texts.insert(control, text);
    watch(control);
    // A list's items are drawn on its viewport, which gets the mouse.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        m_texts.insert(area->viewport(), text);
        watch(area->viewport());
    }
    // Drops the control's entry when the control is destroyed, so the hash keeps no key for a
    // deleted object.
    connect(control, &QObject::destroyed, this, [this](QObject *gone) { m_texts.remove(gone); });
}

void HelpLabel::setBackgroundHelp(QWidget *dialog, const QString &text)
{
    m_background = dialog;
    m_backgroundText = text;
    watch(dialog);
}

QString HelpLabel::help(const QWidget *control) const
{
    return m_texts.value(control);
}

bool HelpLabel::eventFilter(QObject *watched, QEvent *event)
{
    // Every event is passed on: returning false lets the watched widget handle it as usual.
    if (event->type() != QEvent::MouseMove)
        return false;
    if (watched == m_background) {
        // Moves over a child reach the dialog too; only its own area counts.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // childAt is null only where no child widget lies, so the background text appears only
        // over bare dialog area.
        if (m_background->rect().contains(at) && !m_background->childAt(at))
            m_label->setText(m_backgroundText);
        return false;
    }
    // A control with no entry leaves the label unchanged; an entry whose text is empty clears it.
    const auto it = m_texts.constFind(watched);
    if (it != m_texts.constEnd())
        m_label->setText(*it);
    return false;
}

} // namespace corvane
