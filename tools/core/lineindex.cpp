// SPDX-License-Identifier: MIT
#include "tools/core/lineindex.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace corvane {

LineIndex::LineIndex(QByteArray bytes) : m_bytes(std::move(bytes))
{
    // Offsets and long steps are stored as quint32, so any bytes past that limit are dropped
    // before indexing.
    constexpr qsizetype Limit = std::numeric_limits<quint32>::max();
    if (m_bytes.size() > Limit)
        m_bytes.truncate(Limit);
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // Counted first, so that the index is made at its size once: growing it
    // would hold two copies at a time.
    const auto ends = std::count(data, data + size, '\n') + std::count(data, data + size, '\r');
    // A "\r\n" counts as two ends here, so the reserve can exceed the real line count but is never
    // below it.
    m_steps.reserve(size_t(ends) + 1);
    m_checkpoints.reserve(size_t(ends / CheckpointLines) + 1);
    m_steps.push_back(0);
    m_checkpoints.push_back(0);
    qsizetype previous = 0;
    const auto lineStartsAt = [&](qsizetype at) {
        const qsizetype line = qsizetype(m_steps.size());
        const qsizetype step = at - previous;
        // A distance of exactly 255 also goes to m_longSteps, because 255 is the Long marker.
        if (step < Long) {
            m_steps.push_back(quint8(step));
        } else {
            m_steps.push_back(Long);
            // Lines arrive in increasing order, so m_longSteps stays sorted by line, which the
            // lower_bound in start() relies on.
            m_longSteps.emplace_back(quint32(line), quint32(step));
        }
        if (line % CheckpointLines == 0)
            m_checkpoints.push_back(quint32(at));
        previous = at;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            lineStartsAt(i + 1);
        } else if (c == '\r') {
            // The "\n" of a "\r\n" is skipped so the pair makes one line end, not an extra empty
            // line.
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
            lineStartsAt(i + 1);
        }
    }
}

qsizetype LineIndex::start(qsizetype line) const
{
    const qsizetype first = line / CheckpointLines * CheckpointLines;
    qsizetype at = m_checkpoints[size_t(line / CheckpointLines)];
    for (qsizetype l = first + 1; l <= line; ++l) {
        const quint8 step = m_steps[size_t(l)];
        if (step != Long) {
            at += step;
            continue;
        }
        // An entry is always found, because each Long step was recorded together with its line.
        const auto found = std::lower_bound(
            m_longSteps.begin(), m_longSteps.end(), quint32(l),
            [](const std::pair<quint32, quint32> &s, quint32 wanted) { return s.first < wanted; });
        at += found->second;
    }
    return at;
}

QByteArrayView LineIndex::lineBytes(qsizetype line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const qsizetype begin = start(line);
    // The last line has no line end, so it runs to the end of the bytes.
    qsizetype end = m_bytes.size();
    if (line + 1 < lineCount()) {
        // Minus one lands on the last byte of the line end, which is '\n' or a lone '\r'. For
        // "\r\n" the '\r' is stepped over as well.
        end = start(line + 1) - 1;
        // end > begin keeps an empty line from reaching back before its own start.
        if (m_bytes.at(end) == '\n' && end > begin && m_bytes.at(end - 1) == '\r')
            --end;
    }
    return QByteArrayView(m_bytes).sliced(begin, end - begin);
}

QString LineIndex::decodeLine(QByteArrayView bytes)
{
    QString text;
    bool ascii = true;
    // A pure ASCII line reads the same as Latin-1, so it skips the UTF-8 decoder.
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
        // One invalid sequence drops the whole line to Latin-1; for example, a lone 0xE9 byte
        // shows as "é" instead of a replacement character.
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    if (bytes.contains('\0'))
        text.replace(QChar(u'\0'), QChar(0x2400));
    return text;
}

} // namespace corvane
