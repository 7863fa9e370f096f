// SPDX-License-Identifier: MIT
#include "platform/textdecode.h"

#include <QFile>
#include <QStringDecoder>

namespace corvane {

namespace {

// Each byte from 0x80 to 0xFF that is kept becomes this base plus the byte, so 0xE9 becomes
// U+DCE9; bytes below 0x80 are always valid one-byte UTF-8 and are never kept.
constexpr char16_t KeptByteBase = 0xDC00;

bool isKeptByte(char16_t c)
{
    return c >= KeptByteBase + 0x80 && c <= KeptByteBase + 0xFF;
}

bool isContinuation(uchar b)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[i], or 0.
int validSequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) {
        return uchar(bytes[k]);
    };
    const qsizetype left = bytes.size() - i;
    const uchar b = at(i);
    if (b < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && isContinuation(at(i + 1)) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2)))
            return 0;
        // No overlong forms and no surrogates.
        if ((b == 0xE0 && at(i + 1) < 0xA0) || (b == 0xED && at(i + 1) > 0x9F))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2)) ||
            !isContinuation(at(i + 3)))
            return 0;
        // After 0xF0 a second byte below 0x90 is an overlong form; after 0xF4 one above 0x8F goes
        // past U+10FFFF.
        if ((b == 0xF0 && at(i + 1) < 0x90) || (b == 0xF4 && at(i + 1) > 0x8F))
            return 0;
        return 4;
    }
    // A lone continuation byte and the lead bytes 0xF5 to 0xFF are never valid.
    return 0;
}

QString strictUtf8(const QByteArray &bytes, bool *valid)
{
    // ConvertInitialBom keeps a leading byte order mark as U+FEFF instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    *valid = !decoder.hasError();
    return text;
}

} // namespace

QString decodeUtf8OrLatin1(const QByteArray &bytes, bool *isUtf8)
{
    bool valid = false;
    QString text = strictUtf8(bytes, &valid);
    if (isUtf8)
        *isUtf8 = valid;
    // Latin-1 maps each byte to the code point of the same value, so the fallback loses no byte.
    return valid ? text : QString::fromLatin1(bytes);
}

QString decodeUtf8KeepingBytes(const QByteArray &bytes)
{
    bool valid = false;
    QString text = strictUtf8(bytes, &valid);
    if (valid)
        return text;
    text.clear();
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    // Decodes the run of valid sequences from runStart up to i in one call.
    const auto flushRun = [&] {
        if (i > runStart)
            text += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
    };
    while (i < bytes.size()) {
        // For the bytes 41 E9 42: 0x41 is a valid sequence of length 1, 0xE9 needs two
        // continuation bytes but 0x42 is none, so 0. The run "A" is flushed, U+DCE9 is appended
        // and runStart becomes 2, and "B" is flushed after the loop.
        if (const int n = validSequenceAt(bytes, i)) {
            i += n;
            continue;
        }
        flushRun();
        text += QChar(char16_t(KeptByteBase + uchar(bytes[i])));
        runStart = ++i;
    }
    flushRun();
    return text;
}

QByteArray encodeUtf8KeepingBytes(const QString &text)
{
    if (!holdsKeptBytes(text))
        return text.toUtf8();
    QByteArray out;
    // One UTF-16 unit encodes to at most three UTF-8 bytes, and a surrogate pair to four.
    out.reserve(text.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A kept byte is unpaired: a low surrogate after a high one belongs
        // to a character of its own.
        if (!isKeptByte(c) || (i > 0 && text[i - 1].isHighSurrogate()))
            continue;
        out += QStringView(text).mid(runStart, i - runStart).toUtf8();
        // The kept character goes out as its raw byte: U+DCE9 gives 0xE9.
        out += char(c - KeptByteBase);
        runStart = i + 1;
    }
    out += QStringView(text).mid(runStart).toUtf8();
    return out;
}

bool holdsKeptBytes(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Uses the same pairing rule as encodeUtf8KeepingBytes, so the two agree on what counts as
        // a kept byte.
        if (isKeptByte(text[i].unicode()) && !(i > 0 && text[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

QString fileNameOfKeptBytes(const QString &text)
{
    // Turns the text back into its exact bytes first, and only then reads them the way the local
    // file system names are read.
    return holdsKeptBytes(text) ? QFile::decodeName(encodeUtf8KeepingBytes(text)) : text;
}

} // namespace corvane
