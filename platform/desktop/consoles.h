// SPDX-License-Identifier: MIT
#pragma once

// Console windows (xterm) that the IDE starts for the kit tools: finding the
// window of one console process, telling whether its shell is busy, and
// closing it.

#include "platform/desktop/x11windows.h"

#include <QStringList>

namespace corvane::desktop {

// The top-level window titled title that belongs to process pid; 0 when it
// has none.
WindowId processWindowTitled(qint64 pid, const QString &title);

// Closes console pid by its windows titled one of titles, as their close
// boxes do. A console that took no close request (it shows no such window
// yet) is asked to end (terminateProcess).
void closeConsole(qint64 pid, const QStringList &titles);

// Whether the shells that console pid runs run no command themselves.
bool consoleIdle(qint64 pid);

} // namespace corvane::desktop
