// SPDX-License-Identifier: MIT
#include "editor/core/documentlines.h"

#include <QTextBlock>
#include <QTextDocument>

namespace corvane {

// Each text block counts as one line, so a document with no text still reports one line.
int TextDocumentLines::lineCount() const
{
    return m_document->blockCount();
}

QString TextDocumentLines::line(int index) const
{
    // An index outside the document finds an invalid block, whose text is empty.
    return m_document->findBlockByNumber(index).text();
}

JavaLineState TextDocumentLines::startState(int index) const
{
    if (index <= 0)
        return JavaLineState::Code;
    // The state comes from the user state the highlighter stored on the previous block; any other
    // value, including -1 where none was ever set, reads as code.
    switch (m_document->findBlockByNumber(index - 1).userState()) {
    case int(JavaLineState::BlockComment):
        return JavaLineState::BlockComment;
    case int(JavaLineState::TextBlock):
        return JavaLineState::TextBlock;
    default:
        return JavaLineState::Code;
    }
}

} // namespace corvane
