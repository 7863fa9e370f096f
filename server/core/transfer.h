// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// What one answer of the server can carry back over the bus.
namespace quorlit {

// The largest text, in UTF-8 bytes (the form the bus carries), that one
// answer may hold.
qsizetype maxTransferBytes();

// The number of bytes of `text` in UTF-8, without building them.
qsizetype utf8Size(QStringView text);

// Fails with "out of string space" (14) when a text of `utf8Bytes` could not
// be sent back; called before the work that would build it.
void requireTransferableSize(qsizetype utf8Bytes);

} // namespace quorlit
