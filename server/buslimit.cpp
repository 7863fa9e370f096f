// SPDX-License-Identifier: MIT
#include "buslimit.h"

#include <QDBusConnection>

#include <dlfcn.h>

namespace corvane {

namespace {

// Eight messages of the largest size the bus carries may be held at once
// (calls queued behind a picker) before reading pauses.
constexpr long ReceivedCeiling = 8L * 128 * 1024 * 1024;

} // namespace

bool allowLargeMessages(const QDBusConnection &connection)
{
    // QtDBus loads libdbus itself; its headers are not needed for one call.
    using SetMaxReceivedSize = void (*)(void *, long);
    const auto set = reinterpret_cast<SetMaxReceivedSize>(
        ::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    void *raw = connection.internalPointer();
    if (!set || !raw || !connection.isConnected())
        return false;
    set(raw, ReceivedCeiling);
    return true;
}

} // namespace corvane
