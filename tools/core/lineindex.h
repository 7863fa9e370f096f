// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace corvane {

// The lines of a tool's output, kept as the bytes that were read and found
// by one pass over them. A line ends at "\n", "\r\n" or a lone '\r'; the
// text after the last line end (possibly empty) is a line too, so an empty
// output is one empty line and "a\n" is two. Lines are decoded only when
// asked for, so the cost of a line is paid when it is shown.
class LineIndex
{
public:
    LineIndex() : m_steps(1, 0), m_checkpoints(1, 0) {}
    explicit LineIndex(QByteArray bytes);

    qsizetype lineCount() const { return qsizetype(m_steps.size()); }
    qsizetype byteSize() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

    // The bytes of line (0-based) without its line end; empty past the end.
    QByteArrayView lineBytes(qsizetype line) const;
    // The line as text (see decodeLine).
    QString lineText(qsizetype line) const { return decodeLine(lineBytes(line)); }

    // One line of output as text: UTF-8 when it is valid UTF-8, otherwise
    // byte for byte as Latin-1, so that no byte is lost. A NUL byte, which
    // would end the text for many readers, shows as U+2400 (a visible NUL
    // symbol).
    static QString decodeLine(QByteArrayView bytes);

private:
    // Where the line starts, as an offset into the bytes.
    qsizetype start(qsizetype line) const;

    QByteArray m_bytes;
    // The index costs about one byte a line, so that an output of millions of
    // empty lines is not outweighed by its own index: each line's distance
    // from the start of the line before it (its length with its line end),
    // with Long standing for a distance kept in m_longSteps, and the start of
    // every CheckpointLines-th line. Offsets are 32 bits; longer outputs are
    // cut there.
    static constexpr quint8 Long = 255;
    static constexpr qsizetype CheckpointLines = 16;
    std::vector<quint8> m_steps;
    std::vector<std::pair<quint32, quint32>> m_longSteps; // (line, distance), by line
    std::vector<quint32> m_checkpoints;
};

} // namespace corvane
