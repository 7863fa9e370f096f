// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/brackets.h"

class QTextDocument;

namespace corvane {

// A text document's lines for the bracket search and the compiler marks:
// each text block is a line, and a line starts in the state that the Java
// highlighter left on the block before it (code where no highlighter has
// been, as for the first line or a document without Java colours).
class TextDocumentLines : public JavaLineSource
{
public:
    explicit TextDocumentLines(const QTextDocument *document) : m_document(document) {}
    int lineCount() const override;
    QString line(int index) const override;
    JavaLineState startState(int index) const override;

private:
    const QTextDocument *m_document;
};

} // namespace corvane
