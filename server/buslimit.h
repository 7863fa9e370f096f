// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

class QDBusConnection;

namespace corvane {

// The largest text, in UTF-8 bytes, that the server and its clients pass in
// one call or one answer. A bus message holds at most 128 MiB; the rest is
// room for the message's header and the other arguments.
inline constexpr qsizetype MaxBusTextBytes = 96 * 1024 * 1024;

// libdbus stops reading a connection while more than 63 MB of the messages
// it received are still alive, and QtDBus cannot start it reading again from
// the thread that frees them: after one call or answer of that size the
// connection never hears anything again. This raises the ceiling far above
// what the bus lets any one message carry. False when libdbus does not offer
// the setting or the connection is not open.
bool allowLargeMessages(const QDBusConnection &connection);

} // namespace corvane
