// SPDX-License-Identifier: MIT
#include "tools/core/lineindex.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace corvane {

LineIndex::LineIndex(QByteArray bytes) : m_bytes(std::move(bytes))
{
    constexpr qsizetype Limit = std::numeric_limits<quint32>::max();
    if (m_bytes.size() > Limit)
        m_bytes.truncate(Limit);
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // Counted first, so that the index is made at its size once: growing it
    // would hold two copies at a time, which for millions of empty lines is
    // more than the output itself.
    const auto ends = std::count(data, data + size, '\n') + std::count(data, data + size, '\r');
    m_starts.reserve(size_t(ends) + 1);
    m_starts.push_back(0);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            m_starts.push_back(quint32(i + 1));
        } else if (c == '\r') {
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
            m_starts.push_back(quint32(i + 1));
        }
    }
}

QByteArrayView LineIndex::lineBytes(qsizetype line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const qsizetype start = m_starts[size_t(line)];
    qsizetype end = m_bytes.size();
    if (line + 1 < lineCount()) {
        end = m_starts[size_t(line + 1)] - 1;
        if (m_bytes.at(end) == '\n' && end > start && m_bytes.at(end - 1) == '\r')
            --end;
    }
    return QByteArrayView(m_bytes).sliced(start, end - start);
}

QString LineIndex::decodeLine(QByteArrayView bytes)
{
    QString text;
    bool ascii = true;
    for (const char c : bytes) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        text = QString::fromLatin1(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    if (bytes.contains('\0'))
        text.replace(QChar(u'\0'), QChar(0x2400));
    return text;
}

} // namespace corvane
