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

// UTF-8 that keeps the bytes it cannot read: each byte that is not part of a
// valid UTF-8 sequence becomes one of the unpaired characters U+DC80 to
// U+DCFF (the byte plus 0xDC00), which no valid text holds. A byte order mark
// is kept as U+FEFF. encodeUtf8KeepingBytes gives back the very same bytes.
QString decodeUtf8KeepingBytes(const QByteArray &bytes);
QByteArray encodeUtf8KeepingBytes(const QString &text);

// Whether text holds a byte that decodeUtf8KeepingBytes kept.
bool holdsKeptBytes(const QString &text);

// A text with kept bytes as a file name: its bytes read the local way, as
// QFile::decodeName reads the names the command line and the file system
// give (bytes that are not UTF-8 show as U+FFFD). Other texts are unchanged.
QString fileNameOfKeptBytes(const QString &text);

} // namespace corvane
