// SPDX-License-Identifier: MIT
#include "transfer.h"

#include "buslimit.h"
#include "runtimeerror.h"

namespace quorlit {

qsizetype maxTransferBytes()
{
    return corvane::MaxBusTextBytes;
}

// Counts per UTF-16 unit: one byte below 0x80, two below 0x800, four for a surrogate pair and
// three otherwise. "aé€😀" gives 1+2+3+4 = 10.
qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            bytes += 1;
        } else if (ch < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(ch) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            // A lone surrogate goes out as U+FFFD, three bytes like the rest.
            bytes += 3;
        }
    }
    return bytes;
}

void requireTransferableSize(qsizetype utf8Bytes)
{
    // The test is strictly greater, so a text of exactly the limit passes. The detail names both
    // sizes.
    if (utf8Bytes > maxTransferBytes())
        throw RunTimeError(OutOfStringSpace, QStringLiteral("the result would be %1 bytes, more "
                                                            "than the %2 that one answer carries")
                                                 .arg(utf8Bytes)
                                                 .arg(maxTransferBytes()));
}

} // namespace quorlit
