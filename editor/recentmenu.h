// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

namespace corvane {

// The items mnuRecentFile(0) (a separator) to mnuRecentFile(10) at the end of
// a File menu, all hidden until filled.
class RecentMenu : public QObject
{
    Q_OBJECT
public:
    explicit RecentMenu(QMenu *fileMenu);

    // Item 0 and items 1 to n get shown, items 1 to n the entries as their
    // captions; items beyond keep their captions and visibility.
    void fill(const QStringList &entries);
    // The captions of items 1 to 10.
    QStringList captions() const;
    QAction *item(int index) const { return m_items.at(index); }

signals:
    void chosen(const QString &path);

private:
    QList<QAction *> m_items;
};

} // namespace corvane
