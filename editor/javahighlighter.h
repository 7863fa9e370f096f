// SPDX-License-Identifier: MIT
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace corvane {

// Colours Java source in a document. The formats set only the colour and
// italics, so the text box's own font (the Font menu) stays in charge of the
// family and size; the text itself is never touched.
class JavaHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit JavaHighlighter(QTextDocument *document);

    // Whether a document of this name gets Java colours.
    static bool appliesTo(const QString &fileName);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_formats[6];
};

} // namespace corvane
