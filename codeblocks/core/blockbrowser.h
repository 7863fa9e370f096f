// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// One marked block of a text: where its begin marker stands and its title,
// the rest of the marker's line after the nine marker characters.
struct BlockEntry
{
    qsizetype position = 0;
    QString title;

    bool operator==(const BlockEntry &) const = default;
};

// Every begin marker of the text (any letter case), by position.
QList<BlockEntry> scanBlocks(const QString &text);

// A range of characters [start, end) of the text.
struct BlockRange
{
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }
    bool operator==(const BlockRange &) const = default;
};

// The block at index runs from its marker up to the next block's marker, or
// to the end of the text for the last one. Nothing for an index outside the
// table.
std::optional<BlockRange> blockRange(const QList<BlockEntry> &blocks, qsizetype index,
                                     qsizetype textLength);

// Replaces the range of text by replacement and returns the range the
// replacement now takes, so a later write back of the same block fits.
BlockRange replaceRange(QString &text, BlockRange range, const QString &replacement);

// The object browser without its window: a copy of a document, the table of
// its marked blocks and the block loaded into the block editor. Positions are
// indexes into the copy; there is no limit on the number of blocks or on the
// size of the copy.
class BlockBrowser
{
public:
    explicit BlockBrowser(QString copy = QString());

    const QString &copy() const { return m_copy; }
    const QList<BlockEntry> &blocks() const { return m_blocks; }
    // The loaded block's range in the copy; nothing before the first load.
    std::optional<BlockRange> loaded() const { return m_loaded; }
    // Whether the block editor's text changed since the block was loaded.
    bool isDirty() const { return m_dirty; }
    void markDirty() { m_dirty = true; }

    void rescan();
    // Loads the block at index and returns its text; nothing, and no change,
    // for an index outside the table.
    std::optional<QString> load(qsizetype index);
    // Puts the block editor's text in place of the loaded block; nothing to
    // do before a block was loaded. The stored range follows the new text.
    void writeBack(const QString &editorText);
    // A pick from the list: a changed block is written back first, the copy
    // scanned again, then the block at index loaded.
    std::optional<QString> pick(qsizetype index, const QString &editorText);
    // Writes the loaded block back and returns the whole copy, for the
    // document.
    QString update(const QString &editorText);

private:
    QString m_copy;
    QList<BlockEntry> m_blocks;
    std::optional<BlockRange> m_loaded;
    bool m_dirty = false;
};

} // namespace corvane
