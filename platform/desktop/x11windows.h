// SPDX-License-Identifier: MIT
#pragma once

// Other programs' windows, reached through Xlib and XTest (and xcb, to read
// the properties of many windows at once). The display named by $DISPLAY is
// connected on first use and kept. Without a display every function returns
// its failure value (0, empty, false).
// Meant for the user-interface thread; calls from other threads are
// serialised. Functions that wait process Qt events while they wait.

#include <QList>
#include <QString>

class QWidget;

namespace corvane::desktop {

using WindowId = unsigned long;

// Whether the X display can be reached.
bool displayAvailable();

// Whether a window manager runs (it announces itself on the root window).
bool windowManagerRunning();

// The top-level window whose title is exactly title (no prefix, no case
// folding), the topmost one when there are several; 0 when there is none or
// title is empty. Top-level windows are the window manager's client list
// when one runs, otherwise the root's children.
WindowId findWindowByTitle(const QString &title);

// As findWindowByTitle, and the window's class (WM_CLASS) is windowClass,
// either its instance or its class name. An empty windowClass matches any.
WindowId findWindowByClassAndTitle(const QString &windowClass, const QString &title);

// All top-level windows titled exactly title, topmost first.
QList<WindowId> findWindowsByTitle(const QString &title);

// The window's title (_NET_WM_NAME, else WM_NAME); empty when it has none.
QString windowTitle(WindowId window);

// The process id the window declares (_NET_WM_PID); 0 when it declares none.
qint64 windowProcessId(WindowId window);

// The top-level window that holds the input focus; 0 when none does.
WindowId focusedWindow();

// Brings the window to the front and gives it the input focus, then waits
// (up to two seconds) until it has the focus. Returns whether it has it.
bool activateWindow(WindowId window);

// activateWindow for the top-level window of process pid (its _NET_WM_PID).
// False when the process has no such window.
bool activateProcessWindow(qint64 pid);

// Asks the window to close, as its close box does (a WM_DELETE_WINDOW
// message). False when the window does not exist or does not take that
// request; a window is never destroyed by force.
bool closeWindow(WindowId window);

// Types text into the window that has the input focus, with XTest key
// events, and returns once the X server has processed them. Line ends ("\n",
// "\r" or "\r\n") are Return, "\t" Tab, "\b" BackSpace, ESC Escape, DEL
// Delete, other control characters 1 to 26 Ctrl with a letter. Characters
// that no key produces get a spare key mapped for them. Returns false, and
// types nothing, when text holds a control character that has no key.
bool sendText(const QString &text);

// Keeps one of our own top-level windows above all others, or lets others
// cover it again. The window keeps its place and size and is not activated.
// Returns whether the window now has the requested state.
bool setKeepOnTop(QWidget *window, bool onTop);

} // namespace corvane::desktop
