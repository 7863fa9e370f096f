// SPDX-License-Identifier: MIT
#include "editor/javahighlighter.h"

#include "editor/core/javasyntax.h"

namespace corvane {

namespace {

// Only the foreground and, if asked, italics are set, so the font and background stay those of the
// text box.
QTextCharFormat colour(QRgb rgb, bool italic = false)
{
    QTextCharFormat f;
    f.setForeground(QColor(rgb));
    if (italic)
        f.setFontItalic(true);
    return f;
}

} // namespace

JavaHighlighter::JavaHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    // Dark colours, each well above 4.5:1 against the white text box.
    m_formats[int(JavaTokenKind::Keyword)] = colour(0x7f0055);
    m_formats[int(JavaTokenKind::String)] = colour(0x2a00ff);
    m_formats[int(JavaTokenKind::Char)] = colour(0x2a00ff);
    m_formats[int(JavaTokenKind::Number)] = colour(0x005c5c);
    m_formats[int(JavaTokenKind::Comment)] = colour(0x3f7f5f, true);
    m_formats[int(JavaTokenKind::Annotation)] = colour(0x646464);
}

bool JavaHighlighter::appliesTo(const QString &fileName)
{
    // Case-insensitive, so "Main.JAVA" is highlighted as well.
    return fileName.endsWith(QLatin1String(".java"), Qt::CaseInsensitive);
}

void JavaHighlighter::highlightBlock(const QString &text)
{
    // previousBlockState is -1 before a block has a state; every value but the two multi-line
    // states starts the line as code.
    const int previous = previousBlockState();
    const JavaLineState start =
        previous == int(JavaLineState::BlockComment) ? JavaLineState::BlockComment
        : previous == int(JavaLineState::TextBlock)  ? JavaLineState::TextBlock
                                                     : JavaLineState::Code;
    const JavaLine line = tokenizeJavaLine(text, start);
    for (const JavaSpan &span : line.spans)
        setFormat(span.start, span.length, m_formats[int(span.kind)]);
    setCurrentBlockState(int(line.end));
}

} // namespace corvane
