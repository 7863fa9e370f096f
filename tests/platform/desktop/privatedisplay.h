// SPDX-License-Identifier: MIT
#pragma once

#include "scopedenv.h"

#include <QString>
#include <optional>

#include <sys/types.h>

// An Xvfb server of this test process alone, named in DISPLAY. The window
// manager and the synthetic keystrokes of a test then reach no other test.
// Falls back to the inherited DISPLAY when Xvfb cannot be started.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    bool started() const { return m_pid > 0; }
    QString error() const { return m_error; }

private:
    pid_t m_pid = -1;
    QString m_error;
    std::optional<testing::ScopedEnv> m_display; // DISPLAY while the server runs
};
