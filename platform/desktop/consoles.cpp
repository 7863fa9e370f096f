// SPDX-License-Identifier: MIT
#include "platform/desktop/consoles.h"

#include "platform/desktop/process.h"

#include <algorithm>

namespace corvane::desktop {

WindowId processWindowTitled(qint64 pid, const QString &title)
{
    const QList<WindowId> windows = findWindowsByTitle(title);
    for (const WindowId w : windows) {
        if (windowProcessId(w) == pid)
            return w;
    }
    return 0;
}

void closeConsole(qint64 pid, const QStringList &titles)
{
    bool closed = false;
    for (const QString &title : titles) {
        const QList<WindowId> windows = findWindowsByTitle(title);
        for (const WindowId w : windows) {
            if (windowProcessId(w) == pid)
                closed = closeWindow(w) || closed;
        }
    }
    if (!closed)
        terminateProcess(pid);
}

bool consoleIdle(qint64 pid)
{
    const QList<qint64> shells = childProcesses(pid);
    return std::all_of(shells.begin(), shells.end(),
                       [](qint64 shell) { return childProcesses(shell).isEmpty(); });
}

} // namespace corvane::desktop
