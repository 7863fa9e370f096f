// SPDX-License-Identifier: MIT
#include "uicommon/menuitems.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>

namespace corvane {

namespace {

// Made a child of the menu, so it is deleted with it. m_order records the menu's items as they
// stood at construction, and that order is what lets a removed item return to its old place.
class ShownItems : public QObject
{
public:
    explicit ShownItems(QMenu *menu) : QObject(menu), m_menu(menu)
    {
        for (QAction *item : menu->actions()) {
            m_order << item;
            // Any visibility change re-runs update over all recorded items, not only the one that
            // changed.
            connect(item, &QAction::visibleChanged, this, &ShownItems::update);
        }
        // This first pass removes the items that are already hidden when the menu is handed over.
        update();
    }

private:
    void update()
    {
        const QList<QAction *> held = m_menu->actions();
        for (qsizetype i = 0; i < m_order.size(); ++i) {
            QAction *item = m_order.at(i);
            // A null pointer means the action was deleted; it is skipped but keeps its slot in the
            // order.
            if (!item)
                continue;
            const bool inMenu = held.contains(item);
            if (!item->isVisible() && inMenu) {
                m_menu->removeAction(item);
            } else if (item->isVisible() && !inMenu) {
                // Before the first of the items that follow it that the
                // menu now holds; at the end when there is none.
                QAction *before = nullptr;
                const QList<QAction *> now = m_menu->actions();
                // Example: with the order A, B, C and B hidden, showing B again finds C in the
                // menu, so B goes before C. If C were hidden too, before stays nullptr and
                // insertAction appends B.
                for (qsizetype j = i + 1; j < m_order.size() && !before; ++j) {
                    if (m_order.at(j) && now.contains(m_order.at(j)))
                        before = m_order.at(j);
                }
                m_menu->insertAction(before, item);
            }
        }
    }

    QMenu *m_menu;
    // QPointer, so that an action deleted elsewhere reads as null instead of dangling.
    QList<QPointer<QAction>> m_order;
};

} // namespace

void offerOnlyShownItems(QMenu *menu)
{
    if (menu)
        new ShownItems(menu);
}

QList<QKeySequence> platformKeys(QKeySequence::StandardKey key, const QKeySequence &usual,
                                 const QKeySequence &alsoUsual)
{
    QList<QKeySequence> keys{usual};
    if (!alsoUsual.isEmpty())
        keys << alsoUsual;
    for (const QKeySequence &other : QKeySequence::keyBindings(key)) {
        if (!keys.contains(other))
            keys << other;
    }
    return keys;
}

} // namespace corvane
