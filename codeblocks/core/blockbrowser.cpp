// SPDX-License-Identifier: MIT
#include "codeblocks/core/blockbrowser.h"

#include "codeblocks/core/markedblock.h"

#include <algorithm>

namespace corvane {

// Each begin marker gives one entry: its position, and the rest of its line after the key, up to
// the first CR or LF or the end of the text. For example, with a 5-character key at position 10
// and the line ending at 30, the entry holds text.mid(15, 15).
QList<BlockEntry> scanBlocks(const QString &text)
{
    QList<BlockEntry> blocks;
    const qsizetype keyLength = beginMarkerKey().size();
    // The next search starts one past this marker, so the same marker is not found again.
    for (qsizetype at = findBeginMarker(text, 0); at >= 0; at = findBeginMarker(text, at + 1)) {
        qsizetype lineEnd = text.size();
        for (qsizetype i = at; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
                lineEnd = i;
                break;
            }
        }
        blocks.append({at, text.mid(at + keyLength, lineEnd - at - keyLength)});
    }
    // The search runs forward, so the table comes out in order of position.
    return blocks;
}

std::optional<BlockRange> blockRange(const QList<BlockEntry> &blocks, qsizetype index,
                                     qsizetype textLength)
{
    if (index < 0 || index >= blocks.size())
        return std::nullopt;
    // A block runs from its marker to the next block's marker, or to the text end for the last
    // block. Both ends are capped at textLength, and the max keeps the length from going negative.
    const qsizetype start = std::min(blocks.at(index).position, textLength);
    const qsizetype end = index + 1 < blocks.size()
                              ? std::min(blocks.at(index + 1).position, textLength)
                              : textLength;
    return BlockRange{start, std::max(start, end)};
}

BlockRange replaceRange(QString &text, BlockRange range, const QString &replacement)
{
    // A range that no longer fits the text is cut to it rather than trusted.
    const qsizetype start = std::clamp<qsizetype>(range.start, 0, text.size());
    // The end is clamped to no less than start, so the replaced count is never negative. The
    // returned range covers exactly the inserted text, so the next write-back replaces that text.
    const qsizetype end = std::clamp<qsizetype>(range.end, start, text.size());
    text.replace(start, end - start, replacement);
    return BlockRange{start, start + replacement.size()};
}

BlockBrowser::BlockBrowser(QString copy) : m_copy(std::move(copy))
{
    rescan();
}

void BlockBrowser::rescan()
{
    m_blocks = scanBlocks(m_copy);
}

std::optional<QString> BlockBrowser::load(qsizetype index)
{
    const std::optional<BlockRange> range = blockRange(m_blocks, index, m_copy.size());
    if (!range)
        return std::nullopt;
    m_loaded = range;
    m_dirty = false;
    return m_copy.mid(range->start, range->length());
}

void BlockBrowser::writeBack(const QString &editorText)
{
    // This does nothing when no block is loaded.
    if (m_loaded)
        m_loaded = replaceRange(m_copy, *m_loaded, editorText);
}

std::optional<QString> BlockBrowser::pick(qsizetype index, const QString &editorText)
{
    // Rescanning after the write-back matters because the new text can add, move or remove
    // markers, so the index has to be resolved against a fresh table.
    if (m_dirty)
        writeBack(editorText);
    rescan();
    return load(index);
}

QString BlockBrowser::update(const QString &editorText)
{
    // Unlike pick, this writes back whether or not m_dirty is set.
    writeBack(editorText);
    return m_copy;
}

} // namespace corvane
