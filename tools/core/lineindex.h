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
    LineIndex() { m_starts.push_back(0); }
    explicit LineIndex(QByteArray bytes);

    qsizetype lineCount() const { return qsizetype(m_starts.size()); }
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
    QByteArray m_bytes;
    // Where each line starts. 32 bits keep the index at four bytes a line
    // for outputs of millions of empty lines; longer outputs are cut there.
    std::vector<quint32> m_starts;
};

} // namespace corvane
