// SPDX-License-Identifier: MIT
#pragma once

// A window manager (openbox) on the test's display while the object lives.

#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"

#include <QProcess>

namespace testing {

class WindowManager
{
public:
    WindowManager() = default;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    [[nodiscard]] bool start()
    {
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(10000))
            return false;
        return corvane::desktop::waitFor([] { return corvane::desktop::windowManagerRunning(); },
                                         20000);
    }

    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        // The display is shared by the tests that follow: wait until it has
        // no window manager again.
        corvane::desktop::waitFor([] { return !corvane::desktop::windowManagerRunning(); }, 5000);
    }

private:
    QProcess m_process;
};

} // namespace testing
