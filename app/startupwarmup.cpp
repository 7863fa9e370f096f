// SPDX-License-Identifier: MIT
#include "app/startupwarmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace corvane {

WarmUp::WarmUp(const std::function<void()> &work)
{
    // If no thread can be started, m_thread stays non-joinable and the work does not run here.
    try {
        m_thread = std::thread(work);
    } catch (const std::system_error &) {
    }
}

void WarmUp::wait()
{
    // Without a started thread this returns at once.
    if (m_thread.joinable())
        m_thread.join();
}

void readFontConfiguration()
{
    FcInit();
}

} // namespace corvane
