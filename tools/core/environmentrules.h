// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The JDK class library path derived from the JDK's bin directory: the
// directory without its last five characters ("/bin/") followed by
// "/lib/classes.zip". A directory of fewer than five characters gives no
// value (the class path field keeps its text).
std::optional<QString> deriveClassPath(const QString &jdkBinDirectory);

// A stored kit choice read as a truth value: "True" or "False" in any case,
// or a number (non-zero is true). The empty text reads as false when
// emptyIsFalse, otherwise, like any other text, gives no value.
std::optional<bool> readTruthValue(const QString &text, bool emptyIsFalse);

// The stored form of a kit choice: "True" or "False".
inline QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace corvane
