// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QStringView>

namespace corvane {

// What a highlighted stretch of Java source is.
enum class JavaTokenKind
{
    Keyword,
    String,
    Char,
    Number,
    Comment,
    Annotation
};

// Where a line ends: in plain code, inside a /* */ comment, or inside a
// """ text block. The next line starts in this state.
enum class JavaLineState
{
    Code = 0,
    BlockComment = 1,
    TextBlock = 2
};

struct JavaSpan
{
    int start = 0;
    int length = 0;
    JavaTokenKind kind = JavaTokenKind::Keyword;

    friend bool operator==(const JavaSpan &, const JavaSpan &) = default;
};

struct JavaLine
{
    QList<JavaSpan> spans; // in order, never overlapping
    JavaLineState end = JavaLineState::Code;
};

// Splits one line of Java source into highlighted spans. Linear in the line's
// length, so an unterminated comment or string of any size costs one pass.
JavaLine tokenizeJavaLine(QStringView line, JavaLineState start);

} // namespace corvane
