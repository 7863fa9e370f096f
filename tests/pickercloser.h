// SPDX-License-Identifier: MIT
#pragma once

// Answers the text utility server's directory picker from a test: the
// picker is a window of the server process while the IDE's thread waits in
// its call, so it is found by title and closed (as its close box does) from
// a thread of its own, again and again until the test stops looking.

#include "platform/desktop/x11windows.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

namespace testing {

class PickerCloser
{
public:
    explicit PickerCloser(const QString &caption, int deadlineMs = 30000)
        : m_thread([this, caption, deadlineMs] {
              const auto end =
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
              // A close request that reaches the picker before it is ready
              // for it is lost, so it is sent again while the picker stays.
              while (!m_stop && std::chrono::steady_clock::now() < end) {
                  if (const auto w = corvane::desktop::findWindowByTitle(caption)) {
                      if (corvane::desktop::closeWindow(w))
                          m_closed = true;
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      continue;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~PickerCloser() { stop(); }
    PickerCloser(const PickerCloser &) = delete;
    PickerCloser &operator=(const PickerCloser &) = delete;

    // Whether the picker was found and closed; stops looking.
    [[nodiscard]] bool closed()
    {
        stop();
        return m_closed;
    }

private:
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closed{false};
    std::thread m_thread;
};

} // namespace testing
