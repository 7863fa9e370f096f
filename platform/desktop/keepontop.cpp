// SPDX-License-Identifier: MIT
#include "platform/desktop/x11windows.h"

#include <QWidget>
#include <QWindow>

namespace corvane::desktop {

bool setKeepOnTop(QWidget *window, bool onTop)
{
    if (!window || !window->isWindow())
        return false;
    Qt::WindowFlags flags = window->windowFlags();
    // Called again on every activation: an unchanged state must not touch the window.
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return true;
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (QWindow *native = window->windowHandle()) {
        // QWidget::setWindowFlags would re-create the native window, which
        // hides it and shows it again elsewhere and activated. Changing the
        // native window's flags in place keeps its place and size and
        // leaves the focus where it is.
        window->overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        // No native window yet: the flag takes effect when it is first shown.
        window->setWindowFlags(flags);
    }
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop;
}

} // namespace corvane::desktop
