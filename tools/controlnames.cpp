// SPDX-License-Identifier: MIT
#include "tools/controlnames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace corvane {

namespace {

// How far a caption may stand from its control, in pixels.
constexpr int SideGap = 40;
// Captions above a control must sit much closer than captions beside it.
constexpr int AboveGap = 12;

// A widget with visible text and its rectangle in dialog coordinates.
struct Caption
{
    QWidget *widget;
    QString text;
    QRect rect;
};

// Maps to the dialog so that widgets in nested containers can be compared.
QRect rectIn(const QWidget *w, const QWidget *dialog)
{
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

// Skips the inner parts of combo boxes, spin boxes and scroll areas, such as an editable combo's
// line edit, so they are not named as controls of their own.
bool isInsideInput(const QWidget *w, const QWidget *dialog)
{
    for (const QWidget *p = w->parentWidget(); p && p != dialog; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

bool needsCaption(const QWidget *w)
{
    if (auto *option = qobject_cast<const QRadioButton *>(w))
        return option->text().isEmpty();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

// A doubled ampersand survives as one literal '&': "Save && &Exit" becomes "Save & Exit".
QString stripMnemonics(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Edges are inclusive, so rectangles that only touch count as overlapping.
bool overlapsVertically(const QRect &a, const QRect &b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool overlapsHorizontally(const QRect &a, const QRect &b)
{
    return a.left() <= b.right() && b.left() <= a.right();
}

// The caption nearest to control on the side asked for ('l'eft, 'r'ight,
// 'a'bove), or nullptr.
const Caption *nearest(const QList<Caption> &captions, const QRect &control, char side)
{
    // The gap runs between facing edges: Label2 at x 12, width 40 ends at 51, and Text1(0) starts
    // at 56, so the gap is 5; Check1(1) ends at 65 and Text1(2) starts at 68, a gap of 3 above. On
    // equal gaps the earlier caption wins.
    const Caption *best = nullptr;
    int bestGap = 0;
    for (const Caption &c : captions) {
        // A check box captions the field below it that it switches on; one
        // beside a field belongs to a row of its own.
        if (side != 'a' && !qobject_cast<const QLabel *>(c.widget))
            continue;
        int gap = -1;
        if (side == 'l' && overlapsVertically(c.rect, control))
            gap = control.left() - c.rect.right();
        else if (side == 'r' && overlapsVertically(c.rect, control))
            gap = c.rect.left() - control.right();
        else if (side == 'a' && overlapsHorizontally(c.rect, control))
            gap = control.top() - c.rect.bottom();
        const int limit = side == 'a' ? AboveGap : SideGap;
        // A gap of zero or less means the caption overlaps the control or lies on the other side.
        if (gap <= 0 || gap > limit)
            continue;
        if (!best || gap < bestGap) {
            best = &c;
            bestGap = gap;
        }
    }
    return best;
}

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

void nameControlsByCaptions(QWidget *dialog)
{
    const QRect area = dialog->rect();
    QList<Caption> captions;
    QList<QWidget *> controls;
    // findChildren searches recursively, so controls in nested containers are included.
    const QList<QWidget *> children = dialog->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Parked scratch fields lie outside the dialog's rectangle and are skipped.
        if (isInsideInput(w, dialog) || !area.intersects(rectIn(w, dialog)))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            text = static_cast<QAbstractButton *>(w)->text();
        text = stripMnemonics(text).trimmed();
        if (!text.isEmpty())
            captions.append({w, text, rectIn(w, dialog)});
        else if (needsCaption(w))
            controls.append(w);
    }

    for (QWidget *control : controls) {
        if (!accessibleName(control).isEmpty())
            continue;
        const QRect rect = rectIn(control, dialog);
        const Caption *caption = nearest(captions, rect, 'l');
        // Only caption-less option buttons look to their right.
        if (!caption && qobject_cast<QRadioButton *>(control))
            caption = nearest(captions, rect, 'r');
        if (!caption)
            caption = nearest(captions, rect, 'a');
        if (!caption)
            continue;
        auto *label = qobject_cast<QLabel *>(caption->widget);
        // A label becomes the buddy only if it has none yet, shares the control's parent and the
        // control is no button.
        if (label && !label->buddy() && label->parentWidget() == control->parentWidget() &&
            !qobject_cast<QAbstractButton *>(control))
            label->setBuddy(control);
        // Checked again because the new buddy may already have given the control its name.
        if (accessibleName(control).isEmpty())
            control->setAccessibleName(caption->text);
    }
}

} // namespace corvane
