// SPDX-License-Identifier: MIT
#include "editor/recentmenu.h"

#include "platform/textdecode.h"

#include <QAction>
#include <QMenu>

namespace corvane {

RecentMenu::RecentMenu(QMenu *fileMenu) : QObject(fileMenu)
{
    for (int i = 0; i <= 10; ++i) {
        QAction *a = i == 0 ? fileMenu->addSeparator()
                            : fileMenu->addAction(QStringLiteral("RecentFile%1").arg(i));
        a->setObjectName(QStringLiteral("mnuRecentFile(%1)").arg(i));
        a->setVisible(false);
        if (i > 0) {
            // The caption is the path: no mnemonic is read from it.
            connect(a, &QAction::triggered, this, [this, a] { emit chosen(a->data().toString()); });
        }
        m_items << a;
    }
}

void RecentMenu::fill(const QStringList &entries)
{
    for (int k = 0; k < entries.size() && k < 10; ++k) {
        m_items[0]->setVisible(true);
        QAction *a = m_items[k + 1];
        // An entry may hold bytes that are not UTF-8: shown as a file name.
        QString caption = fileNameOfKeptBytes(entries.at(k));
        a->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setData(entries.at(k));
        a->setVisible(true);
    }
}

QStringList RecentMenu::captions() const
{
    QStringList out;
    for (int i = 1; i <= 10; ++i) {
        const QVariant d = m_items[i]->data();
        out << (d.isValid() ? d.toString() : m_items[i]->text());
    }
    return out;
}

} // namespace corvane
