// SPDX-License-Identifier: MIT
#include "uicommon/ui.h"

#include <QApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>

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

namespace {

QMargins decoration(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

void centreOnMainWindow(QWidget *dialog)
{
    const QWidget *main = mainWindow();
    if (!dialog || !main)
        return;
    const QRect outer = main->frameGeometry();
    const QSize inner = dialog->size();
    placeOnScreen(dialog, QPoint(outer.left() + outer.width() / 2 - inner.width() / 2,
                                 outer.top() + outer.height() / 2 - inner.height() / 2));
}

void placeOnScreen(QWidget *window, QPoint topLeft)
{
    if (!window)
        return;
    const QWidget *main = mainWindow();
    QScreen *screen = main ? main->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->move(topLeft);
        return;
    }
    // The window manager decorates a window only once it is shown; until
    // then the main window's decoration is the best measure of it.
    QMargins frame = decoration(window);
    if (!window->isVisible() && main && main != window)
        frame = decoration(main);
    const QRect outer(topLeft, window->size().grownBy(frame));
    window->move(positionOnScreen(outer, screen->availableGeometry()));
}

QPoint positionOnScreen(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame.topLeft();
    // The right and bottom edges first, then the left and top, which win for
    // a window larger than the area.
    const int left =
        std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top =
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {left, top};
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
