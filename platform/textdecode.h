// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// The bytes of a text file as text: UTF-8 when they are valid UTF-8,
// otherwise byte for byte as Latin-1, so that no byte is ever lost. A leading
// byte order mark is kept as the character U+FEFF, so writing the text back
// in the same form gives the same bytes. isUtf8, when given, says which form
// was read.
QString decodeUtf8OrLatin1(const QByteArray &bytes, bool *isUtf8 = nullptr);

} // namespace corvane
