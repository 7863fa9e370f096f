// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <thread>

namespace corvane {

// Work the first windows would otherwise do on the thread of the user
// interface, done on a thread of its own while the start-up goes on. It keeps
// to what the libraries keep for the whole process, so the thread of the user
// interface later finds it done. With no thread to be had, the work is left
// to where it is first needed.
class WarmUp
{
public:
    explicit WarmUp(const std::function<void()> &work);
    ~WarmUp() { wait(); }
    WarmUp(const WarmUp &) = delete;
    WarmUp &operator=(const WarmUp &) = delete;

    // Returns once the work is done.
    void wait();

private:
    std::thread m_thread;
};

// Reads the system's font configuration (every configuration file and font
// cache). Started before the Qt application, whose connection to the display
// mostly waits on the X server, and waited for before the first window is
// shown, so Qt finds it read instead of reading a second copy beside it.
void readFontConfiguration();

} // namespace corvane
