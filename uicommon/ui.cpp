// SPDX-License-Identifier: MIT
#include "uicommon/ui.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace corvane {

namespace {
QPointer<QWidget> g_mainWindow;
}

QWidget *mainWindow()
{
    return g_mainWindow.data();
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

void centreOnMainWindow(QWidget *dialog)
{
    const QWidget *main = mainWindow();
    if (!dialog || !main)
        return;
    const QRect outer = main->frameGeometry();
    const QSize inner = dialog->size();
    dialog->move(outer.left() + outer.width() / 2 - inner.width() / 2,
                 outer.top() + outer.height() / 2 - inner.height() / 2);
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        // Qt reads the patterns from the last bracketed group of each entry.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')) &&
            desc.mid(desc.lastIndexOf(QLatin1Char('(')) + 1).chopped(1) == pattern)
            out << desc;
        else
            out << desc + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace corvane
